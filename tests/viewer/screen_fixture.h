#pragma once
// A headless screen for the viewer's window tests: the console opened on a
// headless terminal, the screen and keyboard objects built on it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/keyboard.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "platform/headless/headless_terminal.h"

namespace qv::test {

class HeadlessScreen : public ::testing::Test {
  protected:
    void Open(int Rows = 25) {
        Term = &console::OpenHeadless(Rows, 80);
        InitScreenUnit();
        Screen.Init();
        InitKeyboardUnit();
    }
    void SetUp() override { Open(); }
    void TearDown() override { console::Close(); }

    // What the program drew, read straight from the cell buffer.
    std::string Text(int X, int Y, int Length) const {
        std::string Out;
        for (int I = 0; I < Length; ++I)
            Out.push_back(static_cast<char>(console::Cells().At(X + I, Y).Char));
        return Out;
    }
    uint8_t Attr(int X, int Y) const { return console::Cells().At(X, Y).Attr; }
    uint8_t Char(int X, int Y) const { return console::Cells().At(X, Y).Char; }

    platform::HeadlessTerminal* Term = nullptr;
};

// Terminal bytes of a few keys.
inline constexpr const char* KEYS_UP = "\x1b[A";
inline constexpr const char* KEYS_DOWN = "\x1b[B";
inline constexpr const char* KEYS_RIGHT = "\x1b[C";
inline constexpr const char* KEYS_LEFT = "\x1b[D";
inline constexpr const char* KEYS_RETURN = "\r";
inline constexpr const char* KEYS_ESC = "\x1b";

} // namespace qv::test
