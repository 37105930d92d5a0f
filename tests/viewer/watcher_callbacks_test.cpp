// The watchers' duties: semaphores consumed once and acted on by the main
// thread, a semaphore that cannot be deleted reported once, the new-mail mark
// in both modes (never for the program's own reports), and the clock.
#include "viewer/watcher_callbacks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "config/colors.h"
#include "foundation/dates.h"
#include "foundation/keyboard.h"
#include "foundation/scratch_files.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"
#include "tests/viewer/viewer_services_fixture.h"
#include "viewer/shutdown.h"
#include "viewer/watchers.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::ServicesTest;

// A stored message's first 190 bytes: from, to, and the attribute word.
std::string StoredMessage(std::string_view From, std::string_view To, uint16_t Attributes) {
    std::string Bytes(190, '\0');
    Bytes.replace(0, From.size(), From);
    Bytes.replace(36, To.size(), To);
    Bytes[186] = static_cast<char>(Attributes & 0xFF);
    Bytes[187] = static_cast<char>(Attributes >> 8);
    return Bytes + "\x01PID: test\r\nHello\r\n";
}
constexpr uint16_t RECEIVED = 4;
constexpr uint16_t LOCAL = 256;
constexpr uint16_t PRIVATE = 1;

// The watchers as start-up makes them, polled from the key wait of a headless
// screen with a fake clock.
class Watchers : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Console = std::make_unique<test::HeadlessConsole>();
        NameSemaphores();
        InstallWatcherCallbacks();
        SetTerminateAction([this] { ++TerminateActions; });
        CreateWatchers();
    }
    void TearDown() override {
        StopWatchers();
        RemoveTerminateGate();
        SetTerminateAction({});
        Console.reset();
        ServicesTest::TearDown();
    }
    // One pass of the idle loop (no key waits).
    void Idle() { EXPECT_FALSE(Keyboard.KeyPressed()); }

    std::unique_ptr<test::HeadlessConsole> Console;
    int TerminateActions = 0;
};

TEST_F(Watchers, RereadAndReindexSemaphoresRaiseTheirRequestOncePerFileAtTheirInterval) {
    Dir.write("REREAD.QV", "");
    Idle();
    EXPECT_TRUE(RereadRequested);
    EXPECT_FALSE(ReindexRequested);
    EXPECT_FALSE(fs::exists(Dir.file("REREAD.QV")));

    RereadRequested = false;
    Dir.write("REREAD.QV", "");
    Dir.write("REINDEX.QV", "");
    // Both watchers ran on the first pass; the idle loop sleeps until their
    // next look, a second later.
    const int64_t Before = Console->Clock().NowMs();
    Idle();
    EXPECT_GE(Console->Clock().NowMs() - Before, 1000);
    EXPECT_LT(Console->Clock().NowMs() - Before, 1000 + IDLE_BEAT_MS);
    EXPECT_TRUE(RereadRequested);
    EXPECT_TRUE(ReindexRequested);
    EXPECT_FALSE(fs::exists(Dir.file("REINDEX.QV")));
    EXPECT_EQ(TerminateActions, 0);
}

TEST_F(Watchers, PausedListWatchersLeaveTheirSemaphoreButTerminateIsAlwaysWatched) {
    PauseListWatchers();
    Dir.write("REREAD.QV", "");
    Dir.write("TERMINATE.QV", "");
    Console->Clock().Advance(5000);
    Idle(); // the watcher raises the request,
    Idle(); // the gate on the key wait acts on it
    EXPECT_FALSE(RereadRequested);
    EXPECT_TRUE(fs::exists(Dir.file("REREAD.QV")));
    EXPECT_TRUE(TerminateRequested);
    EXPECT_FALSE(fs::exists(Dir.file("TERMINATE.QV")));
    EXPECT_GE(TerminateActions, 1);
}

