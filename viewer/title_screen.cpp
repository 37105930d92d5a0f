#include "viewer/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "foundation/keyboard.h"
#include "foundation/run_env.h"
#include "foundation/screen.h"
#include "platform/console.h"
#include "viewer/watchers.h"

namespace qv {

namespace {

constexpr uint8_t Attr(uint8_t Background, uint8_t Foreground) {
    return static_cast<uint8_t>(Background << 4 | Foreground);
}

// The program's name in block letters, three rows of 60 cells.
constexpr std::array<std::string_view, 3> LOGO = {
    "   \xDC\xDB\xDF\xDF\xDB\xDC  \xDB\xDB  \xDB\xDB  \xDC\xDB\xDF\xDF\xDB\xDC  "
    "\xDB\xDB\xDF\xDF\xDB\xDC  \xDB\xDB  \xDB\xDB  \xDB\xDB\xDF\xDF\xDF\xDF  \xDB\xDB       ",
    "   \xDB\xDB  \xDB\xDB  \xDB\xDB  \xDB\xDB  \xDB\xDB  \xDB\xDB  \xDB\xDB\xDC\xDC\xDB\xDF  "
    "\xDB\xDB  \xDB\xDB  \xDB\xDB\xDF\xDF    \xDB\xDB       ",
    "   \xDF\xDB\xDC\xDB\xDB\xDB  \xDF\xDB\xDC\xDC\xDB\xDF  \xDF\xDB\xDC\xDC\xDB\xDF  \xDB\xDB "
    "\xDF\xDB\xDC   \xDF\xDB\xDB\xDF   \xDB\xDB\xDC\xDC\xDC\xDC  \xDB\xDB\xDC\xDC\xDC\xDC   ",
};

// A small terminal with a modem light, three rows from column 70.
constexpr std::array<std::string_view, 3> PICTURE = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3\xFE\xFA\xFA\xFA\xFE\xB3",
    "\xC0\xC4\xC4\xC2\xC4\xC4\xD9",
};

} // namespace

void DrawTitleScreen() {
    if (!console::IsOpen()) return;
    const int N = Screen.GetRows();
    const int T = (N - 19) / 2;
    auto Put = [T](int Column, int Row, std::string_view Text, uint8_t A) {
        console::WriteAt(Column, T + Row, Text, A);
    };

    console::TextAttr = Attr(0, 7);
    console::ClrScr();
    for (int Row = 1; Row <= 16; ++Row)
        Put(7, Row, std::string(66, ' '), Attr(7, 0));

    const uint8_t Band = Attr(1, 14);
    Put(10, 2, std::string(60, ' '), Band);
    for (int Row = 0; Row < 3; ++Row)
        Put(10, 3 + Row, LOGO[static_cast<size_t>(Row)], Band);
    Put(10, 6, std::string(60, ' '), Band);

    const uint8_t Shadow = Attr(7, 8);
    for (int Row = 3; Row <= 6; ++Row)
        Put(70, Row, "\xDB\xDB", Shadow);
    Put(12, 7, std::string(60, '\xDB'), Shadow);

    Put(30, 8, "Version 1.40 Alpha6", Attr(7, 4));
    Put(24, 10, Lang("The comfortable logfile-viewer", "Der komfortable Logfile-Viewer"),
        Attr(7, 1));
    Put(9, 11,
        std::string(Lang("for", "f\x81r")) +
            " RA,MAX,SBBS,PRO,CONCORD,PCB,MD,FD,T-MAIL,BINK,McM,IM,CL,XM",
        Attr(7, 8));
    Put(8, 12, std::string(64, '\xC4'), Attr(7, 8));

    Put(70, 18, PICTURE[0], Attr(0, 7));
    Put(70, 19, PICTURE[1], Attr(0, 8));
    Put(70, 20, PICTURE[2], Attr(0, 7));
    Put(4, 20,
        Lang("FidoNet log viewer - press any key", "FidoNet-Logviewer - bitte eine Taste dr\x81"
                                                   "cken"),
        Attr(0, 8));
    console::Refresh();
}

void ShowTitleScreen() {
    PauseListWatchers();
    DrawTitleScreen();
    Keyboard.WaitKey();
    Keyboard.Flush();
    ResumeListWatchers();
}

} // namespace qv
