// The highlight rules applied to the console's text attribute.
#include "config/highlight_rules.h"
#include "platform/console.h"

namespace qv {

namespace {

TextColors_T CurrentColors() {
    return {static_cast<uint8_t>(console::TextAttr & 0x0F),
            static_cast<uint8_t>((console::TextAttr >> 4) & 0x07)};
}

uint8_t Attr(TextColors_T Colors) {
    return static_cast<uint8_t>((console::TextAttr & 0x80) | (Colors.Bg & 0x07) << 4 |
                                (Colors.Fg & 0x0F));
}

} // namespace

void ApplyHighlightLineColors(std::string_view Line) {
    TextColors_T Colors = CurrentColors();
    ApplyHighlightLineColors(Line, Colors);
    console::TextAttr = Attr(Colors);
}

void DrawHighlightWords(std::string_view Line, int FirstColumn) {
    const int Row = console::CurrentWindow().Y1 + console::WhereY() - 1;
    TextColors_T Colors = CurrentColors();
    for (const HighlightSpan_T& Span : FindHighlightWords(Line, FirstColumn, Colors))
        console::WriteAt(Span.ScreenColumn, Row, Span.Text, Attr(Span.Colors));
    console::TextAttr = Attr(Colors);
}

void ApplyHighlightIfColors(uint8_t RuleIndex) {
    TextColors_T Colors = CurrentColors();
    ApplyHighlightIfColors(RuleIndex, Colors);
    console::TextAttr = Attr(Colors);
}

} // namespace qv
