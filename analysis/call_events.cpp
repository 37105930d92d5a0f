#include "analysis/call_events.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_state.h"
#include "analysis/sd_line_signs.h"
#include "analysis/sd_pattern.h"
#include "config/log_types.h"

namespace qv {

using cols::At;
using cols::AtNoCase;
using cols::Ch;
using cols::Contains;
using cols::ContainsNoCase;
using cols::From;

namespace {

void SetLimited(std::string& Target, std::string_view Text, size_t MaxLen) {
    Target.assign(Text.substr(0, MaxLen));
}

bool StartsWith(std::string_view Text, std::string_view Prefix, bool InCapitals) {
    return InCapitals ? AtNoCase(Text, 1, Prefix) : At(Text, 1, Prefix);
}

// The modem's RING as most mailers log it: "RING" alone, or followed by a
// blank, quote, slash or semicolon and the caller's number. Modem chatter
// that starts with RING is none.
bool RingWordTest(std::string_view R, bool InCapitals, bool& HasCallerInfo) {
    auto equals = [&](std::string_view T) {
        return R.size() == T.size() && StartsWith(R, T, InCapitals);
    };
    auto has = [&](std::string_view T) {
        return InCapitals ? ContainsNoCase(R, T) : Contains(R, T);
    };
    auto at = [&](int Col, std::string_view T) {
        return InCapitals ? AtNoCase(R, Col, T) : At(R, Col, T);
    };
    if (equals("RING")) {
        HasCallerInfo = false;
        return true;
    }
    if (R.size() <= 4 || !StartsWith(R, "RING", InCapitals)) return false;
    const char next = R[4];
    if (next != ' ' && next != '\'' && next != '/' && next != ';') return false;
    if (equals("RING RINGING") || has("LAST") || at(9, "BLOCKS RESENT") ||
        at(9, "DISCONNECT REASON"))
        return false;
    HasCallerInfo = true;
    return true;
}

// "Seconds:" at the column, unless an external mailer took the call.
bool IsBinkSecondsLine(std::string_view Line, int C) {
    return At(Line, C, "Seconds:") && !Contains(Line, "Ext Mail");
}

bool SessionEndTest(std::string_view Line, uint8_t Type, int C, SdLineSigns_T* Signs) {
    switch (Type) {
    case MAILER_MSD:
        return SdSignFound(SdSignsOf(Signs, Line), SD_END_OF_SESSION, MailerSd.EndOfSession);
    case MAILER_BINK:
        return IsBinkSecondsLine(Line, C) || At(Line, C, "Sekunden:") || At(Line, C, "begin,") ||
               At(Line, C, "end,") || At(Line, C, "End of EMSI Session") ||
               At(Line, C, "Ende der ");
    case MAILER_CL:
        return IsBinkSecondsLine(Line, C) || At(Line, C, "begin,") || At(Line, C, "end,") ||
               At(Line, C, "FREC Done ");
    case MAILER_TM:
        if (Ch(Line, C) == '\xFE' && Ch(Line, C + 2) != 'I' && Ch(Line, C + 2) != 'O') return true;
        return At(Line, C, "Handshake failure") || At(Line, C, "Fax document received") ||
               At(Line, C, "Page sent");
    case MAILER_MM:
        return At(Line, C, "Hang up");
    case MAILER_IM:
        return At(Line, 13, "From ") || At(Line, 13, "To ") || At(Line, 13, "Terminating call");
    case MAILER_XM:
        return At(Line, C, "Incoming session for") || At(Line, C, "Connection for") ||
               At(Line, C, "Mail failed") || At(Line, C, "FAX File received");
    case MAILER_UU:
        return Ch(Line, C) == '-' && Contains(Line, "connections made");
    case MAILER_ARG:
        return At(Line, C, "Session complete") || At(Line, C, "Session aborted");
    case MAILER_UUPC:
        return Contains(Line, "packets transferred,");
    case MAILER_MD:
    case MAILER_FD:
        return Ch(Line, 1) == '$';
    default:
        return false;
    }
}

bool OnlineReturnLine(std::string_view Line, uint8_t Type, uint8_t& Column) {
    const int C = Column;
    switch (Type) {
    case MAILER_MD:
        return At(Line, C, "Return code=");
    case MAILER_FD:
    case MAILER_IM: {
        uint8_t c = Column;
        return IsMailerDateLine(Line, Type, c);
    }
    case MAILER_BINK:
    case MAILER_CL:
        return At(Line, C, "begin, ");
    case MAILER_TM:
        return At(Line, C, "Returned to T-Mail with errorlevel");
    case MAILER_MM:
        return At(Line, C, "McMail ") && Contains(Line, "coming up.");
    case MAILER_XM:
        return At(Line, C, "Returned from application");
    case MAILER_ARG:
        return At(Line, C, "Exit code =");
    default:
        return false;
    }
}

// The modem's words for a failed call, looked for in the line in capitals in
// one pass: REJECT in both directions, NO CARRIER on incoming calls, and on
// outgoing ones also NO ANSWER, NO DIALTONE, BUSY, ERROR, DELAYED, ABORT.
// The letters the words of a direction begin with, either case: every other
// character of the line is passed over with one look-up.
constexpr std::array<bool, 256> LetterTable(std::string_view Letters) {
    std::array<bool, 256> t{};
    for (char c : Letters) {
        t[static_cast<unsigned char>(c)] = true;
    }
    return t;
}
constexpr std::array<bool, 256> WORD_START_OUT = LetterTable("RNBEDArnbeda");
constexpr std::array<bool, 256> WORD_START_IN = LetterTable("RNrn");
constexpr std::array<bool, 256> WORD_START_OTHER = LetterTable("Rr");

// Whether the word a start letter begins at column Col is one of the failure
// words of the direction.
bool FailureWordAt(std::string_view Line, int Col, char Upper, bool In, bool Out) {
    switch (Upper) {
    case 'R':
        return AtNoCase(Line, Col, "REJECT");
    case 'N':
        if (!AtNoCase(Line, Col, "NO ")) return false;
        if ((In || Out) && AtNoCase(Line, Col + 3, "CARRIER")) return true;
        return Out && (AtNoCase(Line, Col + 3, "ANSWER") || AtNoCase(Line, Col + 3, "DIALTONE"));
    case 'B':
        return Out && AtNoCase(Line, Col, "BUSY");
    case 'E':
        return Out && AtNoCase(Line, Col, "ERROR");
    case 'D':
        return Out && AtNoCase(Line, Col, "DELAYED");
    case 'A':
        return Out && AtNoCase(Line, Col, "ABORT");
    default:
        return false;
    }
}

bool HasModemFailureWord(std::string_view Line, uint8_t Direction) {
    const bool out = Direction == DIRECTION_OUT;
    const bool in = Direction == DIRECTION_IN;
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time: a letter and its capital differ in the
    // 0x20 bit alone, so the characters with that bit set, and those one
    // further on, are compared with the first two letters of the words, and
    // only where both matched is a word looked at.
    const __m128i fold = _mm_set1_epi8(0x20);
    auto pair = [](__m128i First, __m128i Second, char A, char B) {
        return _mm_and_si128(_mm_cmpeq_epi8(First, _mm_set1_epi8(A)),
                             _mm_cmpeq_epi8(Second, _mm_set1_epi8(B)));
    };
    auto candidates = [&](const char* P) {
        const __m128i c = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P)), fold);
        const __m128i d =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 1)), fold);
        __m128i hit = pair(c, d, 'r', 'e');
        if (in || out) hit = _mm_or_si128(hit, pair(c, d, 'n', 'o'));
        if (out) {
            hit = _mm_or_si128(hit, pair(c, d, 'b', 'u'));
            hit = _mm_or_si128(hit, pair(c, d, 'e', 'r'));
            hit = _mm_or_si128(hit, pair(c, d, 'd', 'e'));
            hit = _mm_or_si128(hit, pair(c, d, 'a', 'b'));
        }
        return unsigned(_mm_movemask_epi8(hit));
    };
    auto wordIn = [&](unsigned Mask) {
        for (; Mask != 0; Mask &= Mask - 1) {
            const size_t at = i + size_t(std::countr_zero(Mask));
            if (FailureWordAt(Line, static_cast<int>(at) + 1, UpCaseAsciiChar(Line[at]), in, out))
                return true;
        }
        return false;
    };
    for (; i + 17 <= Line.size(); i += 16) {
        if (wordIn(candidates(Line.data() + i))) return true;
    }
    // The last sixteen characters or fewer, from a copy padded with zeros,
    // which begin no word.
    if (i < Line.size()) {
        const size_t left = Line.size() - i;
        char tail[32] = {};
        std::memcpy(tail, Line.data() + i, left);
        return wordIn(candidates(tail) & ((1u << left) - 1));
    }
    return false;
