// The screen saver: a dark screen with a framed text that moves every ten
// seconds, ended by a key (which is dropped) or by a watcher's request, with
// the screen put back as it was.
#include "viewer/screen_saver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config_records.h"
#include "foundation/keyboard.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"
#include "tests/viewer/viewer_services_fixture.h"
#include "viewer/watchers.h"

namespace qv {
namespace {

class Saver : public test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Console = std::make_unique<test::HeadlessConsole>();
        SeedScreenSaver(1234);
        console::WriteAt(1, 1, "Quorvel v1.40a6 title bar", 0x71);
        console::WriteAt(3, 10, "a session", 0x1E);
    }
    void TearDown() override {
        StopWatchers();
        SetTerminateAction({});
        RemoveTerminateGate();
        Console.reset();
        ServicesTest::TearDown();
    }
    // Where the box's top-left corner (character 201) stands; X 0 when none.
    std::pair<int, int> BoxCorner() const {
        for (int Y = 1; Y <= 25; ++Y)
            for (int X = 1; X <= 80; ++X)
                if (Console->Char(X, Y) == 0xC9) return {X, Y};
        return {0, 0};
    }
    bool ScreenRestored() const {
        return Console->Text(1, 1, 25) == "Quorvel v1.40a6 title bar" &&
               Console->Text(3, 10, 9) == "a session" && Console->Attr(3, 10) == 0x1E;
    }
    std::unique_ptr<test::HeadlessConsole> Console;
};

TEST_F(Saver, TheBoxStaysOnTheScreenForEveryTextLength) {
    for (const std::string& Text :
         {std::string(70, 'x'), std::string("Quorvel v1.40a6"), std::string(8, 'y')}) {
        SaverBox_T Box;
        const int L = static_cast<int>(Text.size());
        for (int Move = 0; Move < 200; ++Move) {
            MoveSaverBox(Box, Text, 25);
            ASSERT_GE(Box.X, 1);
            ASSERT_LE(Box.X + L + 3, 80) << L;
            ASSERT_GE(Box.Y, 1);
            ASSERT_LE(Box.Y + 2, 25);
            ASSERT_GE(Box.Attr, 1);
            ASSERT_LE(Box.Attr, 15);
        }
        EXPECT_EQ(Console->Char(Box.X, Box.Y + 1), 0xBA);
        EXPECT_EQ(Console->Text(Box.X + 2, Box.Y + 1, L), Text);
        EXPECT_EQ(Console->Char(Box.X + L + 3, Box.Y + 2), 0xBC);
        // The time it moved over the top border.
        EXPECT_EQ(Console->Char(Box.X + L - 6 + 2, Box.Y), ':');
    }
}

TEST_F(Saver, AKeyEndsTheSaverIsDroppedAndTheScreenComesBack) {
    CfgStrings.SaverText = "Quorvel v1.40a6";
    std::pair<int, int> First{0, 0};
    bool Dark = false;
    Console->Pause(3).Then([&] {
        First = BoxCorner();
        Dark = Console->Text(3, 10, 9) != "a session" && Console->Attr(1, 25) == 0;
    });
    // Ten seconds of waits of 50 ms each: the box moves on.
    Console->Pause(210).Then([&] {
        const auto Now = BoxCorner();
        EXPECT_NE(Now.first, 0);
        Console->Keys("q");
    });
    OnScreenSaver();
    EXPECT_TRUE(Dark);
    EXPECT_NE(First.first, 0);
    EXPECT_TRUE(ScreenRestored());
    EXPECT_FALSE(console::KeyPressed()); // no key is left
}

TEST_F(Saver, ATerminateSemaphoreWhileTheSaverRunsEndsTheProgram) {
    CfgStrings.TerminateSema = Dir.file("TERMINATE.QV");
    Options.SaverMinutes = 1;
    int Ended = 0;
    InstallWatcherCallbacks();
    SetTerminateAction([&] {
        // Instead of ending: the test goes on with a key.
        ++Ended;
        TerminateRequested = false;
        ScreenSaverTimer->Pause();
        Console->Keys("q");
    });
    CreateWatchers();
    ResumeScreenWatchers();
    bool SaverRan = false;
    Console->Pause(2).Then([&] {
        SaverRan = BoxCorner().first != 0;
        Dir.write("TERMINATE.QV", "");
    });
    Console->Pause(30); // the terminate watcher looks once a second
    // A minute without a key starts the saver from the key wait.
    Console->Clock().Advance(60'000);
    Keyboard.WaitKey();
    EXPECT_TRUE(SaverRan);
    EXPECT_EQ(Ended, 1);
    EXPECT_TRUE(ScreenRestored());
    EXPECT_FALSE(std::filesystem::exists(Dir.file("TERMINATE.QV")));
}

TEST_F(Saver, ARereadRequestEndsTheSaver) {
    Console->Pause(2).Then([] { RereadRequested = true; });
    OnScreenSaver();
    EXPECT_TRUE(ScreenRestored());
    EXPECT_TRUE(RereadRequested);
}

} // namespace
} // namespace qv
