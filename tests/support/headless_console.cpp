/*
 * Drives a program's screen code without a real terminal. Keys, Pause and Then hand their steps to
 * the one terminal the constructor opened and return the object, so a script can be chained. The
 * readers look at the console's current cell buffer, so their answers change as the program draws.
 */
#include "tests/support/headless_console.h"

#include "foundation/dialogs.h"
#include "foundation/keyboard.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "platform/end_request.h"

namespace qv::test {

// clock_ is declared before scopedClock_, so it exists when the scope takes it and outlives it at
// the end.
HeadlessConsole::HeadlessConsole(int Rows, int Columns)
    : scopedClock_(clock_), term_(&console::OpenHeadless(Rows, Columns)) {
    // An end requested by an earlier test must not end this one's waits.
    platform::ResetEndRequest();
    InitScreenUnit();
    InitKeyboardUnit();
    SetErrorMode(ERROR_MODE_DLG);
}

HeadlessConsole::~HeadlessConsole() {
    console::Close();
    platform::ResetEndRequest();
    InitKeyboardUnit();
    InitScreenUnit();
}

HeadlessConsole& HeadlessConsole::Keys(std::string_view Bytes) {
    term_->PushBytes(Bytes);
    return *this;
}

HeadlessConsole& HeadlessConsole::Pause(int Waits) {
    term_->PushPause(Waits);
    return *this;
}

HeadlessConsole& HeadlessConsole::Then(std::function<void()> Step) {
    term_->PushStep(std::move(Step));
    return *this;
}

std::string HeadlessConsole::Text(int X, int Y, int Length) const {
    std::string out;
    for (int i = 0; i < Length; ++i)
        out += static_cast<char>(console::Cells().At(X + i, Y).Char);
    return out;
}

std::string HeadlessConsole::Row(int Y) const {
    return console::Cells().RowText(Y);
}

uint8_t HeadlessConsole::Char(int X, int Y) const {
    return console::Cells().At(X, Y).Char;
}

uint8_t HeadlessConsole::Attr(int X, int Y) const {
    return console::Cells().At(X, Y).Attr;
}

std::string HeadlessConsole::RowTrimmed(int Y) const {
    std::string r = Row(Y);
    // Only spaces are dropped, and only at the end; a row of nothing but spaces gives an empty
    // string.
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

} // namespace qv::test
