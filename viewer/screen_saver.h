#pragma once
// The screen saver: after SAVER minutes without a key the screen goes dark
// and a framed SAVER_TEXT with the time it appeared wanders to a new random
// place every 10 seconds, until a key is pressed or a watcher raises a
// request.
#include <cstdint>
#include <string_view>

namespace qv {

// The idle timer's callback: runs the saver until it ends and puts the
// screen back.
void OnScreenSaver();

// Where the box stands now (1-based; 1, 1 before the first move).
struct SaverBox_T {
    int X = 1;
    int Y = 1;
    uint8_t Attr = 7;
    int64_t MovedMs = 0; // monotonic time of the last move
};

// Erases the box at its old place and draws it at a new random one within
// Rows screen rows (the text's length decides how far right it may go).
void MoveSaverBox(SaverBox_T& Box, std::string_view Text, int Rows);

// Seeds the saver's random places (start-up seeds from the time of day).
void SeedScreenSaver(uint32_t Seed);

} // namespace qv
