#include "analysis/transfer_line.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/line_columns.h"
#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/sd_line_signs.h"
#include "analysis/sd_pattern.h"
#include "analysis/session_time.h"
#include "foundation/numbers.h"

namespace qv {

namespace {

using cols::At;
using cols::Ch;
using cols::Contains;
using cols::From;
using cols::Slice;

bool NameFound = false;
bool SizeFound = false;
bool RateFound = false;

// The number at the start of Text (leading blanks skipped); 0 when there is
// none. 64-bit: transfer sizes above 2 GiB are kept; a number beyond int64_t
// is held at its limit.
int64_t Num(std::string_view Text) {
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ') {
        ++i;
    }
    bool negative = i < Text.size() && Text[i] == '-';
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) {
        ++i;
    }
    int64_t value = 0;
    // Eighteen digits stay below the limit: they are read without testing it.
    for (const size_t fast = std::min(Text.size(), i + 18); i < fast; ++i) {
        const unsigned digit = unsigned(static_cast<unsigned char>(Text[i])) - '0';
        if (digit > 9) {
            return negative ? -value : value;
        }
        value = value * 10 + int64_t(digit);
    }
    // Below this any digit may follow without reaching the limit.
    constexpr int64_t SAFE = (INT64_MAX - 9) / 10;
    for (; i < Text.size() && Text[i] >= '0' && Text[i] <= '9'; ++i) {
        const int digit = Text[i] - '0';
        if (value <= SAFE) {
            value = value * 10 + digit;
        } else {
            value = value <= (INT64_MAX - digit) / 10 ? value * 10 + digit : INT64_MAX;
        }
    }
    return negative ? -value : value;
}
// The number in the text before the first Sep.
int64_t NumBefore(std::string_view Text, std::string_view Sep) {
    return Num(cols::CutAt(Text, Sep));
}

// The blank-separated word at or after I, I moved past it; empty when only
// blanks are left. Runs of blanks separate like one.
std::string_view NextWord(std::string_view Text, size_t& I) {
    while (I < Text.size() && Text[I] == ' ') {
        ++I;
    }
    const size_t start = I;
    I = std::min(Text.find(' ', I), Text.size());
    return Text.substr(start, I - start);
}

std::vector<std::string_view> Words(std::string_view Text, size_t Max) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (out.size() < Max) {
        const std::string_view w = NextWord(Text, i);
        if (w.empty()) {
            break;
        }
        out.push_back(w);
    }
    return out;
}

// The Nth word (as Words counts them); empty when fewer.
std::string_view WordN(std::string_view Text, size_t N) {
    size_t i = 0;
    std::string_view w;
    for (size_t n = 1; n <= N; ++n) {
        w = NextWord(Text, i);
        if (w.empty()) {
            break;
        }
    }
    return w;
}

int64_t Rate(int64_t Value) {
    return Value > 0 ? Value : 0;
}

bool SdSignDefined(const SdPatternList_T& In, const SdPatternList_T& Out) {
    return In.Count > 0 || Out.Count > 0;
}

// Reads ahead without consuming: the position is restored by the caller.
class ReadAhead {
  public:
    explicit ReadAhead(LogReader& Log) : log_(Log), start_(Log.Position()) {}
    bool Next(std::string& Line) {
        std::string_view v;
        if (!log_.ReadLine(v)) {
            return false;
        }
        Line.assign(v);
        return true;
    }
    void GiveBack() { log_.Seek(start_); }
    // Keeps the first Consumed lines read (the position after them).
    void GiveBackAfter(int Consumed) {
        log_.Seek(start_);
        std::string_view v;
        for (int i = 0; i < Consumed && log_.ReadLine(v); ++i) {}
    }

  private:
    LogReader& log_;
    int64_t start_;
};

int32_t SecondsBetween(std::string_view Start, std::string_view End) {
    int32_t s = HmsTextToSeconds(SubtractHmsText(Start, End));
    return s < 1 ? 1 : s;
}