#else
    const std::array<bool, 256>& start = out  ? WORD_START_OUT
                                         : in ? WORD_START_IN
                                              : WORD_START_OTHER;
    for (; i < Line.size(); ++i) {
        if (!start[static_cast<unsigned char>(Line[i])]) continue;
        if (FailureWordAt(Line, static_cast<int>(i) + 1, UpCaseAsciiChar(Line[i]), in, out))
            return true;
    }
    return false;
#endif
}

} // namespace

bool IsDialLine(std::string_view Line, uint8_t Type, uint8_t Column, bool& MailingSeen,
                SdLineSigns_T* Signs) {
    const int C = Column;
    switch (Type) {
    case MAILER_MSD:
        return SdSignFound(SdSignsOf(Signs, Line), SD_START_OUT, MailerSd.StartOutCall);
    case MAILER_MD:
        return At(Line, C, "Calling") || At(Line, C, "Rufe:");
    case MAILER_BINK:
    case MAILER_CL:
        return (Ch(Line, C) == 'D' && AtNoCase(Line, C, "DIALING")) || At(Line, C, "Waehle ");
    case MAILER_TM:
        return At(Line, C, "Calling") || At(Line, C, "Polling");
    case MAILER_XM:
        if (At(Line, C, "Mailing")) {
            MailingSeen = true;
            return true;
        }
        return !MailingSeen && At(Line, C, "Diallin");
    case MAILER_ARG:
        return At(Line, C, "Calling") && Ch(Line, C + 8) != '"';
    case MAILER_UUPC:
        return At(Line, C, "callup:");
    case MAILER_FD:
    case MAILER_MM:
    case MAILER_IM:
    case MAILER_UU:
        return At(Line, C, "Calling");
    default:
        return false;
    }
}

