/*
 * Paints one of ten small mock-ups into a fixed screen rectangle. DrawColourPreview clears the
 * rectangle, copies the group's colours into an array in table order, puts the colour being picked
 * into its place and calls the group's painter. The painters keep nothing between calls and take
 * their colours by fixed array places, so these have to follow the order of the colour table.
 * Within a painter later writes cover earlier ones: the window first, then titles and rows on top
 * of it.
 */
#include "setup/dialogs/color_preview.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {
namespace {

constexpr uint16_t DESKTOP_CELL = CellWord(0xB0, DESKTOP_ATTR);

// Cuts or pads to exactly N characters, so a bar's background reaches its full width even behind a
// short translated text.
std::string Fit(std::string_view S, size_t N) {
    std::string R(S.substr(0, N));
    R.resize(N, ' ');
    return R;
}

// The window's frame and a blank inside, both in Window.
void Window(int X1, int Y1, int X2, int Y2, uint8_t Window) {
    VideoClearRect(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Window);
    VideoFrame(X1, Y1, X2, Y2, Window, DOUBLE_FRAME);
}

// The colours of one group, with room for the largest.
constexpr size_t MOST_GROUP_COLOURS = [] {
    // Counted at compile time from the table, skipped elements included, so the array grows with
    // the largest group and can be indexed by table position.
    std::array<size_t, COLOR_AREAS + 1> Count{};
    for (const ColorElement_T& E : COLOR_ELEMENTS)
        ++Count[E.Area];
    return *std::max_element(Count.begin(), Count.end());
}();
using Colours = std::array<uint8_t, MOST_GROUP_COLOURS>;

void PreviewDesktop(const Colours& C) {
    const uint8_t Back = C[0], Top = C[1], Bottom = C[2], Aka = C[3], Time = C[4], Pid = C[5],
                  Counter = C[6], Bbs = C[7], Name = C[8], Keys = C[9];
    VideoFillRect(41, 3, 79, 10, CellWord(0xB1, Back));
    // Lays down the top line's colour first; the fields written after it leave it visible in the
    // gaps between them.
    VideoWriteStr(41, 2, Top, std::string(38, ' '));
    VideoWriteStr(41, 2, Pid, "DEd1.2");
    VideoWriteStr(49, 2, Aka, "2:24/7");
    VideoWriteStr(57, 2, Bbs, "xx-BBS");
    VideoWriteStr(66, 2, Name, "Sysop");
    VideoWriteStr(73, 2, Time, "9:59:43");
    // The viewer's title stands where its bottom line shows it.
    VideoWriteStr(41, 11, Bottom, " " + std::string(DEFAULT_PROGRAM_TITLE));
    VideoWriteStr(41, 12, Bottom, "       \xB3" + std::string(31, ' '));
    VideoWriteStr(41, 12, Keys, GetText(251));
    VideoWriteStr(49, 12, Counter, " 0 (0) / 2 (2)   3(6) / 0 (0)");
}

void PreviewMain(const Colours& C) {
    // Table order, not menu order: the editor's menu moves OSITE forward, but it stays the
    // eleventh colour here.
    const uint8_t Time = C[0], Keys = C[1], Header = C[2], Win = C[3], Bar = C[4], Scroll = C[5],
                  Site = C[6], OTime = C[7], FTime = C[8], FSite = C[9], OSite = C[10],
                  Error = C[11];
    Window(41, 2, 79, 8, Win);
    VideoWriteStr(42, 2, Header, "Inbound");
    VideoWriteStr(42, 8, Keys, GetText(252));
    VideoWriteStr(61, 2, Keys, GetText(253));
    // The error mark blinks in the viewer: its bit 7 is the other way round.
    VideoPutCell(42, 3, '!', Error ^ 0x80);
    // Lines without an error show the mark's column as plain background: the mask takes 0x40 out
    // of 0xCF, without bit 7 and without the foreground.
    for (int Row = 4; Row <= 7; ++Row)
        VideoPutCell(42, Row, ' ', Error & 0x70);
    VideoWriteStr(43, 3, Time, "13:30:07");
    VideoWriteStr(51, 3, Site, Fit(" Harbour Point BBS", 27));
    VideoWriteStr(43, 4, OTime, "13:35:45");
    VideoWriteStr(51, 4, OSite, " Online-User               ");
    // The bar lies over both the time and the site column, so it is written as one string: 36
    // cells from column 43 end at 78, just inside the frame at 79.
    VideoWriteStr(43, 5, Bar, Fit("14:00:35 Northern Lights Mailbox", 36));
    VideoWriteStr(43, 6, FTime, "14:15:45");
    VideoWriteStr(51, 6, FSite, " " + Fit(GetText(254), 26));
    VideoWriteStr(43, 7, Time, "15:00:05");
    VideoWriteStr(51, 7, Site, " Something-Other-BBS       ");
    VideoWriteStr(73, 8, Scroll, "\x1E\x1F");
}

void PreviewInfo(const Colours& C) {
    const uint8_t Header = C[0], Win = C[1], Item = C[2], Data = C[3];
    Window(41, 2, 71, 12, Win);
    VideoWriteStr(44, 2, Header, "Info");
    VideoWriteStr(44, 3, Item, "Sysop:");
    VideoWriteStr(44, 5, Item, "Location:");
    VideoWriteStr(44, 7, Item, "Using:");
    VideoWriteStr(44, 9, Item, "AKA:");
    VideoWriteStr(44, 10, Item, "Time:");
    VideoWriteStr(44, 11, Item, "Cost:");
    VideoWriteStr(44, 4, Data, "Anna Sample");
    VideoWriteStr(44, 6, Data, "Somewheretown");
    VideoWriteStr(44, 8, Data, "SampleMailer 1.0/Linux");
    VideoWriteStr(49, 9, Data, "2:240/1.5@fidonet");
    VideoWriteStr(50, 10, Data, "00:11:21");
    VideoWriteStr(52, 11, Data, "1.80 DM");
}

void PreviewState(const Colours& C) {
    const uint8_t Header = C[0], Win = C[1], Item = C[2], Data = C[3];
    Window(41, 2, 71, 7, Win);
    VideoWriteStr(44, 2, Header, GetText(255));
    VideoWriteStr(44, 3, Item, "Task:");
    VideoWriteStr(52, 3, Data, "3");
    VideoWriteStr(44, 4, Item, GetText(256) + ":");
    VideoWriteStr(52, 4, Data, GetText(257));
    VideoWriteStr(44, 5, Item, "Mailer:");
    VideoWriteStr(44, 6, Data, "T-Mail 2599.OS2.L");
}

void PreviewLog(const Colours& C) {
    const uint8_t Keys = C[0], Header = C[1], Win = C[2], Bar = C[3], Scroll = C[4], Text = C[5],
                  Mark = C[6];
    Window(41, 2, 79, 8, Win);
    VideoWriteStr(44, 2, Header, GetText(258) + ": E:\\FIDO\\T-MAIL.LOG");
    VideoWriteStr(44, 8, Keys, "F1 - " + GetText(259));
    VideoWriteStr(73, 8, Scroll, "\x1E\x1F");
    VideoWriteStr(43, 3, Text, "28/12 19:29:22      detected: [RING]");
    // Falls into the six blanks of the line just written: column 58 is its sixteenth character, so
    // the row reads 19:29:22 RING detected.
    VideoWriteStr(58, 3, Mark, "RING");
    VideoWriteStr(43, 4, Text, "28/12 19:29:36 \xFE Incoming call: CONN");
    VideoWriteStr(43, 5, Text, "28/12 19:29:39 Remote date/time is 2");
    VideoWriteStr(43, 6, Bar, Fit("28/12 19:29:39 2:240/1@fidonet", 36));
}

void PreviewInput(const Colours& C) {
    const uint8_t Header = C[0], Win = C[1], Input = C[2];
    Window(41, 2, 79, 4, Win);
    VideoWriteStr(43, 2, Header, " " + GetText(260) + ": ");
    VideoWriteStr(43, 3, Input, Fit(GetText(261), 35));
}

void PreviewChoose(const Colours& C) {
    const uint8_t Header = C[0], Win = C[1], Item = C[2], Bar = C[3];
    Window(41, 2, 79, 7, Win);
    // Gives the two plain rows their colour over the full width; the bar row below gets its own
    // through Fit.
    VideoClearRect(43, 3, 77, 4, Item);
    VideoWriteStr(43, 2, Header, " " + GetText(262) + ": ");
    VideoWriteStr(43, 3, Item, GetText(263) + " 1");
    VideoWriteStr(43, 4, Item, GetText(263) + " 2");
    VideoWriteStr(43, 5, Bar, Fit(GetText(263) + " 3", 35));
}

// The error and the notes box differ only in width and texts.
void PreviewMessage(uint8_t Win, int Inner, int Text, int Title) {
    // Inner is the number of columns between the borders: 23 puts the frame at 41 and 65, and a
    // blank plus 22 characters of text fill 42 to 64.
    Window(41, 2, 42 + Inner, 4, Win);
    VideoWriteStr(42, 3, Win, " " + Fit(GetText(Text), Inner - 1));
    VideoWriteStr(48, 2, Win, " " + GetText(Title) + " ");
}

void PreviewFind(const Colours& C) {
    const uint8_t Keys = C[0], Header = C[1], Win = C[2], Item = C[3], Text = C[4], Input = C[5],
                  Highlight = C[6];
    Window(41, 2, 79, 9, Win);
    VideoWriteStr(43, 2, Header, " " + GetText(268) + " ");
    VideoWriteStr(43, 3, Text, GetText(269) + ":");
    VideoWriteStr(43, 4, Input, Fit(GetText(261), 35));
    // A left joint, 37 double lines and a right joint make 39 characters, columns 41 to 79. The
    // rule replaces a cell of the frame on both sides, so it has to come after Window.
    VideoWriteStr(41, 5, Win, "\xCC" + std::string(37, '\xCD') + "\xB9");
    VideoWriteStr(43, 6, Text, GetText(270));
    VideoWriteStr(43, 7, Highlight, "(X) " + GetText(271));
    VideoWriteStr(43, 8, Item, "( ) " + GetText(272));
    VideoWriteStr(58, 7, Item, GetText(273));
    VideoWriteStr(58, 8, Item, GetText(274));
    VideoWriteStr(43, 9, Keys, "F1-" + GetText(259));
}

} // namespace