// A definition usually gives the name, size and rate of a file the one sign
// of its transfer line (binkd's "] rcvd: "). During a scan (Signs given) the
// scan's answers for the line say it; otherwise a list the same as one
// already tried takes its answer instead of searching the line again.
void ReadMsd(std::string_view Line, FileEntry_T& E, SdLineSigns_T* Signs) {
    const MailerSd_T& sd = MailerSd;
    const SdSignAnswers_T signs = SdSignsOf(Signs, Line);
    // The lists already tried for the same direction (at most name and size).
    struct Tried {
        const SdPatternList_T* List = nullptr;
        bool Found = false;
    };
    std::array<Tried, 2> triedIn{}, triedOut{};
    SdLineSearch_T search{Line};
    auto matches = [&](SdSignSlot_T Slot, const SdPatternList_T& List,
                       std::array<Tried, 2>& Known) {
        if (List.Count == 0) return false;
        if (SdSignTabled(signs, Slot)) return SdSignFound(signs, Slot, List);
        for (const auto& t : Known) {
            if (t.List != nullptr && SameSdPatterns(*t.List, List)) return t.Found;
        }
        const bool found = MatchSdPatterns(search, List);
        for (auto& t : Known) {
            if (t.List == nullptr) {
                t = {&List, found};
                break;
            }
        }
        return found;
    };
    bool inName = matches(SD_FILE_IN_NAME, sd.FileInNameSign, triedIn);
    bool outName = matches(SD_FILE_OUT_NAME, sd.FileOutNameSign, triedOut);
    auto direction = [&](bool in, bool out) {
        if (in && !out) {
            E.Direction = recv;
        } else if (out && !in) {
            E.Direction = sent;
        }
    };
    if ((inName || outName) && E.Name.empty()) {
        NameFound = true;
        SetField(E.Name, ExtractSdField(Line, inName ? sd.FileInName : sd.FileOutName),
                 FILE_NAME_LEN);
        direction(inName, outName);
    }
    bool inSize = matches(SD_FILE_IN_SIZE, sd.FileInSizeSign, triedIn);
    bool outSize = matches(SD_FILE_OUT_SIZE, sd.FileOutSizeSign, triedOut);
    if ((inSize || outSize) && E.Size == 0) {
        SizeFound = true;
        E.Size = Num(ExtractSdField(Line, inSize ? sd.FileInSize : sd.FileOutSize));
        direction(inSize, outSize);
    }
    bool inCps = matches(SD_FILE_IN_CPS, sd.FileInCpsSign, triedIn);
    bool outCps = matches(SD_FILE_OUT_CPS, sd.FileOutCpsSign, triedOut);
    if ((inCps || outCps) && E.Cps == 0) {
        RateFound = true;
        E.Cps = Rate(Num(ExtractSdField(Line, inCps ? sd.FileInCps : sd.FileOutCps)));
        direction(inCps, outCps);
    }
}

// Xenia: the size from the line, the rate from a later "CPS:" line or from the
// time the transfer took.
void ReadXm(std::string_view Line, FileEntry_T& E, LogReader& Log, bool Receiving, bool& Skipped) {
    const int C = MsgColumn;
    std::string start(Slice(Line, 10, 8));
    std::string end;
    std::string_view rest = From(Line, C);
    size_t blank = rest.find(' ');
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank);
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    size_t paren = rest.find('(');
    SetField(E.Name, rest.substr(0, paren), FILE_NAME_LEN);
    E.Size = paren == std::string_view::npos ? 0 : NumBefore(rest.substr(paren + 1), "b");
    E.Cps = 0;
    int64_t interrupted = 0;
    ReadAhead ahead(Log);
    std::string next;
    int i = 0;     // lines read since the count last started
    int total = 0; // lines read in all
    const char* doneWord = Receiving ? "Rcvd-" : "Sent-";
    while (i < 10 && ahead.Next(next)) {
        ++i;
        ++total;
        if (At(next, C, "CPS:")) {
            E.Cps = Rate(NumBefore(From(next, C + 4), "("));
            break;
        }
        if (At(next, C, doneWord)) {
            end = std::string(Slice(next, 10, 8));
            E.Cps = Rate(E.Size / SecondsBetween(start, end));
            break;
        }
        if (At(next, C, "Skipping")) {
            E.Cps = 1;
            E.Size = 0;
            Skipped = true;
            break;
        }
        if (Ch(next, 1) == '?' && Contains(next, "Interruption detected")) {
            interrupted = Num(Slice(next, C + 5, 10));
            end = std::string(Slice(next, 10, 8));
        } else if (Ch(next, 1) == '-') {
            if (At(next, C, "Error during mail session")) {
                end = std::string(Slice(next, 10, 8));
            } else if (At(next, C, "Resending from ")) {
                i = 1;
            }
        }
    }
    if (E.Cps == 0) {
        if (interrupted > 0) {
            E.Size = interrupted;
        }
        E.Cps = Rate(E.Size / SecondsBetween(start, end.empty() ? start : end));
    }
    // Lines before a "Resending from" stay consumed: only the last i go back.
    ahead.GiveBackAfter(total - i);
}