bool IsDialLine(std::string_view Line, bool& MailingSeen) {
    return IsDialLine(Line, CurMailerType, MsgColumn, MailingSeen);
}

// The ring test of every kind; out of line, see IsRingLine.
[[gnu::noinline]] static bool RingLineTest(std::string_view Line, uint8_t Type, uint8_t Column,
                                           bool& HasCallerInfo, SdLineSigns_T* Signs) {
    std::string_view R = From(Line, Column);
    if (Column < 1) R = {};
    switch (Type) {
    case MAILER_MSD:
        return SdSignFound(SdSignsOf(Signs, Line), SD_START_IN, MailerSd.StartInCall);
    case MAILER_BINK:
    case MAILER_XM:
    case MAILER_CL: {
        std::string_view unquoted = R;
        if (!unquoted.empty() && unquoted.front() == '\'') unquoted.remove_prefix(1);
        if (At(unquoted, 1, "Incoming call, dial aborted")) return true;
        return RingWordTest(R, true, HasCallerInfo);
    }
    case MAILER_TM:
        if (!At(R, 1, "RING detected")) return false;
        HasCallerInfo = true;
        return true;
    case MAILER_MM:
        if (At(R, 1, "Serial: ")) R.remove_prefix(8);
        if (RingWordTest(R, false, HasCallerInfo)) return true;
        if (R != "Force manual answer") return false;
        HasCallerInfo = false;
        return true;
    case MAILER_UU:
    case MAILER_ARG:
    case MAILER_UUPC: {
        const std::string_view word = Type == MAILER_UU    ? "Incoming device"
                                      : Type == MAILER_ARG ? "Answering call"
                                                           : "loginbypass:";
        if (!At(R, 1, word)) return false;
        HasCallerInfo = false;
        return true;
    }
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        // Both words begin with a capital: most lines are settled by it.
        if (R.empty() || (R.front() != 'R' && R.front() != 'M')) return false;
        if (RingWordTest(R, false, HasCallerInfo)) return true;
        if (R != "Manual answer") return false;
        HasCallerInfo = false;
        return true;
    default:
        return false;
    }
}

