/*
 * Keeps whole-screen copies in a program-wide array, where Depth is both the number of copies held
 * and the index of the next free slot.
 */
#include "setup/screen/screen_stack.h"

#include <array>

#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

struct ScreenStack_T {
    int Depth = 0;
    std::array<VideoRect_T, MAX_SCREEN_COPIES> Slots;
};

ScreenStack_T Stack;

} // namespace

void InitScreenStack() {
    Stack = ScreenStack_T{};
}

void PushScreen() {
    if (Stack.Depth == MAX_SCREEN_COPIES) return;
    Stack.Slots[Stack.Depth] = VideoSaveRect(0, 0, VIDEO_COLUMNS - 1, VIDEO_ROWS - 1);
    ++Stack.Depth;
}

void PopScreen() {
    if (Stack.Depth == 0) return;
    --Stack.Depth;
    VideoRestoreRect(0, 0, Stack.Slots[Stack.Depth]);
    // Assigning an empty record drops the slot's 2000 saved cells; Depth already counts it as
    // free.
    Stack.Slots[Stack.Depth] = VideoRect_T{};
}

void PopAllScreens() {
    while (Stack.Depth > 0)
        PopScreen();
}

int ScreenStackDepth() {
    return Stack.Depth;
}

} // namespace qv::setup
