// The lines after a connect that describe the remote side: system name and
// addresses, sysop, location, mailer, password protection, and errors.
#include "analysis/line_columns.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_pattern.h"
#include "analysis/session_builder.h"
#include "config/config_records.h"
#include "foundation/hms.h"

namespace qv {

namespace {

using cols::At;
using cols::Ch;
using cols::Contains;
using cols::From;
using cols::Slice;

void SetIfEmpty(std::string& Field, std::string_view Text, size_t Width) {
    if (Field.empty()) {
        SetField(Field, Text, Width);
    }
}

std::string_view TrimLeading(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ') {
        Text.remove_prefix(1);
    }
    return Text;
}

// "Name, more, 1:2/3": everything before the last comma is the name, the part
// after it the address.
void ReadCommaSystemLine(Session_T& s, std::string_view Text) {
    size_t last = Text.rfind(',');
    if (last == std::string_view::npos) {
        SetField(s.SystemName, Text, SESSION_NAME_LEN);
        return;
    }
    SetField(s.SystemName, Text.substr(0, last), SESSION_NAME_LEN);
    SetIfEmpty(s.Address, TrimLeading(Text.substr(last + 1)), SESSION_NAME_LEN);
}

// "Name (1:2/3)": the name before the blank that precedes the last "(", the
// address inside that last pair of parentheses.
void ReadParenSystemLine(Session_T& s, std::string_view Text) {
    size_t open = Text.rfind('(');
    if (open == std::string_view::npos) {
        return;
    }
    std::string_view name = Text.substr(0, open);
    if (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    SetField(s.SystemName, name, SESSION_NAME_LEN);
    SetField(s.Address, cols::CutAt(Text.substr(open + 1), ")"), SESSION_NAME_LEN);
}

void DiscardRejectedCall(ScanState_T& S) {
    if (ScanStats(S).CallsIn > 0) {
        --ScanStats(S).CallsIn;
    }
    DiscardCurrentSession();
    S.CallConnected = false;
    S.CallStarted = false;
}

} // namespace

void ParseRemoteSystemLine(ScanState_T& S) {
    if (!S.AwaitSystemLine) {
        return;
    }
    const int C = ScanColumn();
    std::string_view line = S.Line;
    Session_T& s = CurrentSession();
    switch (S.MailerType) {
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM: {
        bool system = false;
        if (S.MailerType == MAILER_MD) {
            system = Ch(line, 1) == ':';
        } else {
            system = Ch(line, 1) == '+' && !At(line, C, "Calling") &&
                     !At(line, C, "Mail transfer completed") && !At(line, C, "Event ");
        }
        if (!system) {
            return;
        }
        ReadCommaSystemLine(s, From(line, 13));
        S.AwaitSystemLine = false;
        if (At(line, C, "Rejecting incoming call")) {
            DiscardRejectedCall(S);
        }
        break;
    }
    case MAILER_BINK:
    case MAILER_CL:
        if (At(line, C, "System:")) {
            ReadParenSystemLine(s, From(line, C + 8));
            S.AwaitSystemLine = false;
        } else if (Ch(line, 1) == '*' && Contains(line, "(")) {
            if (At(line, C, "Lost Carrier") || At(line, C, "Traegersignal")) {
                S.SessionErrors = true;
            } else if (At(line, C, "Intro:") || At(line, C, "Intro :") || At(line, C, "Seconds:") ||
                       At(line, C, "Sekunden:")) {
                // statistics and greeting lines, not the system
            } else {
                ReadParenSystemLine(s, From(line, C));
                S.AwaitSystemLine = false;
            }
        }
        break;
    default:
        break;
    }
}

// The identity lines of every kind; out of line, see ParseRemoteIdentity.
[[gnu::noinline]] static void ReadRemoteIdentity(ScanState_T& S) {
    const int C = ScanColumn();
    std::string_view line = S.Line;
    Session_T& s = CurrentSession();
    switch (S.MailerType) {
    case MAILER_MSD: {
        const SdSignAnswers_T signs = SdSignsOf(&S.SdSigns, line);
        if (MailerSd.SystemNameSign.Count > 0 &&
            SdSignFound(signs, SD_SYSTEM_NAME, MailerSd.SystemNameSign)) {
            SetIfEmpty(s.SystemName, ExtractSdField(line, MailerSd.SystemName), SESSION_NAME_LEN);
        }
        if (MailerSd.AkaSign.Count > 0 && SdSignFound(signs, SD_AKA, MailerSd.AkaSign)) {
            SetIfEmpty(s.Address, ExtractSdField(line, MailerSd.Aka), SESSION_NAME_LEN);
        }
        if (!MailerSd.UsingSign.Text.empty() && SdSignFound(signs, SD_USING, MailerSd.UsingSign)) {
            SetIfEmpty(s.RemoteMailer, ExtractSdField(line, MailerSd.Using), SESSION_MAILER_LEN);
        }
        if (!MailerSd.LocationSign.Text.empty() &&
            SdSignFound(signs, SD_LOCATION, MailerSd.LocationSign)) {
            SetIfEmpty(s.Location, ExtractSdField(line, MailerSd.Location), SESSION_NAME_LEN);
        }
        break;
    }
    case MAILER_MD:
        if (At(line, 13, "From:")) {
            SetField(s.Location, TrimLeading(From(line, 18)), SESSION_NAME_LEN);
        } else if (At(line, 13, "Using:")) {
            SetField(s.RemoteMailer, From(line, 20), SESSION_MAILER_LEN);
        }
        if (At(line, C, "Password protected mail session")) {
            s.PasswordProtected = true;
        }
        break;
    case MAILER_FD:
        if (At(line, 14, "Site:")) {
            SetField(s.Location, TrimLeading(From(line, 19)), SESSION_NAME_LEN);
        } else if (At(line, 13, "Using:")) {
            SetField(s.RemoteMailer, From(line, 20), SESSION_MAILER_LEN);
        }
        if (At(line, C, "Password protected mail session")) {
            s.PasswordProtected = true;
        }
        break;
    case MAILER_IM:
        if (At(line, C, "Using:")) {
            SetField(s.RemoteMailer, From(line, 20), SESSION_MAILER_LEN);
        }
        if (At(line, C, "Password protected mail session")) {
            s.PasswordProtected = true;
        }
        break;
    case MAILER_TM: {
        size_t q = line.find(", using");
        if (q != std::string_view::npos) {
            size_t c0 = size_t(C - 1);
            if (q > c0) {
                SetIfEmpty(s.Address, line.substr(c0, q - c0), SESSION_NAME_LEN);
            }
            SetField(s.RemoteMailer, From(line, int(q) + 1 + 8), SESSION_MAILER_LEN);
        }
        if (At(line, C, "System:")) {
            std::string_view rest = From(line, C + 8);
            size_t comma = rest.find(',');
            SetField(s.SystemName, rest.substr(0, comma), SESSION_NAME_LEN);
            SetField(s.Location,
                     comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1),
                     SESSION_NAME_LEN);
        }
        if (At(line, C, "Password protected session")) {
            s.PasswordProtected = true;
        }
        break;
    }
    case MAILER_MM:
        if (At(line, C, "Password protected session")) {
            s.PasswordProtected = true;
        } else if (At(line, C, "Aka:")) {
            SetIfEmpty(s.Address, cols::CutAt(From(line, C + 5), ","), SESSION_NAME_LEN);
        } else if (At(line, C, "From")) {
            SetField(s.Location, From(line, C + 6), SESSION_NAME_LEN);
        } else if (At(line, C, "Site")) {
            SetField(s.SystemName, From(line, C + 6), SESSION_NAME_LEN);
        } else if (At(line, C, "Using")) {
            SetField(s.RemoteMailer, From(line, C + 6), SESSION_MAILER_LEN);
        }
        break;
    case MAILER_XM:
        if (At(line, C, "Name:")) {
            SetField(s.SystemName, From(line, C + 6), SESSION_NAME_LEN);
        } else if (At(line, C, "Address:")) {
            SetField(s.Address, From(line, C + 9), SESSION_NAME_LEN);
        } else if (At(line, C, "City:")) {
            SetField(s.Location, From(line, C + 6), SESSION_NAME_LEN);
        } else if (At(line, C, "Mailer:")) {
            SetField(s.RemoteMailer, From(line, C + 8), SESSION_MAILER_LEN);
        } else if (At(line, C, "Shared secret password exchange")) {
            s.PasswordProtected = true;
        }
        break;
    case MAILER_UU:
        if (At(line, C, "Talking to:")) {
            SetField(s.SystemName, cols::CutAt(From(line, C + 12), ","), SESSION_NAME_LEN);
        }
        break;
    case MAILER_ARG:
        if (At(line, C + 3, "Address :")) {
            std::string_view rest = TrimLeading(From(line, C + 13));
            SetField(s.Address, rest.substr(0, rest.find(' ')), SESSION_NAME_LEN);
        } else if (At(line, C + 3, "Station :")) {
            SetField(s.SystemName, From(line, C + 13), SESSION_NAME_LEN);
        } else if (At(line, C + 4, "Mailer :")) {
            SetField(s.RemoteMailer, From(line, C + 13), SESSION_MAILER_LEN);
        } else if (At(line, C + 5, "SysOp :")) {
            std::string_view rest = From(line, C + 13);
            size_t from = rest.find(" from");
            SetField(s.SysopName, rest.substr(0, from), SESSION_NAME_LEN);
            size_t loc = rest.find(" from ");
            SetField(s.Location,
                     loc == std::string_view::npos ? std::string_view{} : rest.substr(loc + 6),
                     SESSION_NAME_LEN);
        }
        if (At(line, C, "Password-protected session")) {
            s.PasswordProtected = true;
        }
        break;
    case MAILER_UUPC: {
        std::string_view marker = S.CallDirection == DIR_OUTBOUND || s.Direction == DIR_OUTBOUND
                                      ? std::string_view(" connected to ")
                                      : std::string_view(" called by ");
        size_t p = line.find(marker);
        if (p != std::string_view::npos) {
            std::string_view rest = line.substr(p + marker.size()).substr(0, 127);
            SetField(s.SystemName, cols::CutAt(rest, ": "), SESSION_NAME_LEN);
        }
        if (Contains(line, " files sent, ")) {
            std::string_view rest = From(line, C);
            size_t bs = rest.find("bytes sent, ");
            if (bs != std::string_view::npos) {
                // The number that stands just before "bytes sent, ".
                std::string_view before = rest.substr(0, bs);
                while (!before.empty() && before.back() == ' ') {
                    before.remove_suffix(1);
                }
                size_t start = before.find_last_of(' ');
                auto sent = cols::ReadNumber(
                    start == std::string_view::npos ? before : before.substr(start + 1));
                auto recvd = cols::ReadNumber(rest.substr(bs + 12));
                s.BytesSent = sent.value_or(0);
                s.BytesReceived = recvd.value_or(0);
            }
        }
        size_t ct = line.find(" connection time ");
        if (ct != std::string_view::npos) {
            std::string_view t = cols::CutAt(line.substr(ct + 17, 8), ",");
            SetField(s.OnlineTime, PadTime(t), SESSION_TIME_LEN);
        }
        break;
    }
    case MAILER_BINK:
    case MAILER_CL:
        if (At(line, C, "Password-protected session")) {
            s.PasswordProtected = true;
        } else if (At(line, C, "Remote Uses")) {
            SetField(s.RemoteMailer, From(line, C + 12), SESSION_MAILER_LEN);
        } else if (At(line, C, "Gegenseite benutzt")) {
            SetField(s.RemoteMailer, From(line, C + 19), SESSION_MAILER_LEN);
        } else if (At(line, C, "Uses  :") || At(line, C, "Nutzt :")) {
            SetField(s.RemoteMailer, From(line, C + 8), SESSION_MAILER_LEN);
        } else if (Ch(line, C) == 'S' && cols::AtNoCase(line, C, "SYSOP")) {
            size_t p = line.find(" from ");
            if (p != std::string_view::npos) {
                SetField(s.Location, line.substr(p + 6), SESSION_NAME_LEN);
            }
        }
        break;
    default:
        break;
    }
}