bool IsRingLine(std::string_view Line, uint8_t Type, uint8_t Column, bool& HasCallerInfo,
                SdLineSigns_T* Signs) {
    // Every line of a day is asked: a dash-dated kind's "RING..." and
    // "Manual answer" are told by their first character.
    if ((Type == MAILER_MD || Type == MAILER_FD || Type == MAILER_IM) && Column >= 1) {
        const char c = Ch(Line, Column);
        if (c != 'R' && c != 'M') return false;
    }
    return RingLineTest(Line, Type, Column, HasCallerInfo, Signs);
}

bool IsRingLine(std::string_view Line, bool& HasCallerInfo) {
    return IsRingLine(Line, CurMailerType, MsgColumn, HasCallerInfo);
}

bool ParseFailureReason(std::string_view Line, uint8_t Type, uint8_t Column, uint8_t Direction,
                        std::string& Reason, size_t MaxLen) {
    const int C = Column;
    auto takeLine = [&]() {
        SetLimited(Reason, cols::Slice(Line, C, static_cast<int>(MaxLen)), MaxLen);
        return true;
    };
    if (Type == MAILER_TM) {
        if (Direction == DIRECTION_OUT) {
            if (!(At(Line, C, "Calling") || At(Line, C, "Polling")) || Contains(Line, "CONNECT"))
                return false;
            const size_t first = Line.find(',');
            const size_t second =
                first == std::string_view::npos ? first : Line.find(',', first + 1);
            if (second == std::string_view::npos) return false;
            SetLimited(Reason, Line.substr(second + 1), MaxLen);
            return true;
        }
        return At(Line, C, "Incoming call rejected") && takeLine();
    }
    if (Type == MAILER_UU) {
        if (Direction == DIRECTION_OUT) {
            if (ContainsNoCase(Line, "ERROR") || At(Line, C, "User Cancel")) return takeLine();
            if (!At(Line, C, "Script failed")) return false;
            const size_t open = Line.find('(');
            if (open == std::string_view::npos) return false;
            const size_t close = Line.find(')', open + 1);
            SetLimited(
                Reason,
                Line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1),
                MaxLen);
            return true;
        }
        return At(Line, C, "No carrier") && takeLine();
    }
    if (!Reason.empty()) return false;
    if (Type == MAILER_MSD && MailerSd.NoConnectSign.Count > 0 &&
        MatchSdPatterns(Line, MailerSd.NoConnectSign)) {
        SetLimited(Reason, ExtractSdField(Line, MailerSd.NoConnect), MaxLen);
        return true;
    }
    const bool failed = Ch(Line, 1) == '!' || HasModemFailureWord(Line, Direction);
    return failed && takeLine();
}

bool ParseFailureReason(std::string_view Line, uint8_t Direction, std::string& Reason,
                        size_t MaxLen) {
    return ParseFailureReason(Line, CurMailerType, MsgColumn, Direction, Reason, MaxLen);
}

