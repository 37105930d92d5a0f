#pragma once
// The 8 x 16 glyphs of code page 437 the Shift+F10 animation draws the
// screen with: byte R of glyph C (at C * 16 + R) is pixel row R, bit 7 the
// leftmost pixel. They come from a freely licensed Linux console font found
// when the program was built (setup/generators/psf_glyphs.cpp); a build that
// found none has no glyphs, and the animation says so.
#include <array>
#include <cstdint>

namespace qv::setup {

bool HasConsoleFont();
// All zero without a font.
const std::array<uint8_t, 4096>& ConsoleFontGlyphs();

} // namespace qv::setup
