#include "viewer/screen_saver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "foundation/dates.h"
#include "foundation/keyboard.h"
#include "foundation/screen.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "viewer/viewer_state.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

constexpr int64_t MOVE_EVERY_MS = 10'000;
constexpr int SCREEN_WIDTH = 80;

std::mt19937& Random() {
    static std::mt19937 Generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return Generator;
}

// A random number 0..Max (0 when Max is below 0).
int RandomUpTo(int Max) {
    if (Max <= 0) return 0;
    return std::uniform_int_distribution<int>(0, Max)(Random());
}

bool RequestRaised() {
    return RereadRequested || TerminateRequested || ReindexRequested;
}

std::string TimeText() {
    const Time_T Now = GetCurrentTime();
    char Text[9];
    std::snprintf(Text, sizeof Text, "%02u:%02u:%02u", Now.Hour % 100u, Now.Minute % 100u,
                  Now.Second % 100u);
    return Text;
}

template <class T> void PauseIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Pause();
}
template <class T> void ResumeIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Resume();
}

} // namespace

void SeedScreenSaver(uint32_t Seed) {
    Random().seed(Seed);
}

void MoveSaverBox(SaverBox_T& Box, std::string_view Text, int Rows) {
    const int L = static_cast<int>(Text.size());
    Box.MovedMs = platform::MonotonicMs();
    const std::string Blanks(static_cast<size_t>(L + 4), ' ');
    for (int Row = 0; Row < 3; ++Row)
        console::WriteAt(Box.X, Box.Y + Row, Blanks, 0);

    Box.X = 1 + RandomUpTo(75 - L);
    Box.Y = 1 + RandomUpTo(Rows - 3);
    Box.Attr = static_cast<uint8_t>(1 + RandomUpTo(14));

    const std::string Line(static_cast<size_t>(L + 2), '\xCD');
    console::WriteAt(Box.X, Box.Y, "\xC9" + Line + "\xBB", Box.Attr);
    console::WriteAt(Box.X, Box.Y + 1, "\xBA " + std::string(Text) + " \xBA", Box.Attr);
    console::WriteAt(Box.X, Box.Y + 2, "\xC8" + Line + "\xBC", Box.Attr);
    console::WriteAt(std::max(1, Box.X + L - 6), Box.Y, TimeText(), Box.Attr);
}

void OnScreenSaver() {
    if (!console::IsOpen()) return;
    PauseIf(TestForNewMaiThread);
    PauseIf(ClockThread);
    const int Rows = Screen.GetRows();
    const uint16_t Slot = Screen.SaveRect(1, 1, SCREEN_WIDTH, Rows);
    // Without a free slot the cells are kept here, so the screen always comes back.
    std::vector<platform::Cell> Kept;
    if (Slot == 0) Kept = console::Cells().Cells();
    console::TextAttr = 0;
    console::ClrScr();

    SaverBox_T Box;
    MoveSaverBox(Box, CfgStrings.SaverText, Rows);
    // The key test runs the other watchers, so a semaphore ends the saver too.
    auto UntilMove = [&Box] {
        return static_cast<int>(
            std::max<int64_t>(0, Box.MovedMs + MOVE_EVERY_MS - platform::MonotonicMs()));
    };
    while (!Keyboard.KeyPressed(UntilMove()) && !RequestRaised()) {
        if (platform::MonotonicMs() - Box.MovedMs >= MOVE_EVERY_MS)
            MoveSaverBox(Box, CfgStrings.SaverText, Rows);
    }

    Keyboard.Flush();
    console::TextAttr = 7;
    if (Slot != 0) {
        Screen.RestoreRect(Slot);
    } else {
        platform::CellBuffer& Cells = console::Cells();
        const int Columns = Cells.Columns();
        for (size_t I = 0; I < Kept.size(); ++I)
            Cells.Put(static_cast<int>(I % static_cast<size_t>(Columns)) + 1,
                      static_cast<int>(I / static_cast<size_t>(Columns)) + 1, Kept[I]);
    }
    console::Refresh();
    ResumeIf(TestForNewMaiThread);
    ResumeIf(ClockThread);
}

} // namespace qv
