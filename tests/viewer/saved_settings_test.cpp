#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "analysis/day_loader.h"
#include "config/config_records.h"
#include "foundation/run_env.h"
#include "tests/support/process_gate.h"
#include "tests/support/temp_dir.h"
#include "viewer/saved_settings.h"
#include "viewer/session_search.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

const SavedPosition_T POSITION{2, Date_T{16, 12, 2026}, 7, 44, 3, 0};
const SearchQuery_T SEARCH{"KIEL", "CRC", LINK_AND_NOT, DISPLAY_MARK_NEXT, true};

TEST(SavedSettingsFile, HoldsTheFieldsAtTheirOffsetsLittleEndian) {
    const std::string B = EncodeSavedSettings(POSITION, SEARCH);
    ASSERT_EQ(B.size(), 156u);
    EXPECT_EQ(B.substr(0, 11), std::string("\x02\x10\x00\x0c\x00\xea\x07\x07\x2c\x03\x00", 11));
    EXPECT_EQ(B.substr(11, 5), "\x04KIEL");
    EXPECT_EQ(B[16], '\0') << "the rest of the text field is zero";
    EXPECT_EQ(B.substr(82, 4), "\x03"
                               "CRC");
    EXPECT_EQ(B.substr(153), std::string("\x04\x02\x01", 3));

    const std::optional<SavedSettings_T> Back = ParseSavedSettings(B);
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Position, POSITION);
    ASSERT_TRUE(Back->Search);
    EXPECT_EQ(*Back->Search, SEARCH);
}

TEST(SavedSettingsFile, TheShortFormHasNoSearchAndAFreshStartSavesNoLink) {
    const std::string B = EncodeSavedSettings(POSITION, SEARCH);
    const std::optional<SavedSettings_T> Short = ParseSavedSettings(B.substr(0, 11));
    ASSERT_TRUE(Short);
    EXPECT_EQ(Short->Position, POSITION);
    EXPECT_FALSE(Short->Search);

    const std::optional<SavedSettings_T> Fresh =
        ParseSavedSettings(EncodeSavedSettings(POSITION, SearchQuery_T{}));
    ASSERT_TRUE(Fresh && Fresh->Search);
    EXPECT_EQ(*Fresh->Search, SearchQuery_T{});
}

TEST(SavedSettingsFile, AnUnsoundFileIsRefusedWhole) {
    const std::string Good = EncodeSavedSettings(POSITION, SEARCH);
    struct Case {
        size_t Offset;
        uint8_t Value;
        const char* What;
    };
    const Case Cases[] = {
        {0, 0, "side 0"},           {0, 3, "side 3"},          {1, 32, "day 32"},
        {3, 2, "31 February"},      {1, 0, "day 0"},           {3, 13, "month 13"},
        {6, 0, "year 234"},         {7, 50, "task 50"},        {10, 2, "mixed tasks 2"},
        {11, 71, "Text1 of 71"},    {82, 255, "Text2 of 255"}, {153, 5, "link 5"},
        {154, 3, "display mode 3"}, {155, 2, "case 2"},
    };
    for (const Case& C : Cases) {
        std::string Bad = Good;
        Bad[C.Offset] = static_cast<char>(C.Value);
        if (C.Offset == 3) Bad[1] = 31;
        EXPECT_FALSE(ParseSavedSettings(Bad)) << C.What;
    }
    for (size_t Size : {0u, 10u, 12u, 100u, 155u, 157u})
        EXPECT_FALSE(ParseSavedSettings(std::string(Good + Good).substr(0, Size))) << Size;
    std::string Leap = Good;
    Leap[1] = 29;
    Leap[3] = 2;
    Leap[5] = static_cast<char>(2024 & 0xFF);
    EXPECT_TRUE(ParseSavedSettings(Leap)) << "29 February 2024";
}

class SavedSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetConfiguration();
        RunEnv.ProgramDir = Dir.dir();
        RunEnv.WorkMode = ModeAuto; // messages as console lines
        Options.MultiLine = 1;
        Options.BeginCount = 1;
        Options.MaxTasks = 9;
        Options.CurrentTask = 1;
        ViewDate = Date_T{17, 12, 2026};
        ListSide = SIDE_INBOUND;
        ListPos = ListPosition_T{1, 1};
        PendingRestore = PendingRestore_T{};
        Search = SearchQuery_T{};
    }
    void TearDown() override {
        PendingRestore = PendingRestore_T{};
        Search = SearchQuery_T{};
        RunEnv.WorkMode = ModeInteractive;
    }
    test::TempDir Dir;
};

TEST_F(SavedSettingsTest, SavedAtTheEndAndRestoredAtTheNextStart) {
    ListSide = SIDE_OUTBOUND;
    ViewDate = Date_T{16, 12, 2026};
    Options.CurrentTask = 2;
    ListPos = ListPosition_T{300, 5};
    Search = SEARCH;
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(test::ReadFileBytes(Dir.file("QUORV.SAV")).size(), 156u);

    SetUp();
    LoadSettings();
    ASSERT_TRUE(PendingRestore.Pending);
    EXPECT_EQ(Search, SEARCH);
    TakePendingDayAndTask();
    EXPECT_EQ(ListSide, SIDE_OUTBOUND);
    EXPECT_EQ(ViewDate, (Date_T{16, 12, 2026}));
    EXPECT_EQ(Options.CurrentTask, 2);
    ListPosition_T Pos{1, 1};
    TakePendingPosition(Pos);
    EXPECT_EQ(Pos, (ListPosition_T{44, 5})) << "ListTop keeps its low byte";
    EXPECT_FALSE(PendingRestore.Pending);
}

