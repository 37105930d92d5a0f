#pragma once
// The hidden Shift+F10 animation: the setup's 80 x 25 screen, drawn pixel
// by pixel with the 8 x 16 console font, as a huge picture drifting
// diagonally under a bouncing copy of SAVER_TEXT in a frame, with a still
// copy that jumps away in a new colour whenever the moving one runs into it.
// Any key ends it; the cells of every row, the cursor's shape and place,
// the blink setting and the number of rows are then exactly as before.
//
// A text mode of 50 rows cannot be set in a terminal: the picture takes the
// terminal's rows, at most 50 (at least the setup's 25).
#include <string>
#include <string_view>

namespace qv::setup {

// The program's Shift+F10 hook (with SetupConfig.SaverText).
void PlayScreenAnimation(std::string_view SaverText);
// The same with the font's presence given: without a font a note says so
// until a key is pressed.
void PlayScreenAnimation(std::string_view SaverText, bool HaveFont);

// The banner's middle row: SAVER_TEXT without one leading and one trailing
// double quote, between two "║", at most 78 cells wide.
std::string AnimationBanner(std::string_view SaverText);

// The frames are at most this often (a terminal has no vertical retrace).
inline constexpr int ANIMATION_FRAME_MS = 40;

} // namespace qv::setup
