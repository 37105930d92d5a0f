#include "foundation/strings.h"

#include <algorithm>
#include <utility>

namespace qv {

std::string CopyFromTo(std::string_view S, size_t From, size_t To) {
    if (To == From) return {};
    if (From < 1) From = 1;
    if (From > S.size()) return {};
    if (To < From) return std::string(S.substr(From - 1));
    return std::string(S.substr(From - 1, To - From));
}

std::string CopyRaw(std::string_view S, size_t Pos, size_t Count) {
    return CopyClipped(S, Pos, Count);
}

std::string CopyClipped(std::string_view S, size_t Pos, size_t Count) {
    if (Pos < 1) Pos = 1;
    if (Pos > S.size()) return {};
    return std::string(S.substr(Pos - 1, Count));
}

size_t PosFrom(std::string_view Sub, std::string_view S, size_t Start) {
    if (Sub.empty()) return 0;
    if (Start < 1) Start = 1;
    if (Start > S.size()) return POS_NOT_FOUND;
    const size_t Found = S.find(Sub, Start - 1);
    return Found == std::string_view::npos ? POS_NOT_FOUND : Found + 1;
}

size_t PosNth(std::string_view Sub, std::string_view S, size_t N) {
    if (Sub.empty()) return 0;
    if (N == 0) {
        const size_t Last = S.rfind(Sub);
        return Last == std::string_view::npos ? POS_NOT_FOUND : Last + 1;
    }
    size_t From = 0;
    for (size_t Hit = 1;; ++Hit) {
        const size_t Found = S.find(Sub, From);
        if (Found == std::string_view::npos) return POS_NOT_FOUND;
        if (Hit == N) return Found + 1;
        From = Found + 1; // the next hit may overlap this one
    }
}

std::string RepeatChar(char Ch, size_t Count) {
    return std::string(Count, Ch);
}

void InsertChar(char Ch, std::string& S, size_t Pos, size_t Capacity) {
    if (Pos < 1) Pos = 1;
    if (Pos > S.size() + 1) Pos = S.size() + 1;
    S.insert(Pos - 1, 1, Ch);
    if (S.size() > Capacity) S.resize(Capacity);
}

std::string AsciizToStr(const char* Chars, size_t Size) {
    if (Chars == nullptr) return {};
    const char* End = std::find(Chars, Chars + Size, '\0');
    return std::string(Chars, End);
}

std::string TrimLeadingSpaces(std::string_view S) {
    const size_t First = S.find_first_not_of(' ');
    return First == std::string_view::npos ? std::string() : std::string(S.substr(First));
}

std::string TrimSpaces(std::string_view S) {
    const size_t Last = S.find_last_not_of(' ');
    if (Last == std::string_view::npos) return {};
    return TrimLeadingSpaces(S.substr(0, Last + 1));
}

std::string PadToWidth(std::string_view S, size_t Width, bool RightJustify) {
    std::string Text(Width > 0 && S.size() > Width ? S.substr(0, Width) : S);
    if (Text.size() < Width) {
        if (RightJustify)
            Text.insert(0, Width - Text.size(), ' ');
        else
            Text.append(Width - Text.size(), ' ');
    }
    return Text;
}

std::string FitToWidth(std::string_view S, size_t Width) {
    std::string Text(S.substr(0, Width));
    Text.resize(Width, ' ');
    return Text;
}

std::string FitToWidthKeepEnd(std::string_view S, size_t Width) {
    std::string Text(S.size() > Width ? S.substr(S.size() - Width) : S);
    Text.resize(Width, ' ');
    return Text;
}

std::string UpCaseAscii(std::string_view S) {
    std::string Text(S);
    for (char& C : Text)
        C = UpCaseAsciiChar(C);
    return Text;
}

std::string StripQuotes(std::string_view S) {
    return std::string(StripQuotesView(S));
}

std::string CollapseQuotes(std::string_view S) {
    std::string Text;
    Text.reserve(S.size());
    for (char C : S)
        if (C != '"' || Text.empty() || Text.back() != '"') Text += C;
    return Text;
}

std::string CutToken(std::string& S, std::string_view Sep) {
    S = TrimLeadingSpaces(S);
    std::string Token = CutTokenRaw(S, Sep);
    // CutTokenRaw removes one character of Sep; the rest goes here.
    const size_t Rest = Sep.empty() ? 0 : Sep.size() - 1;
    S.erase(0, std::min(Rest, S.size()));
    S = TrimLeadingSpaces(S);
    return Token;
}

std::string CutTokenRaw(std::string& S, std::string_view Sep) {
    const size_t Found = Sep.empty() ? std::string::npos : S.find(Sep);
    if (Found == std::string::npos) {
        std::string Token = std::move(S);
        S.clear();
        return Token;
    }
    std::string Token = S.substr(0, Found);
    S.erase(0, Found + 1);
    return Token;
}

bool IsWeekdayMask(std::string_view S) {
    return S.size() == 7 &&
           std::all_of(S.begin(), S.end(), [](char C) { return C == '+' || C == '-'; });
}

} // namespace qv