void ParseRemoteIdentity(ScanState_T& S) {
    // Every line of a session is asked: the dash-dated kinds' identity lines
    // are told by one character first ("Site:", "From:", "Using:",
    // "Password protected mail session").
    const std::string_view line = S.Line;
    const int C = ScanColumn();
    switch (S.MailerType) {
    case MAILER_FD:
        if (Ch(line, 14) != 'S' && Ch(line, 13) != 'U' && Ch(line, C) != 'P') return;
        break;
    case MAILER_MD:
        if (Ch(line, 13) != 'F' && Ch(line, 13) != 'U' && Ch(line, C) != 'P') return;
        break;
    case MAILER_IM:
        if (Ch(line, C) != 'U' && Ch(line, C) != 'P') return;
        break;
    default:
        break;
    }
    ReadRemoteIdentity(S);
}

void MatchExternalMailer(ScanState_T& S) {
    for (const std::string& name : ExtMailers) {
        // An empty name would be found in every line.
        if (!name.empty() && Contains(S.Line, name)) {
            Session_T& s = CurrentSession();
            SetField(s.SystemName, name, SESSION_NAME_LEN);
            SetField(s.SysopName, name, SESSION_NAME_LEN);
        }
    }
}

// The error lines of every kind; out of line, see DetectSessionError.
[[gnu::noinline]] static void ReadSessionError(ScanState_T& S) {
    const int C = ScanColumn();
    std::string_view line = S.Line;
    const bool hide = Options.HideSmallErrors != 0;
    switch (S.MailerType) {
    case MAILER_MSD:
        if (!S.SessionErrors && MailerSd.Error.Count > 0 &&
            SdSignFound(SdSignsOf(&S.SdSigns, line), SD_ERROR, MailerSd.Error)) {
            S.SessionErrors = true;
        }
        break;
    case MAILER_BINK:
    case MAILER_CL:
        if (Ch(line, 1) == '!') {
            bool small = (At(line, C, "Called") && Contains(line, "and got")) ||
                         At(line, C, "Error in Line:") || At(line, C, "WinGetErrorInfo:");
            if (!(hide && small)) {
                S.SessionErrors = true;
            }
        }
        if (At(line, C, "Lost Carrier") || At(line, C, "Traegersignal") ||
            Contains(line, "Trouble?")) {
            S.SessionErrors = true;
        }
        break;
    case MAILER_TM:
        if (Ch(line, C) == '?' && !(hide && At(line, C + 2, "Unlisted node"))) {
            S.SessionErrors = true;
        }
        if (Contains(line, "cancelled at")) {
            S.SessionErrors = true;
        }
        if (At(line, C, "Handshake failure")) {
            S.SessionErrors = true;
            EndSession(S);
        }
        break;
    case MAILER_MM:
        if (Ch(line, 1) == '?' && !Contains(line, "Resending from") && !Contains(line, "Bad CRC") &&
            !Contains(line, "Resuming from") && !Contains(line, "TimeOut - Retry") &&
            !(hide && At(line, C, "Error sending 'End of Batch'"))) {
            S.SessionErrors = true;
        }
        if (At(line, C, "Session handshake failure")) {
            S.SessionErrors = true;
            EndSession(S);
        }
        break;
    case MAILER_XM:
        if (Ch(line, 1) == '!' || At(line, C, "Carrier lost") ||
            At(line, C, "Error during mail session")) {
            S.SessionErrors = true;
        }
        break;
    case MAILER_UU:
        if (Ch(line, C) == '*' && Slice(line, 23, 7) != "overrun") {
            S.SessionErrors = true;
        }
        break;
    case MAILER_ARG:
        if (Ch(line, 1) == '!' || (Ch(line, 1) == '?' && !hide) || At(line, C, "Session aborted")) {
            S.SessionErrors = true;
        }
        break;
    case MAILER_MD:
    case MAILER_FD:
    case MAILER_IM:
        if (Ch(line, 1) == '?') {
            S.SessionErrors = true;
        }
        if (At(line, C, "Session handshake failure")) {
            S.SessionErrors = true;
            EndSession(S);
        }
        break;
    default:
        break;
    }
}

void DetectSessionError(ScanState_T& S) {
    // Every line of a session is asked; in the dash-dated kinds only a line
    // marked '?' or one whose message begins with 'S' can tell an error.
    if ((S.MailerType == MAILER_MD || S.MailerType == MAILER_FD || S.MailerType == MAILER_IM) &&
        Ch(S.Line, 1) != '?' && Ch(S.Line, ScanColumn()) != 'S') {
        return;
    }
    ReadSessionError(S);
}

} // namespace qv
