// Drawing the internal viewer: its frame with title and key hint, and the
// page with highlights, the marked area, the bar, the found text and the
// scroll indicators.
#include <algorithm>
#include <string>

#include "config/colors.h"
#include "config/highlight_rules.h"
#include "foundation/run_env.h"
#include "viewer/log_viewer_state.h"
#include "viewer/ui.h"

namespace qv {

namespace {

uint8_t AttrOf(TextColors_T C, uint8_t Base) {
    return static_cast<uint8_t>((Base & 0x80) | (C.Bg & 0x07) << 4 | (C.Fg & 0x0F));
}

TextColors_T ColorsOf(uint8_t Attr) {
    return {static_cast<uint8_t>(Attr & 0x0F), static_cast<uint8_t>((Attr >> 4) & 0x07)};
}

} // namespace

void DrawViewerFrame(const LogViewer_T& V) {
    const int N = ui::Rows();
    ui::Frame(2, 3, 79, N - 3, Colors.LogWindow);
    ui::Write(5, N - 3, Lang("F1 - Help", "F1 - Hilfe"), Colors.LogKeys);
    // The prompt names the keys of its step: Enter takes the start, Alt+S
    // writes the area, Esc gives up (a 53-column gap on the border).
    if (V.Marking)
        ui::Write(18, N - 3,
                  V.StartChosen ? Lang("Move bar to end of marking area, Alt+S writes it",
                                       "Balken ans Ende der Markierung, Alt+S speichert")
                                : Lang("Choose start of marking area: Enter, Esc cancels",
                                       "Beginn der Markierung w\x84hlen: Enter, Esc bricht ab"),
                  Colors.LogHeader);
    ui::Write(5, 3, std::string_view(V.Title).substr(0, 72), Colors.LogHeader);
}

void DrawViewerPage(LogViewer_T& V) {
    const int N = ui::Rows();
    const ViewerPage_T& P = V.Page;
    if (V.Marking && V.BarRow > P.PageLines) V.BarRow = std::max(P.PageLines, 1);
    int AreaFirst = 0, AreaLast = -1;
    if (V.StartChosen) {
        AreaFirst = P.Rows;
        for (int Row = 1; Row <= P.PageLines; ++Row)
            if (P.RowOffsets[static_cast<size_t>(Row)] >= V.MarkStart) {
                AreaFirst = Row;
                break;
            }
        AreaLast = V.BarRow;
        if (AreaLast < AreaFirst) std::swap(AreaFirst, AreaLast);
    }
    const int FoundRow = ViewerSearch.FoundRow;
    for (int Row = 1; Row <= P.Rows && Row + 3 <= N - 4; ++Row) {
        const std::string& Line = P.Lines[static_cast<size_t>(Row)];
        const bool Found = Row == FoundRow;
        const bool Marked = Row >= AreaFirst && Row <= AreaLast;
        const bool Bar = V.Marking && Row == V.BarRow;
        TextColors_T Colors_ = ColorsOf(Colors.LogText);
        if (!Found) ApplyHighlightLineColors(Line, Colors_);
        uint8_t Attr = AttrOf(Colors_, Colors.LogText);
        if (Marked) Attr = Colors.LogMark;
        if (Bar) Attr = Colors.LogBar;
        std::string Shown;
        if (static_cast<size_t>(V.HScroll) <= Line.size())
            Shown = Line.substr(static_cast<size_t>(V.HScroll - 1), LOG_TEXT_WIDTH);
        Shown.resize(LOG_TEXT_WIDTH, ' ');
        ui::Write(LOG_TEXT_FIRST_COLUMN, Row + 3, Shown, Attr);
        if (!Found && !Marked && !Bar) {
            TextColors_T Words = ColorsOf(Attr);
            for (const HighlightSpan_T& Span : FindHighlightWords(Line, V.HScroll, Words))
                ui::Write(Span.ScreenColumn, Row + 3, Span.Text, AttrOf(Span.Colors, Attr));
        }
        if (Found) {
            // Only the part of the found text inside the shown columns.
            const int64_t Len = static_cast<int64_t>(ViewerSearch.Text.size());
            const int64_t From = std::max<int64_t>(ViewerSearch.FoundColumn, V.HScroll);
            const int64_t To = std::min<int64_t>({ViewerSearch.FoundColumn + Len - 1,
                                                  V.HScroll + LOG_TEXT_WIDTH - 1,
                                                  static_cast<int64_t>(Line.size())});
            if (From <= To)
                ui::Write(static_cast<int>(From - V.HScroll + LOG_TEXT_FIRST_COLUMN), Row + 3,
                          std::string_view(Line).substr(static_cast<size_t>(From - 1),
                                                        static_cast<size_t>(To - From + 1)),
                          Colors.LogMark);
        }
    }
    auto Indicator = [&](int X, bool On, uint8_t Ch) {
        ui::Write(X, N - 3, On ? std::string(1, static_cast<char>(Ch)) : "\xCD",
                  On ? Colors.LogScroll : Colors.LogWindow);
    };
    Indicator(72, V.HScroll > 1, 17);
    Indicator(73, V.HScroll < VIEWER_MAX_HSCROLL, 16);
    Indicator(74, P.MoreBelow, 31);
    Indicator(75, P.PageStart > 0, 30);
    ui::CursorHome();
}

} // namespace qv