bool IsBbsHandoverLine(std::string_view Line, uint8_t Type, uint8_t Column, const CallState_T& Call,
                       std::string& SystemName, size_t MaxLen) {
    if (Call.HasAddress) return false;
    const int C = Column;
    switch (Type) {
    case MAILER_MSD:
        return MatchSdPattern(Line, MailerSd.OnlineUser);
    case MAILER_MD:
        if (Ch(Line, 13) == 'S' && (At(Line, 13, "Spawn:") || At(Line, 13, "Starte")) &&
            !Contains(Line, "DOUSR"))
            return true;
        return AtNoCase(Line, 13, "EXITING WITH");
    case MAILER_FD:
    case MAILER_IM:
        return At(Line, 13, "Incoming call") || AtNoCase(Line, 13, "EXITING WITH") ||
               At(Line, 13, "Connect message exit");
    case MAILER_BINK:
    case MAILER_CL:
        if (At(Line, C, "Spawning")) {
            if (At(Line, C + 9, "external mailer") && !Call.IsFaxCall) {
                SetLimited(SystemName, "external mailer", MaxLen);
                return false;
            }
            return true;
        }
        return At(Line, C, "Starte Mailbox") || At(Line, C, "Exiting to");
    case MAILER_TM:
        return At(Line, 16, "Human caller") || (At(Line, 16, "Detected modem word") &&
                                                (Contains(Line, "FCO") || Contains(Line, "FAX")));
    case MAILER_MM:
        return At(Line, C, "Exit with") &&
               (Contains(Line, "to BBS") || Contains(Line, "to start FAX-Receive"));
    case MAILER_XM:
        return At(Line, C, "Calling application");
    case MAILER_ARG:
        return At(Line, C, "Calling \"") || At(Line, C, "Starting \"");
    default:
        return false;
    }
}

bool IsBbsHandoverLine(std::string_view Line, uint8_t Type, const CallState_T& Call,
                       std::string& SystemName, size_t MaxLen) {
    return IsBbsHandoverLine(Line, Type, MsgColumn, Call, SystemName, MaxLen);
}

bool ExtractSysopName(std::string_view Line, uint8_t Type, uint8_t Column, std::string& Sysop,
                      size_t MaxLen, SdLineSigns_T* Signs) {
    const int C = Column;
    std::string_view name;
    switch (Type) {
    case MAILER_MSD:
        if (!Sysop.empty() || !SdSignFound(SdSignsOf(Signs, Line), SD_SYSOP, MailerSd.SysopSign)) {
            return false;
        }
        name = ExtractSdField(Line, MailerSd.Sysop);
        break;
    case MAILER_BINK:
    case MAILER_CL: {
        if (Ch(Line, C + 6) != ':' && Ch(Line, C + 5) != ':') return false;
        const std::string_view rest = From(Line, C + 7);
        // "Sysop: Name from Place": the name ends two columns before "from".
        const size_t from = Line.find("from");
        if (from != std::string_view::npos && static_cast<int>(from) >= C + 7) {
            name = cols::Slice(Line, C + 7, static_cast<int>(from) - 1 - (C + 7) + 1);
        } else {
            name = rest;
        }
        if (name.empty()) name = rest;
        name = TrimBlanksView(name);
        break;
    }
    case MAILER_TM:
        name = cols::CutAt(From(Line, C + 7), ",");
        break;
    case MAILER_MM:
        name = From(Line, C + 6);
        break;
    case MAILER_XM:
        if (Ch(Line, C + 5) != ':') return false;
        name = From(Line, C + 7);
        break;
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        name = From(Line, 20);
        break;
    default:
        return false;
    }
    SetLimited(Sysop, name, MaxLen);
    return true;
}

bool ExtractSysopName(std::string_view Line, std::string& Sysop, size_t MaxLen) {
    return ExtractSysopName(Line, CurMailerType, MsgColumn, Sysop, MaxLen);
}

