#pragma once
// National upper and lower case for code page 437 (accented letters and
// umlauts, 128..165) and the skip-table text search that finds a log line in
// a block of bytes quickly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// The upper case of 128..165 (index = character - 128): an accented small
// letter without a capital of its own becomes the plain capital (130 é -> E),
// while ä, ö, ü, å, ç, æ and ñ become their own capitals.
extern const std::array<uint8_t, 38> NationalUpper;
// The lower case of 128..165.
extern const std::array<uint8_t, 38> NationalLower;

// a-z -> A-Z; 128..165 through NationalUpper; everything else unchanged.
char UpCaseNational(char C);
// A-Z -> a-z; 128..165 through NationalLower; everything else unchanged.
char LoCaseNational(char C);
std::string UpCaseStrNational(std::string_view S);
std::string LoCaseStrNational(std::string_view S);

// Copies Count bytes, correctly also when the two areas overlap.
inline void MoveOverlapping(const void* Source, void* Dest, size_t Count) {
    if (Count) std::memmove(Dest, Source, Count);
}

// One shift per byte value, built for one search text.
using SkipTable_T = std::array<uint32_t, 256>;
inline constexpr int64_t SEARCH_NOT_FOUND = -1;

// Horspool shifts for Text: every byte the text's length, a byte at 1-based
// position i < length: length - i (the last such position wins).
void BuildSkipTable(std::string_view Text, SkipTable_T& Table);

// The 0-based offset of the first occurrence of Text in Buffer, or
// SEARCH_NOT_FOUND (also for an empty Text). Table is BuildSkipTable(Text).
int64_t SearchBuffer(std::string_view Buffer, const SkipTable_T& Table, std::string_view Text);

// The same, comparing the buffer's bytes through UpCaseNational; Text and
// Table must be made from the upper-cased text.
int64_t SearchBufferNoCase(std::string_view Buffer, const SkipTable_T& Table,
                           std::string_view Text);

} // namespace qv
