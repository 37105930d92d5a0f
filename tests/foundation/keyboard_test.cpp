#include "foundation/keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/timer.h"
#include "platform/console.h"
#include "tests/support/headless_console.h"

namespace qv {
namespace {

using test::HeadlessConsole;

struct KeyCase {
    std::string bytes;
    KeyCode_T code;
    int16_t charCode;
    char flag; // 'S'hift, 'A'lt, 'C'trl, 'G' AltGr, '-' none
};

// Every key code, and the characters the edge cases name, from the bytes a
// terminal sends for them.
const KeyCase keyCases[] = {
    {"\x1b", KEY_ESC, -1, '-'},
    {"\x1bOP", KEY_F1, -1, '-'},
    {"\x1bOQ", KEY_F2, -1, '-'},
    {"\x1bOR", KEY_F3, -1, '-'},
    {"\x1bOS", KEY_F4, -1, '-'},
    {"\x1b[15~", KEY_F5, -1, '-'},
    {"\x1b[17~", KEY_F6, -1, '-'},
    {"\x1b[18~", KEY_F7, -1, '-'},
    {"\x1b[19~", KEY_F8, -1, '-'},
    {"\x1b[20~", KEY_F9, -1, '-'},
    {"\x1b[21~", KEY_F10, -1, '-'},
    {"\x1b[1;2P", KEY_SHIFT_F1, -1, 'S'},
    {"\x1b[1;2Q", KEY_SHIFT_F2, -1, 'S'},
    {"\x1b[1;2R", KEY_SHIFT_F3, -1, 'S'},
    {"\x1b[1;2S", KEY_SHIFT_F4, -1, 'S'},
    {"\x1b[15;2~", KEY_SHIFT_F5, -1, 'S'},
    {"\x1b[17;2~", KEY_SHIFT_F6, -1, 'S'},
    {"\x1b[18;2~", KEY_SHIFT_F7, -1, 'S'},
    {"\x1b[19;2~", KEY_SHIFT_F8, -1, 'S'},
    {"\x1b[20;2~", KEY_SHIFT_F9, -1, 'S'},
    {"\x1b[21;2~", KEY_SHIFT_F10, -1, 'S'},
    {"\x1b[1;3P", KEY_ALT_F1, -1, 'A'},
    {"\x1b[1;3Q", KEY_ALT_F2, -1, 'A'},
    {"\x1b\x1bOR", KEY_ALT_F3, -1, 'A'},
    {"\x1b[1;3S", KEY_ALT_F4, -1, 'A'},
    {"\x1b[15;3~", KEY_ALT_F5, -1, 'A'},
    {"\x1b\x1b[17~", KEY_ALT_F6, -1, 'A'},
    {"\x1b[18;3~", KEY_ALT_F7, -1, 'A'},
    {"\x1b[19;3~", KEY_ALT_F8, -1, 'A'},
    {"\x1b[20;3~", KEY_ALT_F9, -1, 'A'},
    {"\x1b[21;3~", KEY_ALT_F10, -1, 'A'},
    {"\x1b[1;5P", KEY_CTRL_F1, -1, 'C'},
    {"\x1b[1;5Q", KEY_CTRL_F2, -1, 'C'},
    {"\x1b[1;5R", KEY_CTRL_F3, -1, 'C'},
    {"\x1b[1;5S", KEY_CTRL_F4, -1, 'C'},
    {"\x1b[15;5~", KEY_CTRL_F5, -1, 'C'},
    {"\x1b[17;5~", KEY_CTRL_F6, -1, 'C'},
    {"\x1b[18;5~", KEY_CTRL_F7, -1, 'C'},
    {"\x1b[19;5~", KEY_CTRL_F8, -1, 'C'},
    {"\x1b[20;5~", KEY_CTRL_F9, -1, 'C'},
    {"\x1b[21;5~", KEY_CTRL_F10, -1, 'C'},
    {"\x7f", KEY_BACK, -1, '-'},
    {"\x08", KEY_BACK, -1, '-'}, // Ctrl+H
    {"\x1b\x7f", KEY_CTRL_BACK, -1, 'C'},
    {"\r", KEY_RETURN, -1, '-'},      // Enter and Ctrl+M
    {"\n", KEY_CTRL_RETURN, -1, 'C'}, // Ctrl+J
    {"\x1b[13;5u", KEY_CTRL_RETURN, -1, 'C'},
    {"\x1b\r", KEY_ALTGR_RETURN, -1, 'G'},
    {"\t", KEY_TAB, -1, '-'}, // Tab and Ctrl+I
    {"\x1b[Z", KEY_SHIFT_TAB, -1, 'S'},
    {"\x1b[2~", KEY_INS, -1, '-'},
    {"\x1b[3~", KEY_DEL, -1, '-'},
    {"\x1b[H", KEY_HOME, -1, '-'},
    {"\x1b[1;5H", KEY_CTRL_HOME, -1, 'C'},
    {"\x1b[F", KEY_END, -1, '-'},
    {"\x1b[1;5F", KEY_CTRL_END, -1, 'C'},
    {"\x1b[5~", KEY_PAGEUP, -1, '-'},
    {"\x1b[5;5~", KEY_CTRL_PAGEUP, -1, 'C'},
    {"\x1b[6~", KEY_PAGEDOWN, -1, '-'},
    {"\x1b[6;5~", KEY_CTRL_PAGEDOWN, -1, 'C'},
    {"\x1b[D", KEY_LEFT, -1, '-'},
    {"\x1b[1;5D", KEY_CTRL_LEFT, -1, 'C'},
    {"\x1b[C", KEY_RIGHT, -1, '-'},
    {"\x1b[1;5C", KEY_CTRL_RIGHT, -1, 'C'},
    {"\x1b[A", KEY_UP, -1, '-'},
    {"\x1b[B", KEY_DOWN, -1, '-'},
    {"\x1bq", KEY_ALTQ, -1, 'A'},
    {"\x1bw", KEY_ALTW, -1, 'A'},
    {"\x1b"
     "e",
     KEY_ALTE, -1, 'A'},
    {"\x1br", KEY_ALTR, -1, 'A'},
    {"\x1bt", KEY_ALTT, -1, 'A'},
    {"\x1bz", KEY_ALTZ, -1, 'A'},
    {"\x1bu", KEY_ALTU, -1, 'A'},
    {"\x1bi", KEY_ALTI, -1, 'A'},
    {"\x1bo", KEY_ALTO, -1, 'A'},
    {"\x1bp", KEY_ALTP, -1, 'A'},
    {"\x1b"
     "a",
     KEY_ALTA, -1, 'A'},
    {"\x1bs", KEY_ALTS, -1, 'A'},
    {"\x1b"
     "d",
     KEY_ALTD, -1, 'A'},
    {"\x1b"
     "f",
     KEY_ALTF, -1, 'A'},
    {"\x1bg", KEY_ALTG, -1, 'A'},
    {"\x1bh", KEY_ALTH, -1, 'A'},
    {"\x1bj", KEY_ALTJ, -1, 'A'},
    {"\x1bk", KEY_ALTK, -1, 'A'},
    {"\x1bl", KEY_ALTL, -1, 'A'},
    {"\x1by", KEY_ALTY, -1, 'A'},
    {"\x1bx", KEY_ALTX, -1, 'A'},
    {"\x1bX", KEY_ALTX, -1, 'A'},
    {"\x1b"
     "c",
     KEY_ALTC, -1, 'A'},
    {"\x1bv", KEY_ALTV, -1, 'A'},
    {"\x1b"
     "b",
     KEY_ALTB, -1, 'A'},
    {"\x1bn", KEY_ALTN, -1, 'A'},
    {"\x1bm", KEY_ALTM, -1, 'A'},
    {"\x11", KEY_CTRLQ, -1, 'C'},
    {"\x17", KEY_CTRLW, -1, 'C'},
    {"\x05", KEY_CTRLE, -1, 'C'},
    {"\x12", KEY_CTRLR, -1, 'C'},
    {"\x14", KEY_CTRLT, -1, 'C'},
    {"\x1a", KEY_CTRLZ, -1, 'C'},
    {"\x15", KEY_CTRLU, -1, 'C'},
    {"\x0f", KEY_CTRLO, -1, 'C'},
    {"\x10", KEY_CTRLP, -1, 'C'},
    {"\x01", KEY_CTRLA, -1, 'C'},
    {"\x13", KEY_CTRLS, -1, 'C'},
    {"\x04", KEY_CTRLD, -1, 'C'},
    {"\x06", KEY_CTRLF, -1, 'C'},
    {"\x07", KEY_CTRLG, -1, 'C'},
    {"\x0b", KEY_CTRLK, -1, 'C'},
    {"\x0c", KEY_CTRLL, -1, 'C'},
    {"\x19", KEY_CTRLY, -1, 'C'},
    {"\x18", KEY_CTRLX, -1, 'C'},
    {"\x03", KEY_CTRLC, -1, 'C'},
    {"\x16", KEY_CTRLV, -1, 'C'},
    {"\x02", KEY_CTRLB, -1, 'C'},
    {"\x0e", KEY_CTRLN, -1, 'C'},
    {"\x1b"
     "1",
     KEY_ALT1, -1, 'A'},
    {"\x1b"
     "2",
     KEY_ALT2, -1, 'A'},
    {"\x1b"
     "3",
     KEY_ALT3, -1, 'A'},
    {"\x1b"
     "4",
     KEY_ALT4, -1, 'A'},
    {"\x1b"
     "5",
     KEY_ALT5, -1, 'A'},
    {"\x1b"
     "6",
     KEY_ALT6, -1, 'A'},
    {"\x1b"
     "7",
     KEY_ALT7, -1, 'A'},
    {"\x1b"
     "8",
     KEY_ALT8, -1, 'A'},
    {"\x1b"
     "9",
     KEY_ALT9, -1, 'A'},
    {"\x1b"
     "0",
     KEY_ALT0, -1, 'A'},
    // characters: which modifier types them on the German keyboard
    {"a", NO_VC, 'a', '-'},
    {"A", NO_VC, 'A', 'S'},
    {" ", NO_VC, ' ', '-'},
    {"@", NO_VC, '@', 'G'},
    {"/", NO_VC, '/', 'S'},
    {"\xc3\xa4", NO_VC, 132, '-'},
    {"\xc3\x84", NO_VC, 142, 'S'},
    {"\xc3\x9f", NO_VC, 225, '-'},
    {"\xc2\xb5", NO_VC, 230, 'G'},
    {"\xc3\xa9", NO_VC, 130, '-'}, // a character no keyboard row names
    // extended keys the program has no code for
    {"\x1b[23~", NO_VC, -1, '-'},
    {"\x1b[1;5A", NO_VC, -1, '-'},
};

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTranslation, TerminalBytesGiveKeyCodeCharacterAndModifier) {
    const KeyCase& c = GetParam();
    HeadlessConsole con;
    // The key before leaves nothing behind: an unknown key is no repeat of it.
    con.Keys("\r").Keys(c.bytes);
    Keyboard.ReadKey();
    Keyboard.ReadKey();
    EXPECT_EQ(Keyboard.GetKeyCode(), c.code);
    EXPECT_EQ(Keyboard.CharCode, c.charCode);
    EXPECT_EQ(Keyboard.IsChar(), c.charCode != -1);
    EXPECT_EQ(Keyboard.Shift, c.flag == 'S');
    EXPECT_EQ(Keyboard.Alt, c.flag == 'A');
    EXPECT_EQ(Keyboard.Ctrl, c.flag == 'C');
    EXPECT_EQ(Keyboard.AltGr, c.flag == 'G');
}

INSTANTIATE_TEST_SUITE_P(AllKeys, KeyTranslation, ::testing::ValuesIn(keyCases));

TEST(KeyTranslation, TableReachesEveryKeyCode) {
    std::set<int> seen;
    for (const auto& c : keyCases)
        seen.insert(c.code);
    EXPECT_EQ(seen.size(), static_cast<size_t>(KEY_CODE_COUNT));
}

TEST(Keyboard, IdlePassClearsTheLastKey) {
    HeadlessConsole con;
    con.Keys("x").Pause();
    Keyboard.WaitKey();
    Keyboard.ReadKey();
    EXPECT_EQ(Keyboard.CharCode, 'x');
    EXPECT_FALSE(Keyboard.KeyPressed());
    EXPECT_EQ(Keyboard.CharCode, -1);
    EXPECT_EQ(Keyboard.GetKeyCode(), NO_VC);
}

TEST(Keyboard, FunctionKeyHasNoCharacter) {
    HeadlessConsole con;
    con.Keys("\x1bOP");
    Keyboard.ReadKey();
    EXPECT_EQ(Keyboard.GetChar(), 255);
    EXPECT_EQ(Keyboard.GetCharByte(), 255);
    EXPECT_EQ(Keyboard.ScanCode, 0x3B);
}

TEST(Keyboard, ExtendedKeyArrivesAsZeroThenScanCode) {
    HeadlessConsole con;
    con.Keys("\x1b[A");
    EXPECT_EQ(console::ReadKey(), 0);
    EXPECT_EQ(console::ReadKey(), 0x48);
}

TEST(Keyboard, SetKeyKeepsCharacterOnMinusTwo) {
    Keyboard_T k;
    k.CharCode = 'q';
    k.SetKey(KEY_F1, -2, false, true, false, false);
    EXPECT_EQ(k.CharCode, 'q');
    EXPECT_EQ(k.GetKeyCode(), KEY_F1);
    EXPECT_TRUE(k.Alt);
    k.SetKey(KEY_F2, -1, false, false, false, false);
    EXPECT_FALSE(k.IsChar());
}

class CountingTimer : public Thread_T {
  public:
    void Poll() override { ++polls; }
    int polls = 0;
};

TEST(Keyboard, EleventhTimerIsDroppedAndTheFirstTenArePolledInOrder) {
    HeadlessConsole con;
    std::vector<std::unique_ptr<CountingTimer>> timers;
    for (int i = 0; i < 11; ++i) {
        timers.push_back(std::make_unique<CountingTimer>());
        Keyboard.AddTimer(timers.back().get());
    }
    EXPECT_EQ(Keyboard.TimerCount, 10);
    Keyboard.PollTimers();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(timers[i]->polls, 1) << i;
    EXPECT_EQ(timers[10]->polls, 0);
}

TEST(Keyboard, DestroyedTimerIsNoLongerPolled) {
    HeadlessConsole con;
    CountingTimer kept;
    {
        CountingTimer gone;
        Keyboard.AddTimer(&gone);
        Keyboard.AddTimer(&kept);
    }
    EXPECT_EQ(Keyboard.TimerCount, 1);
    Keyboard.PollTimers();
    EXPECT_EQ(kept.polls, 1);
}

// The idle loop sleeps until the earliest timer is due, rounded up to the
// beat, so duties due close together share one wake-up; with none due at
// any time it sleeps until a key comes.
TEST(Keyboard, IdleWaitLastsUntilTheNextTimerIsDueOnTheBeat) {
    HeadlessConsole con;
    const int64_t Beat = con.Clock().NowMs(); // the fake clock starts on a beat
    con.Clock().Advance(100);
    const int64_t Now = con.Clock().NowMs();
    PeriodicThread_T Semaphore, Clock;
    IdleTimer_T Saver;
    CountingTimer Gate; // polled on every pass, never due by time
    Keyboard.AddTimer(&Gate);
    EXPECT_EQ(Keyboard.IdleWaitMs(), -1) << "nothing is ever due";

    Keyboard.AddTimer(&Semaphore);
    Semaphore.SetInterval(1);
    EXPECT_EQ(Keyboard.IdleWaitMs(), -1) << "a stopped timer";
    Semaphore.Start();
    EXPECT_EQ(Keyboard.IdleWaitMs(), 0) << "a started timer looks at once";
    Semaphore.Ran = true;
    Semaphore.LastRun = Now - 300; // due 700 ms from now, on the beat after
    EXPECT_EQ(Keyboard.IdleWaitMs(), Beat + 1000 - Now);
    Semaphore.Pause();
    EXPECT_EQ(Keyboard.IdleWaitMs(), -1) << "a paused timer";
    Semaphore.Resume();

    // The clock of the main window runs on every pass: the next beat.
    Keyboard.AddTimer(&Clock);
    Clock.SetInterval(0);
    Clock.Start();
    Clock.Ran = true;
    Clock.LastRun = Now;
    EXPECT_EQ(Keyboard.IdleWaitMs(), Beat + 500 - Now);

    // The screen saver is due its interval after the last key.
    Keyboard.RemoveTimer(&Clock);
    Keyboard.RemoveTimer(&Semaphore);
    Keyboard.AddTimer(&Saver);
    Saver.SetInterval(60);
    Saver.Start();
    Keyboard.LastKeyMs = Now - 59'950; // due in 50 ms
    EXPECT_EQ(Keyboard.IdleWaitMs(), Beat + 500 - Now);
    Saver.Busy = true;
    EXPECT_EQ(Keyboard.IdleWaitMs(), -1) << "the saver runs its own wait";
}

TEST(Keyboard, IdleLoopSleepsUntilTheNextTimerAndPollsTimersBetweenWaits) {
    HeadlessConsole con;
    CountingTimer Gate;
    PeriodicThread_T Semaphore;
    int Looks = 0;
    Semaphore.SetCallback([&] { ++Looks; });
    Semaphore.SetInterval(1);
    Semaphore.Start();
    Keyboard.AddTimer(&Gate);
    Keyboard.AddTimer(&Semaphore);
    const int64_t Start = con.Clock().NowMs();
    // Nothing typed for three waits, then a key.
    con.Pause(3).Keys("k");
    Keyboard.WaitKey();
    // A pass without sleeping (the new timer looks at once), three sleeps of
    // a second each, and the pass in which the key came: each pass polled the
    // timers once, and each sleep ended when the timer was due.
    EXPECT_EQ(Gate.polls, 5);
    EXPECT_EQ(Looks, 4);
    EXPECT_EQ(con.Clock().NowMs() - Start, 3 * 1000);
    Keyboard.ReadKey();
    EXPECT_EQ(Keyboard.CharCode, 'k');
}

TEST(Keyboard, KeySeenRefreshesLastKeyTime) {
    HeadlessConsole con;
    const int64_t before = Keyboard.GetLastKeyMs();
    con.Clock().Advance(5000);
    con.Keys("z");
    Keyboard.WaitKey();
    EXPECT_EQ(Keyboard.GetLastKeyMs(), before + 5000);
}

TEST(Keyboard, FlushDropsWaitingKeysWithoutPollingTimersOrTouchingLastKeyTime) {
    HeadlessConsole con;
    CountingTimer t;
    Keyboard.AddTimer(&t);
    const int64_t last = Keyboard.GetLastKeyMs();
    const PackedDateTime_T lastPacked = Keyboard.GetLastKeyTime();
    con.Keys("abc\x1b[A");
    ASSERT_TRUE(console::WaitInput(50)); // typed ahead: waiting when the flush comes
    con.Clock().Advance(1000);
    Keyboard.Flush();
    EXPECT_EQ(t.polls, 0);
    EXPECT_EQ(Keyboard.GetLastKeyMs(), last);
    EXPECT_EQ(Keyboard.GetLastKeyTime(), lastPacked);
    EXPECT_EQ(Keyboard.CharCode, -1);
    con.Keys("q");
    Keyboard.ReadKey();
    EXPECT_EQ(Keyboard.CharCode, 'q'); // nothing of the flushed keys is left
}

} // namespace
} // namespace qv