// The file name of a UUCP transfer line cut at its double quotes: the name in
// the second pair of quotes when receiving, in the first when sending.
std::string_view QuotedFileName(std::string_view Line, bool Receiving) {
    const int want = Receiving ? 3 : 1; // the part after the 3rd / the 1st quote
    size_t s = 0;
    for (int part = 0;; ++part) {
        size_t q = Line.find('"', s);
        if (part == want) {
            return Line.substr(s, q == std::string_view::npos ? std::string_view::npos : q - s);
        }
        if (q == std::string_view::npos) {
            return {};
        }
        s = q + 1;
    }
}

void ReadUu(std::string_view Line, FileEntry_T& E, LogReader& Log, bool Receiving) {
    const int C = MsgColumn;
    SetField(E.Name, QuotedFileName(Line, Receiving), FILE_NAME_LEN);
    ReadAhead ahead(Log);
    std::string next;
    for (int i = 0; i < 5 && ahead.Next(next); ++i) {
        if (At(next, C, Receiving ? "received" : "sent")) {
            size_t p = next.find('(');
            if (p != std::string::npos) {
                std::string_view rest = std::string_view(next).substr(p + 1);
                E.Size = NumBefore(rest, "b");
                size_t comma = rest.find(',');
                if (comma != std::string_view::npos) {
                    E.Cps = Rate(NumBefore(rest.substr(comma + 1), "c"));
                }
            }
            break;
        }
    }
    ahead.GiveBack();
}

void ReadArg(std::string_view Line, FileEntry_T& E, LogReader& Log, bool Receiving) {
    const int C = MsgColumn;
    std::string start(Slice(Line, 13, 8));
    size_t q1 = Line.find('\'');
    size_t q2 = q1 == std::string_view::npos ? q1 : Line.find('\'', q1 + 1);
    if (q2 != std::string_view::npos) {
        SetField(E.Name, Line.substr(q1 + 1, q2 - q1 - 1), FILE_NAME_LEN);
    }
    size_t paren = Line.find('(', q2 == std::string_view::npos ? 0 : q2);
    if (paren != std::string_view::npos) {
        std::string digits;
        for (char c : cols::CutAt(Line.substr(paren + 1), "b")) {
            if (c != ',' && c != '.') {
                digits += c;
            }
        }
        E.Size = Num(digits);
    }
    E.Cps = 0;
    ReadAhead ahead(Log);
    std::string next;
    for (int i = 0; i < 5 && ahead.Next(next); ++i) {
        if (At(next, C, Receiving ? "Receiving" : "Sending")) {
            break;
        }
        if (Contains(next, Receiving ? "CPS, Received" : "CPS, Sent")) {
            E.Cps = Rate(Num(WordN(From(next, C), 1)));
            break;
        }
        if (At(next, C, Receiving ? "Received" : "Sent")) {
            E.Cps = Rate(E.Size / SecondsBetween(start, Slice(next, 13, 8)));
            break;
        }
    }
    ahead.GiveBack();
}

} // namespace

void ResetFileSignFlags() {
    const MailerSd_T& sd = MailerSd;
    NameFound = !SdSignDefined(sd.FileInNameSign, sd.FileOutNameSign);
    SizeFound = !SdSignDefined(sd.FileInSizeSign, sd.FileOutSizeSign);
    RateFound = !SdSignDefined(sd.FileInCpsSign, sd.FileOutCpsSign);
}

FileSignFlags_T GetFileSignFlags() {
    return {NameFound, SizeFound, RateFound};
}

void SetFileSignFlags(const FileSignFlags_T& Flags) {
    NameFound = Flags.Name;
    SizeFound = Flags.Size;
    RateFound = Flags.Rate;
}

namespace {

int64_t SecondsFor(const FileEntry_T& Entry) {
    if (Entry.Cps == 0) {
        return 0;
    }
    const double q = double(Entry.Size) / double(Entry.Cps);
    // A size near the int64_t limit at a low rate: a time no total can hold.
    if (!(q < 9.0e18)) {
        return q > 0 ? int64_t(9.0e18) : 1;
    }
    int64_t s = std::llround(q);
    return s < 1 ? 1 : s;
}

} // namespace

