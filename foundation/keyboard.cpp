#include "foundation/keyboard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "foundation/dates.h"
#include "foundation/screen.h"
#include "foundation/timer.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace qv {

Keyboard_T Keyboard;

void InitKeyboardUnit() {
    Keyboard.Init();
}

namespace {

// Ctrl+letter by control character 1..26 (H, I, J and M are other keys).
KeyCode_T ctrlLetter(uint8_t C) {
    switch (C + 64) {
    case 'Q':
        return KEY_CTRLQ;
    case 'W':
        return KEY_CTRLW;
    case 'E':
        return KEY_CTRLE;
    case 'R':
        return KEY_CTRLR;
    case 'T':
        return KEY_CTRLT;
    case 'Z':
        return KEY_CTRLZ;
    case 'U':
        return KEY_CTRLU;
    case 'O':
        return KEY_CTRLO;
    case 'P':
        return KEY_CTRLP;
    case 'A':
        return KEY_CTRLA;
    case 'S':
        return KEY_CTRLS;
    case 'D':
        return KEY_CTRLD;
    case 'F':
        return KEY_CTRLF;
    case 'G':
        return KEY_CTRLG;
    case 'K':
        return KEY_CTRLK;
    case 'L':
        return KEY_CTRLL;
    case 'Y':
        return KEY_CTRLY;
    case 'X':
        return KEY_CTRLX;
    case 'C':
        return KEY_CTRLC;
    case 'V':
        return KEY_CTRLV;
    case 'B':
        return KEY_CTRLB;
    case 'N':
        return KEY_CTRLN;
    default:
        return NO_VC;
    }
}

// Which modifier types a character on the German keyboard.
constexpr std::string_view shiftChars = "!\"$%&'()*/:;=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_`"
                                        "\x8E\x99\x9A\xF5\xF8";
constexpr std::string_view altGrChars = "@[\\]{|}~\xE6\xFC\xFD";
constexpr std::string_view plainChars = " #+,-.0123456789<^abcdefghijklmnopqrstuvwxyz"
                                        "\x81\x84\x94\xE1\xEF";

bool in(std::string_view set, uint8_t c) {
    return set.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

void Keyboard_T::Init() {
    CharCode = -1;
    ScanCode = 0;
    KeyCode = NO_VC;
    Shift = Alt = Ctrl = AltGr = false;
    DesqviewPresent = false;
    TimerCount = 0;
    Timers.fill(nullptr);
    LastKeyTime = GetPackedNow();
    LastKeyMs = platform::MonotonicMs();
}

bool Keyboard_T::KeyPressed(int MaxWaitMs) {
    if (console::TakeResize()) Screen.HandleTerminalResize();
    if (console::KeyPressed()) {
        LastKeyTime = GetPackedNow();
        LastKeyMs = platform::MonotonicMs();
        return true;
    }
    ReleaseTimeSlice(MaxWaitMs);
    ClearKey();
    PollTimers();
    return false;
}

void Keyboard_T::WaitKey() {
    while (!KeyPressed()) {}
}

void Keyboard_T::ReadKey() {
    const uint8_t c = console::ReadKey();
    if (c == 0) {
        CharCode = -1;
        ScanCode = console::ReadKey();
        translateExtended(static_cast<uint8_t>(ScanCode));
    } else {
        CharCode = c;
        translateChar(c);
    }
}

void Keyboard_T::ClearKey() {
    CharCode = -1;
    KeyCode = NO_VC;
    Shift = Alt = Ctrl = AltGr = false;
}

void Keyboard_T::Flush() {
    console::FlushKeys();
    ClearKey();
}

void Keyboard_T::SetKey(KeyCode_T Code, int16_t Char, bool WithShift, bool WithAlt, bool WithCtrl,
                        bool WithAltGr) {
    KeyCode = Code;
    if (Char != -2) CharCode = Char;
    Shift = WithShift;
    Alt = WithAlt;
    Ctrl = WithCtrl;
    AltGr = WithAltGr;
}

void Keyboard_T::AddTimer(Thread_T* Timer) {
    if (!Timer || TimerCount >= MAX_TIMERS) return;
    Timers[TimerCount++] = Timer;
}

void Keyboard_T::RemoveTimer(Thread_T* Timer) {
    auto end = Timers.begin() + TimerCount;
    auto it = std::remove(Timers.begin(), end, Timer);
    std::fill(it, end, nullptr);
    TimerCount = static_cast<uint8_t>(it - Timers.begin());
}

void Keyboard_T::PollTimers() {
    const uint8_t count = TimerCount;
    for (uint8_t i = 0; i < count && i < TimerCount; ++i)
        if (Timers[i]) Timers[i]->Poll();
}

int Keyboard_T::IdleWaitMs() const {
    const int64_t Now = platform::MonotonicMs();
    int64_t Earliest = NOT_DUE;
    for (uint8_t I = 0; I < TimerCount; ++I)
        if (Timers[I]) Earliest = std::min(Earliest, Timers[I]->MsUntilDue(Now));
    if (Earliest == NOT_DUE) return -1;
    if (Earliest <= 0) return 0;
    // Timers due close together share one wake-up: the one on the next beat.
    const int64_t Due = Now + Earliest;
    const int64_t Beat = (Due + IDLE_BEAT_MS - 1) / IDLE_BEAT_MS * IDLE_BEAT_MS;
    return static_cast<int>(std::min<int64_t>(Beat - Now, INT32_MAX));
}

void Keyboard_T::ReleaseTimeSlice(int MaxWaitMs) {
    int Wait = IdleWaitMs();
    if (MaxWaitMs >= 0 && (Wait < 0 || Wait > MaxWaitMs)) Wait = MaxWaitMs;
    console::WaitInput(Wait);
}

void Keyboard_T::translateChar(uint8_t C) {
    switch (C) {
    case 27:
        SetKey(KEY_ESC, -1, false, false, false, false);
        return;
    case 8:
        SetKey(KEY_BACK, -1, false, false, false, false);
        return;
    case 127:
        SetKey(KEY_CTRL_BACK, -1, false, false, true, false);
        return;
    case 9:
        SetKey(KEY_TAB, -1, false, false, false, false);
        return;
    case 13:
        SetKey(KEY_RETURN, -1, false, false, false, false);
        return;
    case 10:
        SetKey(KEY_CTRL_RETURN, -1, false, false, true, false);
        return;
    default:
        break;
    }
    if (C >= 1 && C <= 26) {
        SetKey(ctrlLetter(C), -1, false, false, true, false);
        return;
    }
    if (in(plainChars, C)) {
        SetKey(NO_VC, -2, false, false, false, false);
    } else if (in(shiftChars, C)) {
        SetKey(NO_VC, -2, true, false, false, false);
    } else if (in(altGrChars, C)) {
        SetKey(NO_VC, -2, false, false, false, true);
    } else {
        // A character no keyboard row names: a character, without modifiers,
        // never the key code of the key before it.
        SetKey(NO_VC, -2, false, false, false, false);
    }
}

void Keyboard_T::translateExtended(uint8_t S) {
    auto alt = [&](KeyCode_T k) { SetKey(k, -1, false, true, false, false); };
    auto ctrl = [&](KeyCode_T k) { SetKey(k, -1, false, false, true, false); };
    auto plain = [&](KeyCode_T k) { SetKey(k, -1, false, false, false, false); };
    if (S >= 0x3B && S <= 0x44) return plain(static_cast<KeyCode_T>(KEY_F1 + (S - 0x3B)));
    if (S >= 0x54 && S <= 0x5D)
        return SetKey(static_cast<KeyCode_T>(KEY_SHIFT_F1 + (S - 0x54)), -1, true, false, false,
                      false);
    if (S >= 0x5E && S <= 0x67) return ctrl(static_cast<KeyCode_T>(KEY_CTRL_F1 + (S - 0x5E)));
    if (S >= 0x68 && S <= 0x71) return alt(static_cast<KeyCode_T>(KEY_ALT_F1 + (S - 0x68)));
    if (S >= 0x78 && S <= 0x81) return alt(static_cast<KeyCode_T>(KEY_ALT1 + (S - 0x78)));
    switch (S) {
    case 0x0F:
        return SetKey(KEY_SHIFT_TAB, -1, true, false, false, false);
    case 0x1C:
        return SetKey(KEY_ALTGR_RETURN, -1, false, false, false, true);
    case 0x10:
        return alt(KEY_ALTQ);
    case 0x11:
        return alt(KEY_ALTW);
    case 0x12:
        return alt(KEY_ALTE);
    case 0x13:
        return alt(KEY_ALTR);
    case 0x14:
        return alt(KEY_ALTT);
    case 0x15:
        return alt(KEY_ALTY);
    case 0x16:
        return alt(KEY_ALTU);
    case 0x17:
        return alt(KEY_ALTI);
    case 0x18:
        return alt(KEY_ALTO);
    case 0x19:
        return alt(KEY_ALTP);
    case 0x1E:
        return alt(KEY_ALTA);
    case 0x1F:
        return alt(KEY_ALTS);
    case 0x20:
        return alt(KEY_ALTD);
    case 0x21:
        return alt(KEY_ALTF);
    case 0x22:
        return alt(KEY_ALTG);
    case 0x23:
        return alt(KEY_ALTH);
    case 0x24:
        return alt(KEY_ALTJ);
    case 0x25:
        return alt(KEY_ALTK);
    case 0x26:
        return alt(KEY_ALTL);
    case 0x2C:
        return alt(KEY_ALTZ);
    case 0x2D:
        return alt(KEY_ALTX);
    case 0x2E:
        return alt(KEY_ALTC);
    case 0x2F:
        return alt(KEY_ALTV);
    case 0x30:
        return alt(KEY_ALTB);
    case 0x31:
        return alt(KEY_ALTN);
    case 0x32:
        return alt(KEY_ALTM);
    case 0x52:
        return plain(KEY_INS);
    case 0x53:
        return plain(KEY_DEL);
    case 0x47:
        return plain(KEY_HOME);
    case 0x4F:
        return plain(KEY_END);
    case 0x49:
        return plain(KEY_PAGEUP);
    case 0x51:
        return plain(KEY_PAGEDOWN);
    case 0x48:
        return plain(KEY_UP);
    case 0x50:
        return plain(KEY_DOWN);
    case 0x4B:
        return plain(KEY_LEFT);
    case 0x4D:
        return plain(KEY_RIGHT);
    case 0x77:
        return ctrl(KEY_CTRL_HOME);
    case 0x75:
        return ctrl(KEY_CTRL_END);
    case 0x84:
        return ctrl(KEY_CTRL_PAGEUP);
    case 0x76:
        return ctrl(KEY_CTRL_PAGEDOWN);
    case 0x73:
        return ctrl(KEY_CTRL_LEFT);
    case 0x74:
        return ctrl(KEY_CTRL_RIGHT);
    default:
        // An extended key the program has no code for (F11, Ctrl+Up, ...).
        return plain(NO_VC);
    }
}

} // namespace qv