void DrawColourPreview(const SetupConfig_T& Config, int Group, int Item, uint8_t Current) {
    // Every preview starts from the desktop, so no cell of an earlier,
    // larger preview stays behind.
    VideoFillRect(PREVIEW_X1, PREVIEW_Y1, PREVIEW_X2, PREVIEW_Y2, DESKTOP_CELL);
    // Tested after the fill, so that group 0 still clears an earlier preview.
    if (Group < 1 || Group > static_cast<int>(COLOR_AREAS)) return;
    const ColorArea_T& Area = ColorAreas()[static_cast<size_t>(Group - 1)];
    // A copy: the colour being tried replaces an entry here, and Config stays untouched. Places
    // past the group's own elements stay 0.
    Colours C{};
    for (size_t I = 0; I < Area.Elements.size() && I < C.size(); ++I)
        C[I] = Config.Colors[Area.First + I];
    // Item counts from 1: group 2 with item 11 puts Current into C[10], the colour PreviewMain
    // uses for the online user.
    if (Item >= 1 && static_cast<size_t>(Item) <= Area.Elements.size())
        C[static_cast<size_t>(Item - 1)] = Current;
    switch (Group) {
    case 1:
        PreviewDesktop(C);
        break;
    case 2:
        PreviewMain(C);
        break;
    case 3:
        PreviewInfo(C);
        break;
    case 4:
        PreviewState(C);
        break;
    case 5:
        PreviewLog(C);
        break;
    case 6:
        PreviewInput(C);
        break;
    case 7:
        PreviewChoose(C);
        break;
    case 8:
        PreviewMessage(C[0], 23, 264, 265);
        break;
    case 9:
        PreviewMessage(C[0], 22, 266, 267);
        break;
    case 10:
        PreviewFind(C);
        break;
    }
}

} // namespace qv::setup