TEST_F(SavedSettingsTest, TheShortFormKeepsTheSearchAndAWrongSizeIsIgnored) {
    Search = SEARCH;
    test::WriteFileBytes(Dir.file("QUORV.SAV"),
                         EncodeSavedSettings(POSITION, SearchQuery_T{}).substr(0, 11));
    LoadSettings();
    EXPECT_TRUE(PendingRestore.Pending);
    EXPECT_EQ(PendingRestore.Saved, POSITION);
    EXPECT_EQ(Search, SEARCH);

    PendingRestore = PendingRestore_T{};
    test::WriteFileBytes(Dir.file("QUORV.SAV"), std::string(100, '\x01'));
    LoadSettings();
    EXPECT_FALSE(PendingRestore.Pending);
    std::filesystem::remove(Dir.file("QUORV.SAV"));
    std::filesystem::create_directory(Dir.file("QUORV.SAV"));
    LoadSettings();
    EXPECT_FALSE(PendingRestore.Pending) << "a directory of that name";
}

TEST_F(SavedSettingsTest, TheCommandLinesDayAndTaskWinAndThePositionNeedsTheSameList) {
    test::WriteFileBytes(Dir.file("QUORV.SAV"), EncodeSavedSettings(POSITION, SEARCH));
    struct Case {
        bool DayGiven;
        bool TaskGiven;
        Date_T Day;
        uint8_t Task;
        bool PositionTaken;
    };
    // The saved list: 16 December, task 7, position 44/3.
    const Case Cases[] = {
        {false, false, {16, 12, 2026}, 7, true},
        {true, false, {17, 12, 2026}, 7, false},
        {false, true, {16, 12, 2026}, 1, false},
        {true, true, {17, 12, 2026}, 1, false},
    };
    for (const Case& C : Cases) {
        SetUp();
        LoadSettings();
        PendingRestore.DayGiven = C.DayGiven;
        PendingRestore.TaskGiven = C.TaskGiven;
        TakePendingDayAndTask();
        EXPECT_EQ(ViewDate, C.Day);
        EXPECT_EQ(Options.CurrentTask, C.Task);
        EXPECT_EQ(ListSide, SIDE_OUTBOUND);
        ListPosition_T Pos{1, 1};
        TakePendingPosition(Pos);
        EXPECT_EQ(Pos == (ListPosition_T{44, 3}), C.PositionTaken) << C.DayGiven << C.TaskGiven;
    }
    // A task no longer configured stays as it is; so does the list position.
    SetUp();
    Options.MaxTasks = 5;
    LoadSettings();
    TakePendingDayAndTask();
    EXPECT_EQ(Options.CurrentTask, 1);
}

TEST_F(SavedSettingsTest, AFileThatCannotBeWrittenIsSaidAndTheOldOneKept) {
    test::WriteFileBytes(Dir.file("QUORV.SAV"), EncodeSavedSettings(POSITION, SEARCH));
    RunEnv.ProgramDir = Dir.dir() + "missing/";
    EXPECT_FALSE(SaveSettings());
    // Without a box (the terminate semaphore): the same words in one line.
    EXPECT_EQ(SaveSettingsProblem(),
              "Unable to save settings to: " + Dir.dir() + "missing/QUORV.SAV");
    RunEnv.ProgramDir = Dir.dir();
    EXPECT_EQ(test::ReadFileBytes(Dir.file("QUORV.SAV")), EncodeSavedSettings(POSITION, SEARCH));
    EXPECT_EQ(SaveSettingsProblem(), "");
}

// QUORV.SAV is replaced by rename: two viewers ending at once leave one's
// settings or the other's whole, and no temporary file.
TEST_F(SavedSettingsTest, TwoRunsSavingAtOnceLeaveOneWholeFile) {
    const std::string Path = Dir.file("QUORV.SAV");
    // Two viewers' places: this one's and the other's.
    auto Here = [] {
        ListSide = SIDE_OUTBOUND;
        ViewDate = Date_T{16, 12, 2026};
        Search = SEARCH;
    };
    auto There = [] {
        ListSide = SIDE_INBOUND;
        ViewDate = Date_T{1, 2, 2025};
        Search = SearchQuery_T{};
    };
    Here();
    ASSERT_TRUE(SaveSettings());
    const std::string HereBytes = test::ReadFileBytes(Path);
    There();
    ASSERT_TRUE(SaveSettings());
    const std::string ThereBytes = test::ReadFileBytes(Path);
    ASSERT_NE(HereBytes, ThereBytes);

    test::ProcessGate Gate;
    for (const std::function<void()>& Place :
         {std::function<void()>(Here), std::function<void()>(There)})
        Gate.Spawn([Place] {
            Place();
            for (int I = 0; I < 200; ++I)
                if (!SaveSettings()) return 1;
            return 0;
        });
    Gate.Open();
    for (int I = 0; I < 400; ++I) {
        const std::string Now = test::ReadFileBytes(Path);
        ASSERT_TRUE(Now == HereBytes || Now == ThereBytes) << Now.size() << " bytes";
    }
    EXPECT_EQ(Gate.Wait(), (std::vector<int>{0, 0}));
    size_t Files = 0;
    for (const auto& E : std::filesystem::directory_iterator(Dir.path())) {
        (void)E;
        ++Files;
    }
    EXPECT_EQ(Files, 1u);
}

} // namespace
} // namespace qv
