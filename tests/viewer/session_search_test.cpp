#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/day_loader.h"
#include "analysis/index_file.h"
#include "analysis/log_line.h"
#include "analysis/log_reader.h"
#include "analysis/log_state.h"
#include "analysis/sd_file.h"
#include "analysis/session.h"
#include "config/config_records.h"
#include "sample_system.h"
#include "tests/support/headless_console.h"
#include "tests/support/temp_dir.h"
#include "viewer/buffers.h"
#include "viewer/main_loop.h"
#include "viewer/main_window.h"
#include "viewer/session_list.h"
#include "viewer/session_match.h"
#include "viewer/session_search.h"
#include "viewer/session_search_dialog.h"
#include "viewer/viewer_state.h"

namespace qv {
namespace {

namespace keys = test::keys;

// The sample's FrontDoor line on 16 December 2026. Inbound: Bit Bucket BBS
// (site Luebeck, InterMail), a BBS caller (whose visit in RA.LOG reads "Read
// message area 3"), a ring without connect, a fax call, and Noisy Line BBS
// (site Kiel, a CRC error); outbound: The Fine BBS and a busy attempt.
class SessionSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Sample.Configure()) << Sample.Messages();
        test::SampleSystem::ResetListState();
        Search = SearchQuery_T{};
        PrepareLog();
        Load();
    }
    virtual void PrepareLog() {}
    void TearDown() override {
        FreeAllSessions();
        Search = SearchQuery_T{};
    }
    void Load() {
        ASSERT_EQ(LoadDay(1), LoadResult_T::Loaded);
        ASSERT_EQ(InboundCount, 5);
        ASSERT_EQ(SessionCount, 7);
    }

    // The names of the visible sessions, inbound ones first.
    static std::vector<std::string> Shown() {
        std::vector<std::string> Names;
        for (uint32_t I = 1; I <= SessionCount; ++I)
            if (SessionTable[I]->Visible) Names.push_back(SessionTable[I]->SystemName);
        return Names;
    }
    static std::vector<std::string> Filter(std::string Text1, std::string Text2 = "",
                                           uint8_t Link = LINK_NONE, bool CaseSensitive = false) {
        Search =
            SearchQuery_T{std::move(Text1), std::move(Text2), Link, DISPLAY_FILTER, CaseSensitive};
        ApplySearch(false);
        return Shown();
    }
    // Shows the list once, as the main loop does before a command.
    int16_t ShowList(std::string_view Keys) {
        Console.Keys(Keys);
        return ListSide == SIDE_INBOUND ? ShowSessionList(1, InboundCount, false)
                                        : ShowSessionList(InboundCount + 1, SessionCount, false);
    }
    static std::string UnderCursor() {
        const uint32_t N = SessionNumberUnderCursor();
        return N == 0 ? std::string() : SessionTable[N]->SystemName;
    }

    test::SampleSystem Sample;
    test::HeadlessConsole Console;
};

using Names = std::vector<std::string>;
const std::string BIT_BUCKET = "Bit Bucket BBS";
const std::string CALLER = "O: Hans Mustermann";
const std::string FAX = "Fax call";
const std::string NOISY = "Noisy Line BBS";
const std::string FINE = "The Fine BBS";

TEST_F(SessionSearchTest, TheListKindAndTheSessionKindDecideWhatIsVisible) {
    struct Case {
        SessionList_T Kind;
        showstatus Filter;
        Names Expected;
    };
    const Case Cases[] = {
        {NormalList, ShowAll, {BIT_BUCKET, CALLER, FAX, NOISY, FINE}},
        {NormalList, MailerOnly, {BIT_BUCKET, FAX, NOISY, FINE}},
        {NormalList, OnlineOnly, {CALLER}},
        // The calls without connect, whatever the session kind.
        {NoConnectList, OnlineOnly, {"n/a", "Zone Gate"}},
    };
    for (const Case& C : Cases) {
        ListKind = C.Kind;
        ShowFilter = C.Filter;
        ResetVisibility();
        EXPECT_EQ(Shown(), C.Expected) << int(C.Kind) << " " << int(C.Filter);
    }
}

TEST_F(SessionSearchTest, WithoutCaseTheTextIsFoundInAnyCaseAndKeptInCapitals) {
    EXPECT_EQ(Filter("interMail"), Names{BIT_BUCKET});
    EXPECT_EQ(Search.Text1, "INTERMAIL");
    EXPECT_EQ(ListPos, (ListPosition_T{1, 1}));
    EXPECT_EQ(Filter("interMail", "", LINK_NONE, true), Names{});
    EXPECT_EQ(Filter("InterMail", "", LINK_NONE, true), Names{BIT_BUCKET});
}

