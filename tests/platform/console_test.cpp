#include "platform/console.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/headless/headless_terminal.h"

namespace qv {
namespace {

// A locale for this thread only (the global one stays as it is), put back
// when it goes out of scope.
class ThreadLocale {
  public:
    explicit ThreadLocale(const char* Name) : own_(::newlocale(LC_CTYPE_MASK, Name, nullptr)) {
        if (own_) previous_ = ::uselocale(own_);
    }
    ~ThreadLocale() {
        if (!own_) return;
        ::uselocale(previous_);
        ::freelocale(own_);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool Ok() const { return own_ != nullptr; }

  private:
    locale_t own_;
    locale_t previous_ = nullptr;
};

struct Console : ::testing::Test {
    platform::FakeClock clock;
    platform::ScopedClock scoped{clock};
    platform::HeadlessTerminal* term = nullptr;
    void SetUp() override { term = &console::OpenHeadless(25, 80); }
    void TearDown() override { console::Close(); }
    std::string text(int x, int y, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(console::Cells().At(x + i, y).Char);
        return s;
    }
    uint8_t attr(int x, int y) { return console::Cells().At(x, y).Attr; }
};

TEST_F(Console, WriteIsClippedAtTheWindowsRightEdge) {
    console::Window(11, 3, 20, 6);
    console::GotoXY(8, 2);
    console::TextAttr = 0x1E;
    console::Write("abcdef");
    EXPECT_EQ(text(18, 4, 4), "abc ");
    EXPECT_EQ(attr(18, 4), 0x1E);
    EXPECT_EQ(console::WhereX(), 14);
    console::Write("more"); // entirely beyond the edge: nothing
    EXPECT_EQ(text(21, 4, 4), "    ");
    EXPECT_EQ(text(11, 5, 10), std::string(10, ' ')); // no wrap to the next row
}

TEST_F(Console, GotoOutsideTheWindowIsIgnored) {
    console::Window(11, 3, 20, 6);
    console::GotoXY(2, 2);
    console::GotoXY(11, 1);
    console::GotoXY(1, 5);
    console::GotoXY(0, 1);
    EXPECT_EQ(console::WhereX(), 2);
    EXPECT_EQ(console::WhereY(), 2);
    console::GotoScreenXY(20, 6);
    EXPECT_EQ(console::WhereX(), 10);
    EXPECT_EQ(console::WhereY(), 4);
}

TEST_F(Console, InvalidWindowIsIgnored) {
    console::Window(10, 5, 20, 8);
    console::Window(30, 5, 20, 8);
    console::Window(1, 1, 81, 25);
    console::Window(1, 1, 80, 26);
    const auto w = console::CurrentWindow();
    EXPECT_EQ(w.X1, 10);
    EXPECT_EQ(w.Y2, 8);
}

TEST_F(Console, WriteLnScrollsOnlyTheWindowAtItsLastRow) {
    console::WriteAt(1, 1, "outside", 7);
    console::Window(1, 2, 80, 4);
    console::WriteLn("one");
    console::WriteLn("two");
    console::WriteLn("three");
    EXPECT_EQ(console::WhereY(), 3);
    // The line end after "three" left the last row: the window moved up.
    EXPECT_EQ(text(1, 2, 5), "two  ");
    EXPECT_EQ(text(1, 3, 5), "three");
    EXPECT_EQ(text(1, 4, 5), "     ");
    console::WriteLn("four");
    EXPECT_EQ(text(1, 1, 7), "outside");
    EXPECT_EQ(text(1, 2, 5), "three");
    EXPECT_EQ(text(1, 3, 5), "four ");
    EXPECT_EQ(text(1, 4, 5), "     ");
    EXPECT_EQ(console::WhereY(), 3);
    EXPECT_EQ(console::WhereX(), 1);
}

TEST_F(Console, ClearingAndLineOperationsStayInTheWindow) {
    for (int y = 1; y <= 6; ++y)
        console::WriteAt(1, y, std::string(30, static_cast<char>('0' + y)), 7);
    console::Window(5, 2, 14, 5);
    console::TextAttr = 0x20;
    console::GotoXY(3, 2);
    console::ClrEol();
    EXPECT_EQ(text(1, 3, 20), "333333" + std::string(8, ' ') + "333333");
    EXPECT_EQ(attr(10, 3), 0x20);
    console::GotoXY(1, 1);
    console::InsLine();
    EXPECT_EQ(text(5, 2, 10), std::string(10, ' '));
    EXPECT_EQ(text(5, 3, 10), "2222222222");
    EXPECT_EQ(text(1, 2, 4), "2222");        // left of the window
    EXPECT_EQ(text(5, 6, 10), "6666666666"); // below the window
    console::DelLine();
    EXPECT_EQ(text(5, 2, 10), "2222222222");
    EXPECT_EQ(text(5, 5, 10), std::string(10, ' '));
    console::ClrScr();
    for (int y = 2; y <= 5; ++y)
        EXPECT_EQ(text(5, y, 10), std::string(10, ' ')) << y;
    EXPECT_EQ(text(15, 3, 5), "33333");
    EXPECT_EQ(console::WhereX(), 1);
}

TEST_F(Console, TextColorAndBackground) {
    console::TextAttr = 0x07;
    console::TextColor(20);
    EXPECT_EQ(console::TextAttr, 0x84); // foreground 4 with the blink bit
    console::TextBackground(9);
    EXPECT_EQ(console::TextAttr, 0x94);
    console::TextColor(14);
    EXPECT_EQ(console::TextAttr, 0x1E);
}

TEST_F(Console, ControlBytesAreCellsNotCommands) {
    const std::string raw("\x00\x07\x08\x09\x0a\x0d\x1b[2J\x7f", 11);
    console::GotoXY(1, 1);
    console::Write(raw);
    EXPECT_EQ(text(1, 1, 11), raw);
    EXPECT_EQ(console::WhereX(), 12);
    EXPECT_EQ(console::WhereY(), 1);
    // Every byte a terminal would take as a command shows as a picture character.
    for (int b = 0; b < 32; ++b)
        EXPECT_GE(platform::Cp437ToUnicode(static_cast<uint8_t>(b)), 0x20u) << b;
    EXPECT_EQ(platform::Cp437ToUnicode(127), 0x2302u);
    EXPECT_EQ(platform::Cp437ToUnicode(0x01), 0x263Au);
    EXPECT_EQ(platform::Cp437ToUtf8("\x1b"), "\xe2\x86\x90");
}

TEST_F(Console, PresentSendsOnlyChangedCells) {
    term->SetSize(50, 80);
    console::WaitInput(0); // notices the new size
    console::SetScreenRows(50);
    for (int y = 1; y <= 50; ++y)
        console::WriteAt(1, y, std::string(80, 'x'), 0x17);
    console::Refresh();
    const uint64_t full = term->CellsSent();
    EXPECT_GE(full, 80u * 50u);
    // The same screen again: nothing to send.
    for (int y = 1; y <= 50; ++y)
        console::WriteAt(1, y, std::string(80, 'x'), 0x17);
    console::Refresh();
    EXPECT_EQ(term->CellsSent(), full);
    console::WriteAt(10, 20, "abc", 0x17);
    console::WriteAt(10, 21, "x", 0x4F); // the attribute alone changed
    console::Refresh();
    EXPECT_EQ(term->CellsSent(), full + 4);
    EXPECT_EQ(term->Text(10, 20, 3), "abc");
    EXPECT_EQ(term->AttrAt(10, 21), 0x4F);
}

TEST_F(Console, LongWorkWithoutKeyWaitsStillShowsTheScreen) {
    const uint64_t before = term->Presents();
    console::WriteAt(1, 1, "a", 7);
    clock.Advance(10);
    console::WriteAt(1, 1, "b", 7);
    EXPECT_LE(term->Presents(), before + 1);
    clock.Advance(40);
    console::WriteAt(1, 1, "c", 7);
    EXPECT_EQ(term->CharAt(1, 1), 'c');
}

TEST_F(Console, ResizeIsReportedOnce) {
    term->PushStep([&] { term->SetSize(30, 100); });
    term->PushPause(1);
    console::WaitInput(50);
    EXPECT_TRUE(console::TakeResize());
    EXPECT_FALSE(console::TakeResize());
    EXPECT_EQ(console::TerminalRows(), 30);
    EXPECT_EQ(console::ScreenRows(), 25); // the screen object decides about its rows
}

TEST_F(Console, SuspendAndResumeRedrawEverything) {
    console::WriteAt(1, 1, "keep", 7);
    console::Refresh();
    console::Suspend();
    EXPECT_TRUE(term->Suspended());
    const uint64_t sent = term->CellsSent();
    console::Resume();
    EXPECT_FALSE(term->Suspended());
    EXPECT_EQ(term->CellsSent(), sent + 80u * 25u);
    EXPECT_EQ(term->Text(1, 1, 4), "keep");
}

TEST_F(Console, LoneEscWaitsItsDelayThenIsAKey) {
    term->PushBytes("\x1b");
    EXPECT_TRUE(console::WaitInput(50));
    EXPECT_EQ(console::ReadKey(), 27);
    term->PushBytes("\x1b[B");
    EXPECT_EQ(console::ReadKey(), 0);
    EXPECT_EQ(console::ReadKey(), 0x50);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* Name, const char* Value) : name_(Name) {
        if (const char* old = std::getenv(Name)) {
            had_ = true;
            old_ = old;
        }
        ::setenv(Name, Value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// TERM describes the real terminal: a headless one decodes the same on every
// machine.
TEST_F(Console, HeadlessKeysDoNotDependOnTheEnvironment) {
    ScopedEnv linuxConsole("TERM", "linux");
    auto& t = console::OpenHeadless(25, 80);
    t.PushBytes("\x1b[23~");
    EXPECT_EQ(console::ReadKey(), 0);
    EXPECT_EQ(console::ReadKey(), 0x85); // F11, not the Linux console's Shift+F1
}

TEST(ConsoleBatch, WritesAreConsoleLinesWithoutTerminal) {
    ASSERT_FALSE(console::IsOpen());
    ThreadLocale utf8("C.UTF-8");
    if (!utf8.Ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    ::testing::internal::CaptureStdout();
    console::GotoXY(5, 5); // nothing to position
    console::ClrScr();     // nothing to clear
    console::Write("Gr\x94\xe1"
                   "e: ");
    console::WriteLn("tab\there, bell\x07, esc\x1b[2J");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Gr\xc3\xb6\xc3\x9f"
                   "e: tab here, bell?, esc?[2J\n");
}

TEST(ConsoleBatch, KeysComeFromStandardInputAndNeverHang) {
    ASSERT_FALSE(console::IsOpen());
    const int saved = ::dup(0); // -1 when the test runs without standard input
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "y\n", 2), 2);
    ::close(fds[1]);
    if (fds[0] != 0) { // with standard input closed the pipe is 0 already
        ::dup2(fds[0], 0);
        ::close(fds[0]);
    }
    EXPECT_TRUE(console::KeyPressed());
    EXPECT_EQ(console::ReadKey(), 'y');
    EXPECT_EQ(console::ReadKey(), 13);   // the line end
    EXPECT_TRUE(console::WaitInput(50)); // end of input: a key at once
    EXPECT_EQ(console::ReadKey(), 13);
    if (saved >= 0) {
        ::dup2(saved, 0);
        ::close(saved);
    } else {
        ::close(0);
    }
}

// The first console line adopts the user's locale for the whole process; a
// test in a locale of its own must not depend on whether that happened yet.
TEST(Cp437, ConsoleTextInAnAsciiLocaleReplacesWhatItCannotShow) {
    for (int pass = 0; pass < 2; ++pass) { // before and after the first adoption
        ThreadLocale ascii("C");
        ASSERT_TRUE(ascii.Ok());
        EXPECT_EQ(platform::Cp437ToConsole("a\x84z\x01\t\x7f"), "a?z? ?") << pass;
    }
}

TEST(Cp437, ConsoleTextInAUtf8LocaleShowsTheGlyphs) {
    ThreadLocale utf8("C.UTF-8");
    if (!utf8.Ok()) GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(platform::Cp437ToConsole("\x84\xc9\xcd\x1b"), "\xc3\xa4\xe2\x95\x94\xe2\x95\x90?");
}

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
    for (int b = 1; b < 256; ++b) {
        const char32_t u = platform::Cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_EQ(platform::UnicodeToCp437(u), b) << b;
    }
}

} // namespace
} // namespace qv
