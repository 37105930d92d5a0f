#include <gtest/gtest.h>

#include "config/colors.h"
#include "screen_fixture.h"
#include "viewer/date_dialog.h"
#include "viewer/help_box.h"

namespace qv {
namespace {

using test::HeadlessScreen;

TEST(HelpBoxText, LinesBeyondTheTextAreaAreDropped) {
    HelpBox_T Box;
    HelpBoxSetWindow(Box, 5, 2, 72, 22);
    HelpBoxSetTitle(Box, std::string(80, 't'));
    EXPECT_EQ(Box.Title.size(), 70u);
    const std::string Line(99, 'x'); // 100 characters with its carriage return
    for (int I = 0; I < 20; ++I)
        HelpBoxAddLine(Box, Line);
    EXPECT_EQ(Box.Text.size(), 1700u) << "the 18th line would reach 1800";
    HelpBoxAddLine(Box, std::string(98, 'y'));
    EXPECT_EQ(Box.Text.size(), 1799u);
}

class HelpBoxTest : public HeadlessScreen {};

TEST_F(HelpBoxTest, ShowsFrameTitleAndLinesUntilAKey) {
    console::WriteAt(1, 3, "underneath", 0x17);
    HelpBox_T Box;
    HelpBoxSetWindow(Box, 5, 2, 30, 5);
    HelpBoxSetTitle(Box, "Help");
    HelpBoxAddLine(Box, "first line");
    HelpBoxAddLine(Box, "second line");
    bool Checked = false;
    Term->PushStep([&] {
        EXPECT_EQ(Char(5, 2), 0xC9);
        EXPECT_EQ(Attr(5, 2), 0x0E);
        EXPECT_EQ(Char(34, 6), 0xBC);
        EXPECT_EQ(Text(8, 2, 4), "Help");
        EXPECT_EQ(Attr(8, 2), 0x0F);
        EXPECT_EQ(Text(8, 3, 10), "first line");
        EXPECT_EQ(Attr(8, 3), 0x07);
        EXPECT_EQ(Text(8, 4, 11), "second line");
        Checked = true;
        // Any key closes the box (pushed once the box waits for it).
        Term->PushStep([&] { Term->PushBytes("\x1bOP"); }); // F1
    });
    HelpBoxShow(Box);
    EXPECT_TRUE(Checked);
    EXPECT_EQ(Text(1, 3, 10), "underneath") << "the screen under the box is restored";
    EXPECT_EQ(Keyboard.GetKeyCode(), NO_VC) << "the key does not reach the caller";
}

TEST(DateDialogKeys, FieldsAndWraps) {
    Date_T Date{31, 12, 1999};
    DateField Field = FIELD_DAY;
    DateDialogKey(KEY_RIGHT, Date, Field);
    EXPECT_EQ(Field, FIELD_MONTH);
    DateDialogKey(KEY_UP, Date, Field);
    EXPECT_EQ(Date, (Date_T{31, 1, 2000})) << "the day is not adjusted";
    Date = {31, 12, 1999};
    Field = FIELD_DAY;
    DateDialogKey(KEY_UP, Date, Field);
    EXPECT_EQ(Date, (Date_T{1, 1, 2000}));
    DateDialogKey(KEY_DOWN, Date, Field);
    EXPECT_EQ(Date, (Date_T{31, 12, 1999}));
    DateDialogKey(KEY_LEFT, Date, Field);
    EXPECT_EQ(Field, FIELD_YEAR) << "left from the day wraps to the year";
    DateDialogKey(KEY_DOWN, Date, Field);
    EXPECT_EQ(Date.Year, 1998);
    DateDialogKey(KEY_RIGHT, Date, Field);
    EXPECT_EQ(Field, FIELD_DAY);
    Field = FIELD_MONTH;
    Date = {15, 1, 2000};
    DateDialogKey(KEY_DOWN, Date, Field);
    EXPECT_EQ(Date, (Date_T{15, 12, 1999}));
    DateDialogKey(KEY_F1, Date, Field);
    EXPECT_EQ(Date, (Date_T{15, 12, 1999}));
}

class DateDialogTest : public HeadlessScreen {};

TEST_F(DateDialogTest, EnterTakesTheEditedDate) {
    uint16_t Day = 31, Month = 12, Year = 1999;
    Term->PushStep([&] {
        // Rows: M = 12; the frame from (31,10) to (50,13), fields on row 12.
        EXPECT_EQ(Char(31, 10), 0xC9);
        EXPECT_EQ(Text(35, 10, 11), "Change date");
        EXPECT_EQ(Text(33, 11, 16), "Day  Month  Year");
        EXPECT_EQ(Text(34, 12, 2), "31");
        EXPECT_EQ(Attr(34, 12), Colors.InputInput) << "the day field is selected first";
        EXPECT_EQ(Text(39, 12, 2), "12");
        EXPECT_EQ(Attr(39, 12), Colors.InputWindow);
        EXPECT_EQ(Text(45, 12, 4), "1999");
        Term->PushBytes(test::KEYS_RIGHT);
        Term->PushBytes(test::KEYS_UP);
        Term->PushStep([&] {
            EXPECT_EQ(Text(39, 12, 2), " 1");
            EXPECT_EQ(Attr(39, 12), Colors.InputInput);
            EXPECT_EQ(Text(45, 12, 4), "2000");
            Term->PushBytes(test::KEYS_RETURN);
        });
    });
    EXPECT_TRUE(DateDialog(Day, Month, Year));
    EXPECT_EQ(Day, 31);
    EXPECT_EQ(Month, 1);
    EXPECT_EQ(Year, 2000);
}

TEST_F(DateDialogTest, EscKeepsTheDate) {
    uint16_t Day = 16, Month = 12, Year = 2026;
    Term->PushBytes(test::KEYS_UP);
    Term->PushBytes(test::KEYS_UP);
    Term->PushBytes(test::KEYS_ESC);
    EXPECT_FALSE(DateDialog(Day, Month, Year));
    EXPECT_EQ(Day, 16);
    EXPECT_EQ(Month, 12);
    EXPECT_EQ(Year, 2026);
    EXPECT_EQ(Char(31, 10), ' ') << "the screen under the box is restored";
}

} // namespace
} // namespace qv

