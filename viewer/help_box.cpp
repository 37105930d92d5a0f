#include "viewer/help_box.h"

#include "viewer/ui.h"

namespace qv {

void HelpBoxSetWindow(HelpBox_T& Box, int X, int Y, int Width, int Height) {
    Box.X = X;
    Box.Y = Y;
    Box.Width = Width;
    Box.Height = Height;
    Box.Text.clear();
}

void HelpBoxSetTitle(HelpBox_T& Box, std::string_view Title) {
    Box.Title = std::string(Title.substr(0, HELP_BOX_TITLE_LEN));
}

void HelpBoxAddLine(HelpBox_T& Box, std::string_view Line) {
    if (Box.Text.size() + Line.size() + 1 >= HELP_BOX_TEXT_SIZE) return;
    Box.Text.append(Line);
    Box.Text.push_back('\r');
}

void HelpBoxShow(const HelpBox_T& Box) {
    const int Slot = ui::SaveRect(Box.X, Box.Y, Box.Width, Box.Height);
    ui::Frame(Box.X, Box.Y, Box.X + Box.Width - 1, Box.Y + Box.Height - 1, 0x0E);
    ui::Write(Box.X + 3, Box.Y, Box.Title, 0x0F);
    int Row = Box.Y + 1;
    size_t Start = 0;
    while (Start < Box.Text.size()) {
        const size_t End = Box.Text.find('\r', Start);
        ui::Write(Box.X + 3, Row++, std::string_view(Box.Text).substr(Start, End - Start), 0x07);
        Start = End + 1;
    }
    ui::CursorHome();
    // Keys typed before the box stood do not close it.
    ui::FlushKeys();
    ui::ReadKey();
    ui::FlushKeys();
    ui::RestoreRect(Slot);
}

void HelpBoxDone(HelpBox_T& Box) {
    Box.Text.clear();
}

} // namespace qv