TEST_F(Watchers, TerminateWhileWaitingForAKeyEndsTheRunWithExitCodeZeroThroughTheExitProcedure) {
    const std::string Extract = Dir.write(OwnScratchName("", "QUORV"), "extract");
    SetTerminateAction({}); // the real action: the end of the run
    Dir.write("TERMINATE.QV", "");
    const int Code = RunToEnd([] {
        Keyboard.WaitKey(); // never returns: no key comes
        return 7;
    });
    EXPECT_EQ(Code, 0);
    EXPECT_FALSE(fs::exists(Dir.file("TERMINATE.QV")));
    EXPECT_FALSE(fs::exists(Extract));
    EXPECT_EQ(CountLog(": Quorvel v1.40a6 terminated"), 1u) << Dir.read("QV.LOG");
}

TEST_F(Watchers, SemaphoreNamesWithoutADirectoryLieInTheProgramDirectory) {
    EXPECT_EQ(SemaphorePath(""), "");
    EXPECT_EQ(SemaphorePath("REREAD.NOW"), Dir.dir() + "REREAD.NOW");
    EXPECT_EQ(SemaphorePath("/var/sema/REREAD.NOW"), "/var/sema/REREAD.NOW");
    EXPECT_EQ(SemaphorePath("sema/REREAD.NOW"), "sema/REREAD.NOW");
    // A name in a SEMA directory named through the environment.
    ::setenv("QV_TEST_SEMA_HOME", "/var/Sema", 1);
    EXPECT_EQ(SemaphorePath("$ENV:QV_TEST_SEMA_HOME$/REREAD.NOW"), "/var/Sema/REREAD.NOW");
    ::unsetenv("QV_TEST_SEMA_HOME");

    CfgStrings.RereadSema = "REREAD.NOW";
    Dir.write("REREAD.NOW", "");
    Console->Clock().Advance(1000);
    Idle();
    EXPECT_TRUE(RereadRequested);
    EXPECT_FALSE(fs::exists(Dir.file("REREAD.NOW")));
}

int DeleteRefused(std::string_view) {
    return EACCES;
}

TEST_F(ServicesTest, ASemaphoreThatCannotBeDeletedIsReportedOnceAndIgnoredUntilItIsGone) {
    const std::string Path = Dir.write("REINDEX.NOW", "");
    SemaphoreWatch_T Watch;
    for (int Pass = 0; Pass < 5; ++Pass)
        EXPECT_FALSE(ConsumeSemaphore(Path, Watch, DeleteRefused));
    EXPECT_TRUE(Watch.Stuck);
    size_t Reports = 0;
    for (const std::string& Line : LogLines())
        if (Line.rfind("! Cannot delete semaphore " + Path, 0) == 0) ++Reports;
    EXPECT_EQ(Reports, 1u);

    // Gone: the next one is a new request again.
    fs::remove(Path);
    EXPECT_FALSE(ConsumeSemaphore(Path, Watch, DeleteRefused));
    EXPECT_FALSE(Watch.Stuck);
    Dir.write("REINDEX.NOW", "");
    EXPECT_TRUE(ConsumeSemaphore(Path, Watch));
    EXPECT_FALSE(fs::exists(Path));
}

