#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/highlight_rules.h"
#include "config/log_types.h"
#include "tests/support/temp_dir.h"
#include "viewer/log_type_detect.h"
#include "viewer/log_viewer_page.h"
#include "viewer/log_viewer_search.h"

namespace qv {
namespace {

// A FrontDoor log of Days days from 14 December 2026, each a date line and
// Lines numbered lines ("d<day> line <n>").
std::string FrontDoorLog(int Days, int Lines) {
    static const char* const Weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::string Log;
    for (int D = 0; D < Days; ++D) {
        Log += "----------  " + std::string(Weekdays[D % 7]) + " " + std::to_string(14 + D) +
               " Dec 26, FrontDoor 2.12.SW\r\n";
        for (int L = 1; L <= Lines; ++L)
            Log += "  08:00:" + std::string(L < 10 ? "0" : "") + std::to_string(L % 60) + "  d" +
                   std::to_string(14 + D) + " line " + std::to_string(L) + "\r\n";
    }
    return Log;
}

class ViewerPageTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetHighlightRules(); }
    void TearDown() override { ResetHighlightRules(); }
    void Open(std::string_view Bytes, int Rows = 5) {
        Path = Dir.write("VIEW.LOG", Bytes);
        ASSERT_TRUE(OpenViewerPage(Page, Path, Rows));
        FillPage(Page, 0);
    }
    std::vector<std::string> Shown() const {
        return {Page.Lines.begin() + 1, Page.Lines.begin() + 1 + Page.PageLines};
    }
    std::string Top() const { return Page.PageLines > 0 ? Page.Lines[1] : std::string(); }

    test::TempDir Dir;
    std::string Path;
    ViewerPage_T Page;
};

TEST_F(ViewerPageTest, AFileShorterThanAPageHasNoDownArrowAndPagingDoesNothing) {
    Open("one\r\ntwo\nthree\r");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(Page.MoreBelow);
    PageNext(Page);
    PageLineDown(Page);
    EXPECT_EQ(Top(), "one");
    PageToEnd(Page);
    EXPECT_EQ(Top(), "one");
}

TEST_F(ViewerPageTest, PagesLinesAndEndsBothWays) {
    std::string Log;
    for (int I = 1; I <= 12; ++I)
        Log += "line " + std::to_string(I) + "\n";
    Open(Log);
    EXPECT_TRUE(Page.MoreBelow);
    PageLineDown(Page);
    EXPECT_EQ(Top(), "line 2");
    PageNext(Page);
    EXPECT_EQ(Top(), "line 7");
    PageNext(Page);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"line 12"})) << "the last page may be short";
    EXPECT_FALSE(Page.MoreBelow);
    PagePrevious(Page);
    EXPECT_EQ(Top(), "line 7");
    PageLineUp(Page);
    EXPECT_EQ(Top(), "line 6");
    PageToEnd(Page);
    EXPECT_EQ(Shown().front(), "line 8");
    EXPECT_EQ(Shown().back(), "line 12");
    PageToStart(Page);
    EXPECT_EQ(Top(), "line 1");
    PageLineUp(Page);
    EXPECT_EQ(Top(), "line 1");
    EXPECT_EQ(Page.PageStart, 0);
}

TEST_F(ViewerPageTest, HiddenLinesAreSkippedAndTabShowsThem) {
    ParseHideLineRule("SECRET");
    Open("a\nSECRET 1\nSECRET 2\nb\nSECRET 3\nc\n", 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Page.RowOffsets[2], 20) << "a row keeps its visible line's offset";
    PageLineDown(Page);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "c"}));
    PageToggleHidden(Page);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "SECRET 3"}));
    PageToggleHidden(Page);
    PageLineUp(Page);
    EXPECT_EQ(Top(), "a");
}

TEST_F(ViewerPageTest, APageOfHiddenLinesOnlyShowsTheNextVisibleLines) {
    ParseHideLineRule("X");
    std::string Log = "top\n";
    for (int I = 0; I < 20; ++I)
        Log += "X\n";
    Log += "after\n";
    Open(Log, 3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"top", "after"}));
}

TEST_F(ViewerPageTest, RowsHoldLongLinesCutAndControlCharactersAsBlanks) {
    const std::string Long(200, 'L');
    Open(Long + "\n\x07"
                "bell\x08\tx\x01\n");
    EXPECT_EQ(Page.Lines[1].size(), VIEWER_LINE_LEN);
    EXPECT_EQ(Page.Lines[2], " bell  x\x01") << "other control bytes stay for their glyphs";
}