TEST_F(SessionSearchTest, TheLinkCombinesTheTwoTexts) {
    struct Case {
        const char* Text1;
        const char* Text2;
        uint8_t Link;
        Names Expected;
    };
    const Case Cases[] = {
        // "Session completed" ends the mail sessions; the CRC error is Noisy Line's.
        {"session completed", "crc error", LINK_AND, {NOISY}},
        {"session completed", "crc error", LINK_AND_NOT, {BIT_BUCKET, FINE}},
        {"crc error", "message area", LINK_OR, {CALLER, NOISY}},
        {"crc error", "message area", LINK_NONE, {NOISY}},
        // An empty second text is never found.
        {"session completed", "", LINK_AND, {}},
        {"session completed", "", LINK_AND_NOT, {BIT_BUCKET, NOISY, FINE}},
        // Text2 alone searches nothing: the list shows every connected call.
        {"", "kiel", LINK_OR, {BIT_BUCKET, CALLER, FAX, NOISY, FINE}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Filter(C.Text1, C.Text2, C.Link), C.Expected)
            << C.Text1 << " / " << C.Text2 << " link " << int(C.Link);
}

TEST_F(SessionSearchTest, ASessionEndsWithItsEndLineOrWhereTheNextCallStarts) {
    // Bit Bucket's last line is found; the ring that starts the next call is
    // not Bit Bucket's, and the BBS caller is searched in the BBS log.
    EXPECT_EQ(Filter("10:03:02"), Names{BIT_BUCKET});
    EXPECT_EQ(Filter("10:14:58"), Names{});
    // The fax call ends without an end line of the mailer: Noisy Line's
    // site, in the call after it, is not the fax's.
    EXPECT_EQ(Filter("kiel"), Names{NOISY});
    // The caller's visit in the BBS log, from its first line to the log-off.
    EXPECT_EQ(Filter("message area"), Names{CALLER});
    EXPECT_EQ(Filter("user off-line"), Names{CALLER});
    EXPECT_EQ(Filter("lena vogt"), Names{}) << "the visit of the day before";
}

// binkd's sessions at once: the search in a session reads its own lines, not
// those of the sessions logged in between, up to its own end line.
TEST(SessionSearchById, OnlyTheSessionsOwnLinesAreSearched) {
    MailerSd = MailerSd_T{};
    ASSERT_TRUE(ReadMailerSdFile(std::string(QV_SOURCE_DIR) + "/examples/BINKD.SD"));
    const uint8_t Before = CurMailerType;
    SetMailerLogType(MAILER_MSD);
    LogReader Log;
    ASSERT_TRUE(Log.Open(std::string(QV_SOURCE_DIR) + "/tests/analysis/data/binkd_at_once.log"));
    std::string_view Line;
    int64_t Start = -1;
    while (Start < 0 && Log.ReadLine(Line))
        if (Line.find("[301] call to") != std::string_view::npos) Start = Log.LineOffset();
    ASSERT_GE(Start, 0);
    auto found = [&](const std::string& Text) {
        Log.Seek(Start);
        return ScanSessionLines(Log, false,
                                SearchQuery_T{Text, "", LINK_NONE, DISPLAY_FILTER, true})
            .Text1;
    };
    EXPECT_TRUE(found("big.zip"));
    EXPECT_TRUE(found("back.txt")) << "its last file, after the other sessions ended";
    EXPECT_FALSE(found("Gamma Hub")) << "a session that began while it ran";
    EXPECT_FALSE(found("a1.pkt"));
    MailerSd = MailerSd_T{};
    SetMailerLogType(Before);
}

TEST_F(SessionSearchTest, AFilterInTheNoConnectListLeavesItUnfiltered) {
    ListKind = NoConnectList;
    EXPECT_EQ(Filter("busy"), (Names{"n/a", "Zone Gate"}));
}

// Line 1's log with LF line ends, a 400-character line and a German name
// inside Bit Bucket's session; the BBS log with LF line ends.
class ReworkedLogTest : public SessionSearchTest {
  protected:
    static std::string WithoutCr(const std::string& Path) {
        std::string Lf;
        for (char C : test::ReadFileBytes(Path))
            if (C != '\r') Lf.push_back(C);
        return Lf;
    }
    void PrepareLog() override {
        const std::string Path = Sample.Dir().file("LOGS/LINE1.LOG");
        std::string Lf = WithoutCr(Path);
        test::WriteFileBytes(Sample.Dir().file("LOGS/RA.LOG"),
                             WithoutCr(Sample.Dir().file("LOGS/RA.LOG")));
        const std::string Before = "  10:02:21  Sysop: Anna Schmidt\n";
        const size_t At = Lf.find(Before);
        ASSERT_NE(At, std::string::npos);
        Lf.insert(At, "  10:02:21  " + std::string(400, 'x') + "TAIL\n  10:02:21  Kr\x84mer\n");
        test::WriteFileBytes(Path, Lf);
    }
};

TEST_F(ReworkedLogTest, LinesCutAt254OrEndedByLfAloneAreReadFromTheirOffsets) {
    EXPECT_EQ(Filter("anna schmidt"), Names{BIT_BUCKET});
    EXPECT_EQ(Filter("tail"), Names{}) << "beyond the 254 characters kept of a line";
    EXPECT_EQ(Filter("kr\x84mer"), Names{BIT_BUCKET});
    EXPECT_EQ(Filter("KR\x8Emer"), Names{}) << "umlauts are not folded";
    EXPECT_EQ(Filter("kiel"), Names{NOISY});
    // The visit found by time starts at its own first line.
    EXPECT_EQ(Filter("hans mustermann on-line"), Names{CALLER});
}

TEST_F(SessionSearchTest, MarkNextMovesTheCursorWithinTheSideShown) {
    Search = SearchQuery_T{"completed", "", LINK_NONE, DISPLAY_MARK_NEXT, false};
    ApplySearch(false);
    EXPECT_EQ(Shown(), (Names{BIT_BUCKET, CALLER, FAX, NOISY, FINE}))
        << "mark mode filters nothing";
    ASSERT_EQ(ShowList("\x1b"
                       "f"),
              CMD_SEARCH);
    EXPECT_EQ(UnderCursor(), BIT_BUCKET);
    // The fax's "FAX transfer completed"; the BBS caller's visit has no match.
    ApplySearch(true);
    EXPECT_EQ(ListPos, (ListPosition_T{1, 3}));
    ASSERT_EQ(ShowList("\x1b"
                       "f"),
              CMD_SEARCH);
    EXPECT_EQ(UnderCursor(), FAX);
    ApplySearch(true);
    ASSERT_EQ(ShowList("\x1b"
                       "f"),
              CMD_SEARCH);
    EXPECT_EQ(UnderCursor(), NOISY);
    // The last match of the inbound side: the outbound Fine BBS is not taken.
    ApplySearch(true);
    ASSERT_EQ(ShowList("\x1b"
                       "f"),
              CMD_SEARCH);
    EXPECT_EQ(UnderCursor(), NOISY);
}

TEST_F(SessionSearchTest, TheMarkedSessionStandsInTheMiddleOrTheWindowEndsWithTheList) {
    struct Case {
        int32_t Row;
        ListRange_T Range;
        ListPosition_T Expected;
    };
    const Case Cases[] = {
        {50, {1, 100, 16}, {43, 8}},     // the middle of the window
        {3, {1, 100, 16}, {1, 3}},       // near the start
        {99, {1, 100, 16}, {85, 15}},    // near the end: the window ends with row 100
        {105, {101, 110, 16}, {101, 5}}, // a short outbound side
        {103, {101, 300, 16}, {101, 3}}, {250, {101, 300, 41}, {231, 20}}, // 50 screen rows
    };
    for (const Case& C : Cases)
        EXPECT_EQ(MarkedPosition(C.Row, C.Range), C.Expected) << C.Row;
}

TEST_F(SessionSearchTest, ClearKindAndListKindCommands) {
    ReloadFlags_T Flags;
    Filter("kiel");
    ASSERT_TRUE(RunListCommand(CMD_CLEAR_FILTER, Flags));
    EXPECT_EQ(Search.Text1, "");
    EXPECT_EQ(Shown().size(), 5u);

    Filter("kiel");
    ASSERT_TRUE(RunListCommand(CMD_SESSION_KIND, Flags));
    EXPECT_EQ(ShowFilter, MailerOnly);
    EXPECT_EQ(Search.Text1, "") << "a session kind ends the text filter";
    EXPECT_EQ(Shown(), (Names{BIT_BUCKET, FAX, NOISY, FINE}));
    ASSERT_TRUE(RunListCommand(CMD_SESSION_KIND, Flags));
    EXPECT_EQ(Shown(), Names{CALLER});
    ASSERT_TRUE(RunListCommand(CMD_SESSION_KIND, Flags));
    EXPECT_EQ(ShowFilter, ShowAll);
    EXPECT_EQ(Shown().size(), 5u);

    Filter("kiel");
    ListPos = ListPosition_T{3, 2};
    ASSERT_TRUE(RunListCommand(CMD_LIST_KIND, Flags));
    EXPECT_EQ(ListKind, NoConnectList);
    EXPECT_EQ(ListPos, (ListPosition_T{1, 1}));
    EXPECT_EQ(Shown(), (Names{"n/a", "Zone Gate"}));
    ASSERT_TRUE(RunListCommand(CMD_LIST_KIND, Flags));
    EXPECT_EQ(Shown(), Names{NOISY}) << "the filter applies again to the normal list";
    EXPECT_FALSE(Flags.FullReload || Flags.DayChanged) << "no command reloads";
}

TEST_F(SessionSearchTest, TheDialogSetsTheSearchAndFiltersTheNormalList) {
    ListKind = NoConnectList;
    Console.Then([this] {
        // Five areas of 76 columns on lines 5 to 21 of a 25-line screen.
        EXPECT_EQ(Console.Text(6, 5, 6), "Search");
        EXPECT_EQ(Console.Text(6, 21, 9), "F1 - Help");
        EXPECT_EQ(Console.Text(6, 6, 17), "String to search:");
        EXPECT_EQ(Console.Text(5, 10, 8), " (X) no ");
        EXPECT_EQ(Console.Text(5, 17, 21), " (X) filter sessions ");
        EXPECT_EQ(Console.Text(5, 20, 22).substr(0, 4), " ( )");
    });
    Console.Keys("crc").Keys(keys::Tab).Keys(keys::Right).Keys(keys::Down).Keys(keys::Tab);
    Console.Keys("Message").Keys(keys::Enter);
    ReloadFlags_T Flags;
    ASSERT_TRUE(RunListCommand(CMD_SEARCH, Flags));
    EXPECT_EQ(ListKind, NormalList);
    EXPECT_EQ(Search, (SearchQuery_T{"CRC", "MESSAGE", LINK_AND_NOT, DISPLAY_FILTER, false}));
    EXPECT_EQ(Shown(), Names{NOISY});
}

TEST_F(SessionSearchTest, EscKeepsTheSearchAndAppliesItAgain) {
    Search = SearchQuery_T{"KIEL", "", LINK_NONE, DISPLAY_FILTER, false};
    ListPos = ListPosition_T{1, 3};
    Console.Keys("other text").Keys(keys::Tab).Keys(keys::Down).Keys(keys::Esc);
    SearchSessions();
    EXPECT_EQ(Search, (SearchQuery_T{"KIEL", "", LINK_NONE, DISPLAY_FILTER, false}));
    EXPECT_EQ(Shown(), Names{NOISY});
    EXPECT_EQ(ListPos, (ListPosition_T{1, 1})) << "a filter starts at the list's top";
}

TEST_F(SessionSearchTest, TheFirstSearchOfAFreshStartOffersNoLinkFilterAndNoCase) {
    RunEnv.German = 1;
    Console.Then([this] {
        EXPECT_EQ(Console.Text(6, 5, 6), "Suchen");
        EXPECT_EQ(Console.Text(6, 21, 10), "F1 - Hilfe");
        EXPECT_EQ(Console.Text(5, 10, 10), " (X) keine");
        EXPECT_EQ(Console.Text(41, 20, 20), " (X) nicht beachten ");
    });
    Console.Keys(keys::F1).Then(
        [this] { EXPECT_EQ(Console.Text(7, 4, 16), "Hilfe zum Suchen") << Console.Row(4); });
    Console.Keys(keys::Esc).Keys(keys::Esc);
    SearchSessions();
    RunEnv.German = 0;
    EXPECT_EQ(Search.Link, LINK_NONE);
    EXPECT_EQ(Search.DisplayMode, DISPLAY_FILTER);
    EXPECT_FALSE(Search.CaseSensitive);
}

} // namespace
} // namespace qv