TEST_F(ServicesTest, ASemaphoreInADirectoryWeMayNotWriteIsIgnoredAfterOneReport) {
    if (geteuid() == 0) GTEST_SKIP() << "root may delete anything";
    fs::create_directory(Dir.file("locked"));
    const std::string Path = Dir.write("locked/REREAD.NOW", "");
    chmod(Dir.file("locked").c_str(), 0500);
    SemaphoreWatch_T Watch;
    EXPECT_FALSE(ConsumeSemaphore(Path, Watch));
    EXPECT_FALSE(ConsumeSemaphore(Path, Watch));
    EXPECT_TRUE(fs::exists(Path));
    chmod(Dir.file("locked").c_str(), 0700);
    EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(ServicesTest, ALinkAtTheSemaphoreNameIsRemovedAndWhatItPointsToIsLeftAlone) {
    const std::string Target = Dir.write("precious.txt", "keep");
    fs::create_symlink(Target, Dir.file("TERMINATE.NOW"));
    SemaphoreWatch_T Watch;
    EXPECT_TRUE(ConsumeSemaphore(Dir.file("TERMINATE.NOW"), Watch));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(Dir.file("TERMINATE.NOW"))));
    EXPECT_EQ(Dir.read("precious.txt"), "keep");
    // A directory of that name is no semaphore.
    fs::create_directory(Dir.file("TERMINATE.NOW"));
    EXPECT_FALSE(ConsumeSemaphore(Dir.file("TERMINATE.NOW"), Watch));
}

class NewMail : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        fs::create_directory(Dir.file("netmail"));
        CfgStrings.NetmailDir = Dir.dir() + "netmail/";
        CfgStrings.SysopName = "Petra Meier";
        Options.NewMailScanFlags = 1;
    }
    void Mail(std::string_view Name, std::string_view From, std::string_view To,
              uint16_t Attributes) {
        Dir.write("netmail/" + std::string(Name), StoredMessage(From, To, Attributes));
    }
};