TEST_F(ViewerPageTest, DayJumpsPutTheFirstLineOfTheOtherDayInTheMiddleRow) {
    Open(FrontDoorLog(3, 10), 5);
    Page.LogType = MAILER_FD;
    Page.DateColumn = DateColumnOf(MAILER_FD);
    ViewerNextDay(Page);
    EXPECT_EQ(Page.Lines[3].substr(0, 19), "----------  Tue 15 ");
    ViewerNextDay(Page);
    EXPECT_EQ(Page.Lines[3].substr(0, 19), "----------  Wed 16 ");
    ViewerNextDay(Page);
    EXPECT_EQ(Page.Lines[3].substr(0, 19), "----------  Wed 16 ") << "no day after the last";
    ViewerPrevDay(Page);
    EXPECT_EQ(Page.Lines[3].substr(0, 19), "----------  Tue 15 ");
    ViewerPrevDay(Page);
    EXPECT_EQ(Page.PageStart, 0) << "the first day starts the file";
    EXPECT_EQ(Top().substr(0, 19), "----------  Mon 14 ");
    // Inside a day, the first press goes to that day's start.
    PageToEnd(Page);
    ViewerPrevDay(Page);
    EXPECT_EQ(Page.Lines[3].substr(0, 19), "----------  Wed 16 ");
}

TEST_F(ViewerPageTest, DetectsTheKindOfLogFromItsDateLines) {
    // MainDoor writes its date lines as FrontDoor does; it is tried first.
    Open("no date here\r\n" + FrontDoorLog(1, 3));
    EXPECT_EQ(DetectLogType(Page.File, 0), MAILER_MD);
    Open("15 Dec 08:00:01 not a date line of any kind\n");
    Page.File.Seek(0);
    std::string_view First;
    Page.File.ReadLine(First);
    const int64_t Second = Page.File.Position();
    EXPECT_EQ(DetectLogType(Page.File, Second), UNKNOWN_LOG_TYPE);
    EXPECT_EQ(Page.File.Position(), Second) << "the read position is left where it was";
    Open("plain text\nnothing else\n");
    EXPECT_EQ(DetectLogType(Page.File, 0), UNKNOWN_LOG_TYPE);
}

TEST_F(ViewerPageTest, SearchFindsTextInLinesOfAnyLengthBothWays) {
    std::string Log = "alpha\nneedle one\n" + std::string(300000, 'x') + "Needle far\nomega\n";
    Open(Log);
    TextHit_T Hit;
    ASSERT_TRUE(FindTextForward(Page, "NEEDLE", false, 0, Hit));
    EXPECT_EQ(Hit.LineStart, 6);
    EXPECT_EQ(Hit.Column, 1);
    ASSERT_TRUE(FindTextForward(Page, "NEEDLE", false, 17, Hit));
    EXPECT_EQ(Hit.LineStart, 17);
    EXPECT_EQ(Hit.Column, 300001) << "found behind the part a row shows";
    EXPECT_FALSE(FindTextForward(Page, "needle", true, 17, Hit)) << "case-sensitive";
    const int64_t End = static_cast<int64_t>(Log.size());
    ASSERT_TRUE(FindTextBackward(Page, "NEEDLE", false, End, Hit));
    EXPECT_EQ(Hit.LineStart, 17);
    ASSERT_TRUE(FindTextBackward(Page, "NEEDLE", false, 17, Hit));
    EXPECT_EQ(Hit.LineStart, 6);
    EXPECT_FALSE(FindTextBackward(Page, "NEEDLE", false, 6, Hit));
}

TEST_F(ViewerPageTest, SearchSkipsHiddenLinesAndFindsTextAcrossItsBlocks) {
    ParseHideLineRule("HIDDEN");
    // The text straddles the 1 MiB blocks the search reads.
    std::string Log = "HIDDEN target\n" + std::string((1 << 20) - 17, 'y') + "target\nz\n";
    Open(Log);
    TextHit_T Hit;
    ASSERT_TRUE(FindTextForward(Page, "TARGET", false, 0, Hit));
    EXPECT_EQ(Hit.LineStart, 14);
    ASSERT_TRUE(FindTextBackward(Page, "TARGET", false, static_cast<int64_t>(Log.size()), Hit));
    EXPECT_EQ(Hit.LineStart, 14);
    Page.HideActive = false;
    ASSERT_TRUE(FindTextForward(Page, "TARGET", false, 0, Hit));
    EXPECT_EQ(Hit.LineStart, 0);
}

TEST_F(ViewerPageTest, AFileThatShrankIsReadFromItsNewEnd) {
    std::string Log;
    for (int I = 1; I <= 40; ++I)
        Log += "line " + std::to_string(I) + "\n";
    Open(Log, 3);
    PageToEnd(Page);
    EXPECT_EQ(Top(), "line 38");
    test::WriteFileBytes(Path, "new 1\nnew 2\n");
    ASSERT_TRUE(RefreshChangedFile(Page));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"new 1", "new 2"}));
    EXPECT_FALSE(RefreshChangedFile(Page)) << "unchanged: nothing read again";
}

} // namespace
} // namespace qv
