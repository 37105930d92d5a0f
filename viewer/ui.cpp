#include "viewer/ui.h"

#include <string>

#include "foundation/screen.h"
#include "platform/console.h"

namespace qv::ui {

void Write(int X, int Y, std::string_view Text, uint8_t Attr) {
    console::WriteAt(X, Y, Text, Attr);
}

void Repeat(int X, int Y, uint8_t Ch, int Count, uint8_t Attr) {
    if (Count > 0)
        console::WriteAt(X, Y, std::string(static_cast<size_t>(Count), static_cast<char>(Ch)),
                         Attr);
}

void Frame(int X1, int Y1, int X2, int Y2, uint8_t Attr) {
    const int Inner = X2 - X1 - 1;
    Write(X1, Y1, "\xC9", Attr);
    Repeat(X1 + 1, Y1, 0xCD, Inner, Attr);
    Write(X2, Y1, "\xBB", Attr);
    for (int Y = Y1 + 1; Y < Y2; ++Y) {
        Write(X1, Y, "\xBA", Attr);
        Repeat(X1 + 1, Y, ' ', Inner, Attr);
        Write(X2, Y, "\xBA", Attr);
    }
    Write(X1, Y2, "\xC8", Attr);
    Repeat(X1 + 1, Y2, 0xCD, Inner, Attr);
    Write(X2, Y2, "\xBC", Attr);
}

void Separator(int X1, int X2, int Y, uint8_t Attr) {
    Write(X1, Y, "\xCC", Attr);
    Repeat(X1 + 1, Y, 0xCD, X2 - X1 - 1, Attr);
    Write(X2, Y, "\xB9", Attr);
}

void CopyCellFromLeft(int X, int Y) {
    const platform::Cell Left = console::Cells().At(X - 1, Y);
    console::PutCell(X, Y, Left.Char, Left.Attr);
}

int Rows() {
    return Screen.GetRows();
}

int SaveRect(int X, int Y, int Width, int Height) {
    return Screen.SaveRect(X, Y, Width, Height);
}

void RestoreRect(int Slot) {
    Screen.RestoreRect(Slot);
}

void CursorHome() {
    console::GotoXY(1, 1);
}

void ReadKey() {
    Keyboard.WaitKey();
    Keyboard.ReadKey();
}

bool KeyPressed() {
    return Keyboard.KeyPressed();
}

KeyCode_T Key() {
    return Keyboard.GetKeyCode();
}

int Char() {
    return Keyboard.CharCode;
}

void FlushKeys() {
    Keyboard.Flush();
}

} // namespace qv::ui