// The session-end test of every kind; out of line, see IsSessionEndLine.
[[gnu::noinline]] static bool SessionEndLineTest(std::string_view Line, uint8_t Type,
                                                 bool AlsoNewCall, uint8_t& Column,
                                                 bool& MailingSeen, SdLineSigns_T* Signs) {
    // The scan's line of a software-defined log was tested already.
    const bool tested = Type == MAILER_MSD && SdScanLineValid(Signs, Line, Column);
    if (!tested && !IsMailerValidLine(Line, Type, Column)) return false;
    if (SessionEndTest(Line, Type, Column, Signs)) return true;
    if (!AlsoNewCall || Line.size() < Column) return false;
    bool callerInfo = false;
    return IsRingLine(Line, Type, Column, callerInfo, Signs) ||
           IsDialLine(Line, Type, Column, MailingSeen, Signs);
}

bool IsSessionEndLine(std::string_view Line, uint8_t Type, bool AlsoNewCall, uint8_t& Column,
                      bool& MailingSeen, SdLineSigns_T* Signs) {
    // FrontDoor's and MainDoor's sessions end on a line marked '$' alone; their
    // valid-line test moves no column, so nothing else is left to do.
    if (!AlsoNewCall && (Type == MAILER_FD || Type == MAILER_MD) && Ch(Line, 1) != '$') {
        return false;
    }
    return SessionEndLineTest(Line, Type, AlsoNewCall, Column, MailingSeen, Signs);
}

bool IsOnlineSessionEnd(std::string_view Line, uint8_t Type, bool AlsoNewCall, uint8_t& Column,
                        bool& MailingSeen) {
    if (!IsMailerLogLine(Line, Type, Column)) return false;
    if (OnlineReturnLine(Line, Type, Column)) return true;
    return IsSessionEndLine(Line, Type, AlsoNewCall, Column, MailingSeen);
}

bool IsBbsLogoffLine(uint8_t BbsType, std::string_view Line, uint8_t Column, bool& SeparatorSeen,
                     bool& Ended) {
    const int C = Column;
    bool ends = false;
    switch (BbsType) {
    case BBS_BSD:
        ends = MatchSdPatterns(Line, BbsSd.EndOfSession);
        break;
    case BBS_PRO:
        ends = At(Line, 20, "User logged off") || At(Line, 20, "Sysop hung up") ||
               At(Line, 20, "Hanging up") || At(Line, 20, "Hangup from") ||
               At(Line, 31, "HangUp Detected") || At(Line, 32, "User thrown out");
        if (!ends &&
            At(Line, 20,
               std::string_view("-----------------------------------------------------"))) {
            if (SeparatorSeen)
                ends = true;
            else
                SeparatorSeen = true;
        }
        break;
    case BBS_MAX:
        ends = Contains(Line, "Verbindung beendet") || Contains(Line, "off-line") ||
               At(Line, C, "Anrufer legt auf") || At(Line, C, "Ende,") || At(Line, C, "End,");
        break;
    case BBS_SB:
        ends = At(Line, 18, "User offline") || At(Line, 18, "Carrier lost");
        break;
    case BBS_CC:
        ends = At(Line, 13, "User offline") || At(Line, 13, "User time limit exceeded");
        break;
    case BBS_PCB:
        ends = At(Line, 1, "********************");
        break;
    case BBS_SG:
        ends = Contains(Line, " logged off");
        break;
    case BBS_RA:
    case BBS_ELE:
        ends = Contains(Line, "User off-line") || Contains(Line, "User disconnected") ||
               Contains(Line, "Name entered is unacceptable") ||
               At(Line, C, "Exit to DOS at errorlevel");
        break;
    default:
        break;
    }
    if (!ends) ends = ContainsNoCase(Line, "CARRIER LOST") || ContainsNoCase(Line, "LOST CARRIER");
    if (ends) Ended = true;
    return ends;
}

bool IsBbsLogoffLine(uint8_t BbsType, std::string_view Line, bool& SeparatorSeen, bool& Ended) {
    return IsBbsLogoffLine(BbsType, Line, BbsColumn, SeparatorSeen, Ended);
}

} // namespace qv