TEST_F(NewMail, NameModeCountsUnreceivedMailToTheSysopButNeverOurOwnReports) {
    struct Case {
        const char* What;
        const char* From;
        const char* To;
        uint16_t Attributes;
        bool New;
    };
    const Case Cases[] = {
        {"to the sysop, any case", "Hans Tester", "PETRA MEIER", PRIVATE, true},
        {"already received", "Hans Tester", "Petra Meier", RECEIVED, false},
        {"to someone else", "Hans Tester", "Karl Klein", 0, false},
        {"our own report to the sysop", "Quorvel v1.40a6", "Petra Meier", PRIVATE | LOCAL, false},
        {"another build's report", "Quorvel386 v1.40a6", "Petra Meier", LOCAL, false},
        {"arrived from a system of that name", "Quorvel v1.40a6", "Petra Meier", 0, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        fs::remove_all(Dir.file("netmail"));
        fs::create_directory(Dir.file("netmail"));
        Mail("1.MSG", C.From, C.To, C.Attributes);
        EXPECT_EQ(CheckNewMail(), C.New);
    }
}

TEST_F(NewMail, AMessageStillBeingWrittenIsNotReadAndTheLowerCaseNameCounts) {
    Dir.write("netmail/2.msg", StoredMessage("Hans", "Petra Meier", 0).substr(0, 150));
    EXPECT_FALSE(CheckNewMail());
    Mail("3.msg", "Hans", "Petra Meier", 0);
    EXPECT_TRUE(CheckNewMail());
}

TEST_F(NewMail, TheDefaultNewMailDirectoryMeansTheNetmailDirectory) {
    EXPECT_EQ(CfgStrings.NewmailDir, "/");
    Mail("7.MSG", "Hans", "Petra Meier", 0);
    EXPECT_TRUE(CheckNewMail());
    fs::create_directory(Dir.file("other"));
    CfgStrings.NewmailDir = Dir.dir() + "other/";
    EXPECT_FALSE(CheckNewMail());
}

// NETMAIL and NEWMAIL_NM name their directories as reports read them:
// $ENV:name$ filled in (the sample system names its netmail directory so).
TEST_F(NewMail, DirectoriesNamedThroughTheEnvironmentAreScanned) {
    ::setenv("QV_TEST_MAIL_HOME", Dir.path().c_str(), 1);
    CfgStrings.NetmailDir = "$ENV:QV_TEST_MAIL_HOME$/netmail/";
    Mail("7.MSG", "Hans", "Petra Meier", 0);
    EXPECT_TRUE(CheckNewMail());
    fs::create_directory(Dir.file("other"));
    CfgStrings.NewmailDir = "$env:QV_TEST_MAIL_HOME$/other/";
    EXPECT_FALSE(CheckNewMail());
    Dir.write("other/1.MSG", StoredMessage("Hans", "Petra Meier", 0));
    EXPECT_TRUE(CheckNewMail());
    ::unsetenv("QV_TEST_MAIL_HOME");
}

TEST_F(NewMail, LastReadModeComparesMessageNumbersWithTheLastReadOne) {
    Options.NewMailScanFlags = 0;
    Mail("5.MSG", "Hans", "Karl Klein", 0);
    // Without a lastread file the mark stays as it is.
    NewMailShown = true;
    EXPECT_TRUE(CheckNewMail());
    NewMailShown = false;
    EXPECT_FALSE(CheckNewMail());

    Dir.write("netmail/LastRead", std::string("\x05\x00", 2));
    EXPECT_FALSE(CheckNewMail());
    Mail("x12.MSG", "Hans", "Karl Klein", 0); // no leading number: skipped
    EXPECT_FALSE(CheckNewMail());
    Mail("6.MSG", "Quorvel v1.40a6", "Karl Klein", LOCAL); // our own report
    EXPECT_FALSE(CheckNewMail());
    Dir.write("netmail/lastread", std::string("\x04\x01", 2)); // 260, low byte first
    fs::remove(Dir.file("netmail/LastRead"));
    Mail("261.msg", "Hans", "Karl Klein", 0);
    EXPECT_TRUE(CheckNewMail());
}

class NewMailMark : public NewMail {
  protected:
    void SetUp() override {
        NewMail::SetUp();
        Console = std::make_unique<test::HeadlessConsole>();
    }
    void TearDown() override {
        Console.reset();
        NewMail::TearDown();
    }
    std::unique_ptr<test::HeadlessConsole> Console;
};

TEST_F(NewMailMark, TheMarkAppearsOnTheStateWindowBorderAndGoesAgain) {
    console::WriteAt(60, 3, std::string(20, '\xCD'), Colors.StateWindow);
    Mail("1.MSG", "Hans", "Petra Meier", 0);
    EXPECT_TRUE(CheckNewMail());
    EXPECT_EQ(Console->Text(66, 3, 10), "\xCDNew Mail\xCD");
    EXPECT_EQ(Console->Attr(67, 3), Colors.StateItem);
    EXPECT_TRUE(NewMailShown);

    fs::remove(Dir.file("netmail/1.MSG"));
    EXPECT_FALSE(CheckNewMail());
    EXPECT_EQ(Console->Text(66, 3, 9), std::string(9, '\xCD'));
    EXPECT_EQ(Console->Attr(66, 3), Colors.StateWindow);

    RunEnv.German = 1;
    Mail("2.MSG", "Hans", "Petra Meier", 0);
    EXPECT_TRUE(CheckNewMail());
    EXPECT_EQ(Console->Text(66, 3, 9), "Neue Mail");
}

TEST_F(NewMailMark, TheClockWritesOnlyTheDigitsThatChanged) {
    {
        ScopedClockOverride Now({17, 12, 2026}, {9, 5, 7, 0});
        OnClockTimer();
    }
    EXPECT_EQ(Console->Text(72, 1, 8), "09 05 07");
    EXPECT_EQ(Console->Attr(72, 1), Colors.DesktopTime);
    console::WriteAt(72, 1, "xx:yy", 7);
    {
        ScopedClockOverride Now({17, 12, 2026}, {9, 5, 8, 0});
        OnClockTimer();
    }
    EXPECT_EQ(Console->Text(72, 1, 8), "xx:yy 08");

    RunEnv.WorkMode = ModeAuto;
    ScopedClockOverride Later({17, 12, 2026}, {10, 6, 9, 0});
    OnClockTimer();
    EXPECT_EQ(Console->Text(72, 1, 8), "xx:yy 08");
}

} // namespace
} // namespace qv