void AddReceivedFile(const FileEntry_T& Entry) {
    Session_T& s = CurrentSession();
    ++s.FilesReceived;
    AddSaturating(s.BytesReceived, Entry.Size);
    AddSaturating(s.SecondsReceiving, SecondsFor(Entry));
}

void AddSentFile(const FileEntry_T& Entry) {
    Session_T& s = CurrentSession();
    ++s.FilesSent;
    AddSaturating(s.BytesSent, Entry.Size);
    AddSaturating(s.SecondsSending, SecondsFor(Entry));
}

namespace {

// Kept out of line: most lines of a session are no transfer line, and the
// test below settles them without this function's frame.
[[gnu::noinline]] bool ReadTransferLine(std::string_view Line, FileEntry_T& E, LogReader& Log,
                                        bool AddToSession, SdLineSigns_T* Signs) {
    const int C = MsgColumn;
    const char c = Ch(Line, C);
    bool counted = true; // false for a transfer that must not reach the totals
    switch (CurMailerType) {
    case MAILER_MSD: {
        ReadMsd(Line, E, Signs);
        if (!(NameFound && SizeFound && RateFound)) {
            return false;
        }
        if (AddToSession) {
            if (E.Direction == recv) {
                AddReceivedFile(E);
            } else if (E.Direction == sent) {
                AddSentFile(E);
            }
        }
        ResetFileSignFlags();
        return true;
    }
    case MAILER_MD:
    case MAILER_FD: {
        if (c != 'R' && c != 'S') {
            return false;
        }
        bool in = At(Line, C, "Rcvd");
        if (!in && !At(Line, C, "Sent")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        std::string_view rest = From(Line, C + 5);
        size_t semi = rest.find(';');
        SetField(E.Name, rest.substr(0, semi), FILE_NAME_LEN);
        if (semi != std::string_view::npos) {
            std::string_view after = rest.substr(semi + 1);
            std::string_view size = WordN(after, 1);
            E.Size = Num(size);
            // The first word's own place: only blanks stand before it.
            size_t at = size.empty() ? 0 : size_t(size.data() - after.data()) + size.size();
            E.Cps = Rate(NumBefore(after.substr(std::min(at, after.size())), "C"));
        }
        break;
    }
    case MAILER_BINK:
    case MAILER_CL: {
        if (c != 'C' || !At(Line, C, "CPS:")) {
            return false;
        }
        std::string_view rest = From(Line, C + 4);
        E.Cps = Rate(NumBefore(rest, "("));
        size_t paren = rest.find('(');
        E.Size = paren == std::string_view::npos ? 0 : NumBefore(rest.substr(paren + 1), "b");
        std::string next;
        std::string_view v;
        if (!Log.ReadLine(v)) {
            E.Size = 0;
            E.Cps = 0;
            return false;
        }
        next.assign(v);
        if (Contains(next, "Received")) {
            E.Direction = recv;
        } else if (Contains(next, "Sent")) {
            E.Direction = sent;
        }
        if (CurMailerType == MAILER_BINK) {
            int from = E.Direction == recv ? C + 8 : C + 4;
            SetField(E.Name, WordN(From(next, from), 2), FILE_NAME_LEN);
        } else {
            std::string_view r = From(next, C);
            size_t colon = r.find(':');
            SetField(E.Name,
                     colon == std::string_view::npos ? std::string_view{}
                                                     : WordN(r.substr(colon + 1), 2),
                     FILE_NAME_LEN);
        }
        break;
    }
    case MAILER_TM: {
        char d = Ch(Line, C + 1);
        if ((d != 'R' && d != 'S') || !Contains(Line, " cps, ")) {
            return false;
        }
        E.Direction = d == 'R' ? recv : sent;
        std::string_view rest = From(Line, C);
        auto w = Words(rest, 3);
        SetField(E.Name, w.size() > 1 ? w[1] : std::string_view{}, FILE_NAME_LEN);
        E.Size = w.size() > 2 ? Num(w[2]) : 0;
        size_t after = w.size() > 2 ? size_t(w[2].data() - rest.data()) : 0;
        size_t comma = rest.find(',', after);
        if (comma != std::string_view::npos) {
            E.Cps = Rate(NumBefore(rest.substr(comma + 1), "c"));
        }
        break;
    }
    case MAILER_MM: {
        bool in = At(Line, C, "Recv") || At(Line, C, "Rcvd");
        if (!in && !cols::AtNoCase(Line, C, "SENT")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        std::string_view rest = From(Line, C + 7);
        size_t paren = rest.find('(');
        SetField(E.Name, rest.substr(0, paren), FILE_NAME_LEN);
        if (paren != std::string_view::npos) {
            std::string_view inner = rest.substr(paren + 1);
            E.Size = NumBefore(inner, "b");
            size_t close = inner.find(')');
            if (close != std::string_view::npos) {
                E.Cps = Rate(NumBefore(inner.substr(close + 1), "c"));
            }
        }
        break;
    }
    case MAILER_IM: {
        bool in = At(Line, C, "Rcvd");
        if (!in && !At(Line, C, "Sent")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        SetField(E.Name, From(Line, C + 5), FILE_NAME_LEN);
        std::string_view v;
        if (Log.ReadLine(v)) {
            size_t paren = v.find('(');
            if (paren != std::string_view::npos) {
                std::string_view inner = v.substr(paren + 1);
                E.Size = NumBefore(inner, "b");
                size_t comma = inner.find(',');
                if (comma != std::string_view::npos) {
                    E.Cps = Rate(NumBefore(inner.substr(comma + 1), "C"));
                }
            }
        }
        break;
    }
    case MAILER_XM: {
        char d = Ch(Line, C + 1);
        bool in = d == 'R' && Contains(Line, "min.") &&
                  (Contains(Line, "b),") || Contains(Line, "bytes),"));
        bool out = d == 'S' && Contains(Line, "min.") && Contains(Line, "b),");
        if (!in && !out) {
            return false;
        }
        E.Direction = in ? recv : sent;
        bool skipped = false;
        ReadXm(Line, E, Log, in, skipped);
        counted = !skipped;
        break;
    }
    case MAILER_UU: {
        bool in = At(Line, C, "receiving");
        if (!in && !At(Line, C, "sending")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        ReadUu(Line, E, Log, in);
        break;
    }
    case MAILER_ARG: {
        bool in = At(Line, C, "Receiving");
        if (!in && !At(Line, C, "Sending")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        ReadArg(Line, E, Log, in);
        break;
    }
    case MAILER_UUPC: {
        bool in = At(Line, C, "Receiving");
        if (!in && !At(Line, C, "Sending")) {
            return false;
        }
        E.Direction = in ? recv : sent;
        E.Cps = 0;
        E.Size = 1;
        SetField(E.Name, QuotedFileName(Line, in), FILE_NAME_LEN);
        break;
    }
    default:
        return false;
    }
    if (E.Size <= 0) {
        return false;
    }
    if (AddToSession && counted) {
        if (E.Direction == recv) {
            AddReceivedFile(E);
        } else if (E.Direction == sent) {
            AddSentFile(E);
        }
    }
    return true;
}

} // namespace

bool AddDashDatedTransfer(std::string_view Line) {
    const int C = MsgColumn;
    const bool in = At(Line, C, "Rcvd");
    if (!in && !At(Line, C, "Sent")) {
        return false;
    }
    // The size is the first word after the ';', the rate the number after it;
    // a line without one adds nothing.
    const std::string_view rest = From(Line, C + 5);
    const size_t semi = rest.find(';');
    if (semi == std::string_view::npos) {
        return false;
    }
    const std::string_view after = rest.substr(semi + 1);
    size_t i = 0;
    while (i < after.size() && after[i] == ' ') {
        ++i;
    }
    size_t end = i;
    while (end < after.size() && after[end] != ' ') {
        ++end;
    }
    FileEntry_T E;
    E.Size = Num(after.substr(i, end - i));
    if (E.Size <= 0) {
        return false;
    }
    // Num stops at the first character that is no digit: the text before the
    // first 'C' reads as the whole.
    E.Cps = Rate(Num(after.substr(end)));
    if (in) {
        AddReceivedFile(E);
    } else {
        AddSentFile(E);
    }
    return true;
}

bool ParseTransferLine(std::string_view Line, FileEntry_T& E, LogReader& Log, bool AddToSession,
                       SdLineSigns_T* Signs) {
    if (CurMailerType == MAILER_MD || CurMailerType == MAILER_FD) {
        const char c = Ch(Line, MsgColumn);
        if (c != 'R' && c != 'S') {
            return false; // neither "Rcvd" nor "Sent"
        }
    }
    return ReadTransferLine(Line, E, Log, AddToSession, Signs);
}

} // namespace qv
