// A tiny program on the real terminal for the end-to-end tests: it paints a
// screen, opens a box or echoes keys, and ends.
//   qv_demo_box message   a message box; exit code 0 after the answer
//   qv_demo_box fatal     a message box of a fatal error; exit code 1
//   qv_demo_box input     an input dialog; prints what was entered
//   qv_demo_box keys      shows the code of every key until Ctrl+C
//   qv_demo_box wait      waits for keys in the idle loop until Esc
//   qv_demo_box glyphs    shows the bytes 0-255 in rows of 32 until a key
//   qv_demo_box abort     dies of SIGABRT after the first key
//   qv_demo_box throw     ends by an uncaught exception after the first key
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/dialogs.h"
#include "foundation/keyboard.h"
#include "foundation/message_box.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "platform/end_request.h"

using namespace qv;

namespace {

void paintBackground(std::string_view mode) {
    console::TextAttr = 0x17;
    console::ClrScr();
    console::WriteAt(1, 1, "Quorvel demo: " + std::string(mode), 0x70);
    for (int y = 2; y <= Screen.GetRows(); ++y)
        console::WriteAt(1, y, std::string(80, '\xB1'), 0x13);
    console::WriteAt(1, Screen.GetRows(), " rows=" + std::to_string(Screen.GetRows()) + " ", 0x70);
}

// Every byte as a character cell, control bytes included: rows 3 to 10, each
// " " + 32 bytes + " " from column 1.
void showGlyphs() {
    for (int row = 0; row < 8; ++row) {
        std::string cells = " ";
        for (int b = row * 32; b < row * 32 + 32; ++b)
            cells += static_cast<char>(b);
        console::WriteAt(1, 3 + row, cells + " ", 0x1F);
    }
    Keyboard.WaitKey();
    Keyboard.ReadKey();
}

void echoKeys() {
    console::WriteAt(1, 3, " Press keys; Ctrl+C ends.", 0x1F);
    for (;;) {
        Keyboard.WaitKey();
        Keyboard.ReadKey();
        char line[80];
        std::snprintf(line, sizeof line, " code=%d char=%d   ", Keyboard.GetKeyCode(),
                      static_cast<int>(Keyboard.CharCode));
        console::WriteAt(1, 5, line, 0x1F);
        if (Keyboard.GetKeyCode() == KEY_CTRLC) return;
    }
}

} // namespace

int run(const std::string& mode) {
    std::string error;
    if (!console::OpenTerminal(error)) {
        std::fprintf(stderr, "qv_demo_box: %s\n", error.c_str());
        return 2;
    }
    InitScreenUnit();
    InitKeyboardUnit();
    SetErrorColor(0x4F);
    SetInputColors(0x7F, 0x71, 0x1E);
    Screen.SetResizeHandler([&] { paintBackground(mode); });
    paintBackground(mode);
    int code = 0;
    std::string result = "answered";
    if (mode == "fatal") {
        ShowMessage("Fatal error: the configuration file is missing.", 1);
        code = 1;
    } else if (mode == "input") {
        std::string text = "start";
        result =
            InputDialog("Enter a name:", text, 30, CHARSET_ALL) ? "entered " + text : "cancelled";
    } else if (mode == "keys") {
        echoKeys();
        result = "keys done";
    } else if (mode == "abort" || mode == "throw") {
        Keyboard.WaitKey();
        Keyboard.ReadKey();
        if (mode == "abort") std::abort();
        throw std::runtime_error("an unexpected state");
    } else if (mode == "glyphs") {
        showGlyphs();
        result = "glyphs shown";
    } else if (mode == "wait") {
        do {
            Keyboard.WaitKey();
            Keyboard.ReadKey();
        } while (Keyboard.GetKeyCode() != KEY_ESC);
        result = "waited";
    } else {
        ShowMessage("Hello from the message box\rPress any key");
    }
    Screen.Done();
    console::Close();
    console::WriteLn("qv_demo_box: " + result); // no terminal now: a console line
    return code;
}

// The program's one way out: a signal, the terminal going away or Alt+X in
// a box ends the run below, and it unwinds to here.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "message";
    try {
        return run(mode);
    } catch (const platform::EndOfRun& end) {
        platform::BeginEnding();
        console::Close();
        return end.Code;
    }
}