#include "config/config_records.h"
#include "foundation/run_env.h"
#include "tests/support/temp_dir.h"
#include "viewer/day_task_dialogs.h"

namespace qv {
namespace {

TEST(TaskInput, NumbersUpTo49BroughtIntoTheConfiguredTasks) {
    ResetConfigRecords();
    Options.BeginCount = 1;
    Options.MaxTasks = 4;
    Options.MultiLine = 1;
    struct Case {
        const char* Text;
        uint8_t Task;
        uint8_t Result;
    };
    const Case Cases[] = {{"9", 4, 2}, {"2", 2, 2},  {"0", 1, 2},
                          {"", 3, 2},  {"50", 3, 2}, {"x", 3, 2}};
    for (const Case& C : Cases) {
        uint8_t Task = 3;
        EXPECT_EQ(ApplyTaskInput(C.Text, Task), C.Result) << C.Text;
        EXPECT_EQ(Task, C.Task) << C.Text;
    }
    Options.MultiLine = 0;
    uint8_t Task = 3;
    EXPECT_EQ(ApplyTaskInput("2", Task), 1);
    EXPECT_EQ(Task, 0) << "without MULTI_LINE only task 0 exists";
    ResetConfigRecords();
}

class SmallDialogTest : public test::HeadlessScreen {
  protected:
    void SetUp() override {
        HeadlessScreen::SetUp();
        ResetConfigRecords();
        RunEnv.German = 0;
    }
    void TearDown() override {
        ResetConfigRecords();
        HeadlessScreen::TearDown();
    }
};

TEST_F(SmallDialogTest, TaskDialogTakesTheTypedTask) {
    Options.BeginCount = 1;
    Options.MaxTasks = 4;
    Options.MultiLine = 1;
    uint8_t Task = 1;
    Term->PushBytes("9\r");
    EXPECT_EQ(TaskDialog(Task), 2);
    EXPECT_EQ(Task, 4);
    Term->PushBytes("2" + std::string(test::KEYS_ESC));
    EXPECT_EQ(TaskDialog(Task), 1);
    EXPECT_EQ(Task, 4) << "Esc leaves the task alone";
}

TEST_F(SmallDialogTest, LogChooserReturnsThePathUnderTheCursor) {
    LogList.push_back({"/logs/FD1.LOG", "FrontDoor, line 1"});
    LogList.push_back({"/logs/RA.LOG", ""});
    LogChooserTop = LogChooserCursor = 1;
    std::string Path;
    Term->PushStep([&] {
        EXPECT_EQ(Text(9, 5, 30), "Choose one of these log files:");
        EXPECT_EQ(Text(8, 6, 17), "FrontDoor, line 1");
        EXPECT_EQ(Attr(8, 6), Colors.LogBar);
        EXPECT_EQ(Text(8, 7, 12), "/logs/RA.LOG") << "no title: the path";
        EXPECT_EQ(Attr(8, 7), Colors.LogText);
        Term->PushBytes(std::string(test::KEYS_DOWN) + test::KEYS_DOWN + test::KEYS_RETURN);
    });
    ChooseLogFile(Path);
    EXPECT_EQ(Path, "/logs/RA.LOG");
    Term->PushBytes(test::KEYS_ESC);
    ChooseLogFile(Path);
    EXPECT_EQ(Path, "");
}

TEST_F(SmallDialogTest, LogChooserBringsAKeptPositionOntoItsEntries) {
    LogList.push_back({"/logs/FD1.LOG", ""});
    LogList.push_back({"/logs/RA.LOG", ""});
    LogChooserTop = 1;
    LogChooserCursor = 30; // kept from a taller screen
    std::string Path;
    Term->PushStep([&] {
        EXPECT_EQ(Attr(8, 7), Colors.LogBar) << "the bar on the last entry";
        Term->PushBytes(test::KEYS_RETURN);
    });
    ChooseLogFile(Path);
    EXPECT_EQ(Path, "/logs/RA.LOG");
}

TEST_F(SmallDialogTest, EmptyLogChooser) {
    std::string Path = "x";
    Term->PushBytes(test::KEYS_RETURN);
    ChooseLogFile(Path);
    EXPECT_EQ(Path, "") << "nothing under the cursor: nothing chosen";
}

TEST_F(SmallDialogTest, ConfirmExit) {
    EXPECT_TRUE(ConfirmExit(false));
    Term->PushBytes(test::KEYS_RETURN);
    EXPECT_TRUE(ConfirmExit(true)) << "starts on Yes";
    Term->PushBytes(std::string(test::KEYS_DOWN) + test::KEYS_RETURN);
    EXPECT_FALSE(ConfirmExit(true));
    Term->PushBytes(test::KEYS_ESC);
    EXPECT_FALSE(ConfirmExit(true));
}

TEST_F(SmallDialogTest, AskOverwrite) {
    Term->PushBytes(test::KEYS_RETURN);
    EXPECT_EQ(AskOverwrite(true), 1);
    Term->PushBytes(test::KEYS_RETURN);
    EXPECT_EQ(AskOverwrite(false), 2);
    Term->PushBytes(std::string(test::KEYS_DOWN) + test::KEYS_RETURN);
    EXPECT_EQ(AskOverwrite(false), 0);
    Term->PushBytes(test::KEYS_ESC);
    EXPECT_EQ(AskOverwrite(true), 0);
}

TEST_F(SmallDialogTest, CopyToDestination) {
    test::TempDir Dir;
    const std::string Source = Dir.write("QUORV.TMP", "extract\r\n");
    const std::string Dest = Dir.dir() + "out/sub/save.log";
    CopyToDestination(Source, Dest, true, true);
    EXPECT_EQ(test::ReadFileBytes(Dest), "extract\r\n") << "the directory is created";
    Term->PushBytes(std::string(test::KEYS_DOWN) + test::KEYS_RETURN); // Append
    CopyToDestination(Source, Dest, true, true);
    EXPECT_EQ(test::ReadFileBytes(Dest), "extract\r\nextract\r\n");
    Term->PushBytes(test::KEYS_ESC); // write nothing
    CopyToDestination(Source, Dest, true, true);
    EXPECT_EQ(test::ReadFileBytes(Dest), "extract\r\nextract\r\n");
    CopyToDestination(Source, Dest, false, false);
    EXPECT_EQ(test::ReadFileBytes(Dest), "extract\r\n") << "without asking: overwritten";
}

TEST_F(SmallDialogTest, CopyToDestinationOntoItsSourceKeepsItWholeAndSaysSo) {
    test::TempDir Dir;
    const std::string Source = Dir.write("QUORV2.TMP", "extract\r\n");
    int Reports = 0;
    auto ExpectReport = [&] {
        Term->PushStep([&] {
            ++Reports;
            bool Found = false;
            for (int Y = 1; Y <= 25 && !Found; ++Y)
                Found = Text(1, Y, 80).find("Unable to create the file") != std::string::npos;
            EXPECT_TRUE(Found) << "the failure is shown";
            Term->PushBytes(test::KEYS_RETURN);
        });
    };
    ExpectReport();
    CopyToDestination(Source, Source, false, false);
    EXPECT_EQ(test::ReadFileBytes(Source), "extract\r\n");
    Term->PushBytes(test::KEYS_RETURN); // Overwrite
    ExpectReport();
    CopyToDestination(Source, Dir.dir() + "./QUORV2.TMP", true, true);
    EXPECT_EQ(test::ReadFileBytes(Source), "extract\r\n");
    Term->PushBytes(test::KEYS_RETURN); // Append
    ExpectReport();
    CopyToDestination(Source, Source, true, false);
    EXPECT_EQ(test::ReadFileBytes(Source), "extract\r\n") << "never appended to itself";
    EXPECT_EQ(Reports, 3);
}

TEST_F(SmallDialogTest, CopyToADeviceWritesToIt) {
    test::TempDir Dir;
    const std::string Source = Dir.write("QUORV2.TMP", "extract\r\n");
    bool Reported = false;
    Term->PushStep([&] {
        Reported = true;
        Term->PushBytes(test::KEYS_RETURN);
    });
    CopyToDestination(Source, "/dev/null", false, false);
    EXPECT_FALSE(Reported);
}

TEST_F(SmallDialogTest, CopyToAPrinterNameNeverAsks) {
    test::TempDir Dir;
    const std::string Source = Dir.write("QUORV2.TMP", "extract\r\n");
    Dir.write("lpt1", "old");
    CopyToDestination(Source, Dir.file("lpt1"), true, false);
    EXPECT_EQ(test::ReadFileBytes(Dir.file("lpt1")), "extract\r\n");
}

} // namespace
} // namespace qv
