#pragma once
// All key input of the viewer: one keyboard object reads a key from the
// console, turns it into a key code of its own plus the character, and is the
// program's idle loop: while a key is awaited it sleeps until input arrives
// or the next registered timer object is due (on the idle beat of
// foundation/timer.h, so at most twice a second), and polls the timers
// between waits.
#include <array>
#include <cstdint>

#include "foundation/date.h"

namespace qv {

class Thread_T;

// German keyboard row order for the Alt and Ctrl letters.
enum KeyCode_T : uint8_t {
    NO_VC = 0, // a plain character, or nothing
    KEY_ESC,
    KEY_F1,
    KEY_F2,
    KEY_F3,
    KEY_F4,
    KEY_F5,
    KEY_F6,
    KEY_F7,
    KEY_F8,
    KEY_F9,
    KEY_F10,
    KEY_SHIFT_F1,
    KEY_SHIFT_F2,
    KEY_SHIFT_F3,
    KEY_SHIFT_F4,
    KEY_SHIFT_F5,
    KEY_SHIFT_F6,
    KEY_SHIFT_F7,
    KEY_SHIFT_F8,
    KEY_SHIFT_F9,
    KEY_SHIFT_F10,
    KEY_ALT_F1,
    KEY_ALT_F2,
    KEY_ALT_F3,
    KEY_ALT_F4,
    KEY_ALT_F5,
    KEY_ALT_F6,
    KEY_ALT_F7,
    KEY_ALT_F8,
    KEY_ALT_F9,
    KEY_ALT_F10,
    KEY_CTRL_F1,
    KEY_CTRL_F2,
    KEY_CTRL_F3,
    KEY_CTRL_F4,
    KEY_CTRL_F5,
    KEY_CTRL_F6,
    KEY_CTRL_F7,
    KEY_CTRL_F8,
    KEY_CTRL_F9,
    KEY_CTRL_F10,
    KEY_BACK,
    KEY_CTRL_BACK,
    KEY_RETURN,
    KEY_CTRL_RETURN,
    KEY_ALTGR_RETURN,
    KEY_TAB,
    KEY_SHIFT_TAB,
    KEY_INS,
    KEY_DEL,
    KEY_HOME,
    KEY_CTRL_HOME,
    KEY_END,
    KEY_CTRL_END,
    KEY_PAGEUP,
    KEY_CTRL_PAGEUP,
    KEY_PAGEDOWN,
    KEY_CTRL_PAGEDOWN,
    KEY_LEFT,
    KEY_CTRL_LEFT,
    KEY_RIGHT,
    KEY_CTRL_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_ALTQ,
    KEY_ALTW,
    KEY_ALTE,
    KEY_ALTR,
    KEY_ALTT,
    KEY_ALTZ,
    KEY_ALTU,
    KEY_ALTI,
    KEY_ALTO,
    KEY_ALTP,
    KEY_ALTA,
    KEY_ALTS,
    KEY_ALTD,
    KEY_ALTF,
    KEY_ALTG,
    KEY_ALTH,
    KEY_ALTJ,
    KEY_ALTK,
    KEY_ALTL,
    KEY_ALTY,
    KEY_ALTX,
    KEY_ALTC,
    KEY_ALTV,
    KEY_ALTB,
    KEY_ALTN,
    KEY_ALTM,
    KEY_CTRLQ,
    KEY_CTRLW,
    KEY_CTRLE,
    KEY_CTRLR,
    KEY_CTRLT,
    KEY_CTRLZ,
    KEY_CTRLU,
    KEY_CTRLO,
    KEY_CTRLP,
    KEY_CTRLA,
    KEY_CTRLS,
    KEY_CTRLD,
    KEY_CTRLF,
    KEY_CTRLG,
    KEY_CTRLK,
    KEY_CTRLL,
    KEY_CTRLY,
    KEY_CTRLX,
    KEY_CTRLC,
    KEY_CTRLV,
    KEY_CTRLB,
    KEY_CTRLN,
    KEY_ALT1,
    KEY_ALT2,
    KEY_ALT3,
    KEY_ALT4,
    KEY_ALT5,
    KEY_ALT6,
    KEY_ALT7,
    KEY_ALT8,
    KEY_ALT9,
    KEY_ALT0,
};
inline constexpr int KEY_CODE_COUNT = 123;
static_assert(KEY_ALT0 == KEY_CODE_COUNT - 1);

class Keyboard_T {
  public:
    static constexpr int MAX_TIMERS = 10;

    // The clock is read by Init (InitKeyboardUnit at start-up), not while
    // globals are built.
    Keyboard_T() = default;
    void Init();

    // The idle loop: true when a key waits (LastKeyTime := now); otherwise waits
    // for input until the next timer is due (at most MaxWaitMs when that is not
    // negative), clears the last key and polls the timers; false.
    bool KeyPressed(int MaxWaitMs = -1);
    // Repeats KeyPressed until a key waits; the key stays unread.
    void WaitKey();
    // Reads one key (waiting for it if none is there) and translates it.
    void ReadKey();
    void ClearKey();
    bool IsChar() const { return CharCode != -1; }
    // The character, or 255 when the last key is none.
    uint16_t GetChar() const { return CharCode == -1 ? 255 : static_cast<uint16_t>(CharCode); }
    uint8_t GetCharByte() const { return static_cast<uint8_t>(GetChar()); }
    KeyCode_T GetKeyCode() const { return KeyCode; }
    // Drops every waiting key without polling the timers, then ClearKey.
    void Flush();
    // Stores a translated key; Char -2 keeps CharCode.
    void SetKey(KeyCode_T Code, int16_t Char, bool WithShift, bool WithAlt, bool WithCtrl,
                bool WithAltGr);
    // Registers a timer object for polling (not owned); an eleventh is dropped.
    void AddTimer(Thread_T* Timer);
    // Forgets a timer object (called when one is destroyed).
    void RemoveTimer(Thread_T* Timer);
    void PollTimers();
    PackedDateTime_T GetLastKeyTime() const { return LastKeyTime; }
    // Monotonic milliseconds of the last key seen (for idle intervals).
    int64_t GetLastKeyMs() const { return LastKeyMs; }
    // Gives the time back: waits for input until the next timer is due (at
    // most MaxWaitMs when that is not negative).
    void ReleaseTimeSlice(int MaxWaitMs = -1);
    // Milliseconds the idle loop may sleep: 0 when a timer is due now, else
    // until the first beat at or after the earliest due timer; -1 when none
    // is due at any time.
    int IdleWaitMs() const;

    int16_t CharCode = -1;
    uint16_t ScanCode = 0;
    KeyCode_T KeyCode = NO_VC;
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    bool AltGr = false;
    bool DesqviewPresent = false; // no multitasker to ask: always false
    uint8_t TimerCount = 0;
    std::array<Thread_T*, MAX_TIMERS> Timers{};
    PackedDateTime_T LastKeyTime = 0;
    int64_t LastKeyMs = 0;

  private:
    void translateChar(uint8_t C);
    void translateExtended(uint8_t Scan);
};

extern Keyboard_T Keyboard;

// Builds the global Keyboard afresh (start-up; tests).
void InitKeyboardUnit();

} // namespace qv
