#pragma once
// Code page 437, the character set of every text of the program, and its
// way out to the world: Unicode for the terminal, the locale's encoding for
// console lines.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::platform {

// The glyph a PC shows for the byte; 0-31 and 127 are their picture
// characters (0 shows as a blank), never control codes.
char32_t Cp437ToUnicode(uint8_t Byte);

// The glyphs of the bytes, as UTF-8.
std::string Cp437ToUtf8(std::string_view Text);

// The byte whose glyph is the given character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t Code);

// A console line in the encoding of the current locale (LC_CTYPE, taken from the
// environment on first use): a tab becomes a blank, every other control byte a '?',
// and a glyph the locale cannot encode a '?'. Nothing raw reaches the terminal.
std::string Cp437ToConsole(std::string_view Text);

} // namespace qv::platform
