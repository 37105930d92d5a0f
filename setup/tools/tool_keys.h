#pragma once
// The keys the setup's tool windows (keyword search, configuration browser)
// read: a character, or 0 and the scan code of an extended key.
#include <cstdint>

#include "platform/console.h"
#include "platform/key_decoder.h"

namespace qv::setup::toolkeys {

inline constexpr uint8_t BACKSPACE = 8, ENTER = 13, ESC = 27;
inline constexpr uint8_t SCAN_SHIFT_F10 = 0x5D;

struct Key_T {
    uint8_t Char = 0;
    uint8_t Scan = 0; // extended keys: Char 0
    bool Is(uint8_t ScanCode) const { return Char == 0 && Scan == ScanCode; }
};

inline Key_T ReadToolKey() {
    Key_T Key;
    Key.Char = console::ReadKey();
    if (Key.Char == 0) Key.Scan = console::ReadKey();
    return Key;
}

} // namespace qv::setup::toolkeys
