#pragma once
// Substrings, position searches, trimming, widths, case and tokens. Texts are
// CP437 bytes in std::string; positions count from 1, as the log columns do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// What the position searches return when nothing is found. It lies beyond
// every real position, so "not found" never collides with a match; compare
// with the constant, and keep positions in size_t.
inline constexpr size_t POS_NOT_FOUND = std::string_view::npos;

// The capacity of a text field unless a record gives a smaller one.
inline constexpr size_t MAX_TEXT_LEN = 255;

// ---- Substrings and positions -----------------------------------------------

inline size_t GetStrLength(std::string_view S) {
    return S.size();
}
// Characters From..To-1; empty when To = From; from From to the end when To < From.
std::string CopyFromTo(std::string_view S, size_t From, size_t To);
// Count characters from Pos, as far as they exist.
std::string CopyRaw(std::string_view S, size_t Pos, size_t Count);
// Count characters from Pos clipped to the end of S; empty beyond the end.
std::string CopyClipped(std::string_view S, size_t Pos, size_t Count);
// First occurrence of Sub at or after Start (1-based); 0 for an empty Sub.
size_t PosFrom(std::string_view Sub, std::string_view S, size_t Start = 1);
// N-th occurrence of Sub (overlapping ones count), the last one when N = 0;
// 0 for an empty Sub.
size_t PosNth(std::string_view Sub, std::string_view S, size_t N);

std::string RepeatChar(char Ch, size_t Count);
// Inserts Ch at Pos (appends when Pos is past the end); S is cut to Capacity.
void InsertChar(char Ch, std::string& S, size_t Pos, size_t Capacity = MAX_TEXT_LEN);
// The characters up to the first zero byte or the end of the array.
std::string AsciizToStr(const char* Chars, size_t Size);
template <size_t N> std::string AsciizToStr(const char (&Chars)[N]) {
    return AsciizToStr(Chars, N);
}

// ---- Trimming, widths and case ----------------------------------------------

// Only the blank (code 32) is trimmed. The View forms return a part of S
// and allocate nothing, for the parsers that step through a line.
inline std::string_view TrimLeadingBlanksView(std::string_view S) {
    while (!S.empty() && S.front() == ' ')
        S.remove_prefix(1);
    return S;
}
inline std::string_view TrimTrailingBlanksView(std::string_view S) {
    while (!S.empty() && S.back() == ' ')
        S.remove_suffix(1);
    return S;
}
inline std::string_view TrimBlanksView(std::string_view S) {
    return TrimTrailingBlanksView(TrimLeadingBlanksView(S));
}
std::string TrimLeadingSpaces(std::string_view S);
std::string TrimSpaces(std::string_view S);
// Cut to Width when Width > 0 and S is longer, then padded with blanks to
// Width, in front when RightJustify.
std::string PadToWidth(std::string_view S, size_t Width, bool RightJustify);
// Blanks behind up to Width; when longer, the first Width characters.
std::string FitToWidth(std::string_view S, size_t Width);
// Blanks behind up to Width; when longer, the last Width characters.
std::string FitToWidthKeepEnd(std::string_view S, size_t Width);
// 'a'..'z' to 'A'..'Z'; every other byte unchanged. The character form is
// for loops over log lines, which must not allocate per line; it does not
// depend on the C locale, as std::toupper does.
inline constexpr char UpCaseAsciiChar(char C) {
    return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}
std::string UpCaseAscii(std::string_view S);
// One leading and one trailing '"' removed where present.
inline std::string_view StripQuotesView(std::string_view S) {
    if (!S.empty() && S.front() == '"') S.remove_prefix(1);
    if (!S.empty() && S.back() == '"') S.remove_suffix(1);
    return S;
}
std::string StripQuotes(std::string_view S);
// Every run of two or more '"' becomes one.
std::string CollapseQuotes(std::string_view S);

// ---- Tokens -----------------------------------------------------------------

// S loses its leading blanks; the token is the text before the first Sep
// (all of S without one); token and Sep are removed from S, which loses its
// leading blanks again. The token keeps trailing blanks.
std::string CutToken(std::string& S, std::string_view Sep);
// The same without trimming; removes only the first character of Sep.
std::string CutTokenRaw(std::string& S, std::string_view Sep);

// CutToken on a view, for parsers that step through a line without copies:
// the text before the first Sep (all of Rest without one); Rest keeps what
// follows Sep. Leading blanks go from Rest before and after; the field keeps
// trailing blanks.
inline std::string_view TakeField(std::string_view& Rest, char Sep) {
    Rest = TrimLeadingBlanksView(Rest);
    const size_t At = Rest.find(Sep);
    const std::string_view Field = Rest.substr(0, At);
    Rest = At == std::string_view::npos ? std::string_view() : Rest.substr(At + 1);
    Rest = TrimLeadingBlanksView(Rest);
    return Field;
}
// The next blank-separated word.
inline std::string_view TakeWord(std::string_view& Rest) {
    return TakeField(Rest, ' ');
}

// ---- Small checks -------------------------------------------------------------

// '0'..'9' only, whatever the C locale says.
inline constexpr bool IsAsciiDigit(char C) {
    return C >= '0' && C <= '9';
}
// The value of an ASCII digit.
inline constexpr int DigitValue(char C) {
    return C - '0';
}

// A yes/no switch of the settings and definition files is on when its value
// begins with J (ja) or Y, in either case; anything else is off.
inline bool IsSwitchOn(std::string_view Value) {
    if (Value.empty()) return false;
    const char C = UpCaseAsciiChar(Value.front());
    return C == 'J' || C == 'Y';
}

// Exactly seven characters, each '+' or '-', Monday first.
bool IsWeekdayMask(std::string_view S);

} // namespace qv
