#include "output/template_fields.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "foundation/path_macros.h"
#include "foundation/strings.h"

namespace qv {

namespace {

constexpr std::string_view CUT_NAME = "CUT";

struct FoundField_T {
    TemplateField_T Field;
    std::optional<TemplateValue_T> Value; // nothing for CUT
};

// A value in its field at column Column: text cut or padded to the width; a
// figure is never cut, and padded only as far as the line has room, so a
// wide field at the line's end cannot carry it past the figure's own length.
std::string InField(const TemplateValue_T& Value, const TemplateField_T& Field, size_t Column) {
    if (!Value.Figure) return PadToWidth(Value.Text, Field.Width, Field.RightAlign);
    const size_t Room = Column < TEMPLATE_LINE_LEN ? TEMPLATE_LINE_LEN - Column : 0;
    const size_t Width = std::max(Value.Text.size(), std::min<size_t>(Field.Width, Room));
    if (Value.Text.size() >= Width) return Value.Text;
    return PadToWidth(Value.Text, Width, Field.RightAlign);
}

// Out cut to Length, but never into the figures before Kept.
void CutOutside(std::string& Out, size_t Length, size_t Kept) {
    if (Out.size() > Length) Out.resize(std::max(Length, Kept));
}

// Reads a field whose '@' stands at Pos; nothing when there is none there.
std::optional<TemplateField_T> ParseFieldAt(std::string_view Line, size_t Pos) {
    const size_t NameEnd = Line.find_first_of("@,", Pos + 1);
    if (NameEnd == std::string_view::npos || NameEnd == Pos + 1) return std::nullopt;
    TemplateField_T Field;
    Field.Pos = Pos;
    Field.Name = UpCaseAscii(Line.substr(Pos + 1, NameEnd - Pos - 1));
    if (Line[NameEnd] == '@') {
        Field.Len = NameEnd - Pos + 1;
        return Field;
    }
    const size_t Close = Line.find('@', NameEnd + 1);
    if (Close == std::string_view::npos || Close - (NameEnd + 1) > TEMPLATE_PARAMS_LEN)
        return std::nullopt;
    std::string Params(Line.substr(NameEnd + 1, Close - NameEnd - 1));
    const uint8_t Width = StrToByte(CutToken(Params, ","));
    Field.Width = Width == NOT_SET_BYTE ? 0 : Width;
    Field.RightAlign = !Params.empty() && UpCaseAsciiChar(Params.front()) == 'R';
    Field.Len = Close - Pos + 1;
    return Field;
}

std::optional<FoundField_T> FindNext(std::string_view Line, size_t From,
                                     const TemplateLookup& Lookup, bool WithCut) {
    for (size_t Pos = Line.find('@', From); Pos != std::string_view::npos;
         Pos = Line.find('@', Pos + 1)) {
        std::optional<TemplateField_T> Field = ParseFieldAt(Line, Pos);
        if (!Field) continue;
        if (WithCut && Field->Name == CUT_NAME) return FoundField_T{std::move(*Field), {}};
        std::optional<TemplateValue_T> Value = Lookup(Field->Name);
        if (Value) return FoundField_T{std::move(*Field), std::move(Value)};
    }
    return std::nullopt;
}

void AppendTemplateText(std::string& Out, std::string_view Text, bool EnvMacros) {
    if (!EnvMacros || Text.find('$') == std::string_view::npos) {
        Out.append(Text);
        return;
    }
    std::string Expanded(Text);
    ExpandEnvMacros(Expanded);
    Out += Expanded;
}

} // namespace

std::optional<TemplateField_T> FindNextTemplateField(std::string_view Line, size_t From,
                                                     const TemplateLookup& Lookup, bool WithCut) {
    std::optional<FoundField_T> Found = FindNext(Line, From, Lookup, WithCut);
    if (!Found) return std::nullopt;
    return std::move(Found->Field);
}

std::string ExpandTemplateFields(std::string_view Line, const TemplateLookup& Lookup,
                                 ExpandOptions_T Options) {
    std::string Out;
    size_t Done = 0;
    size_t Kept = 0; // the end of the last figure: nothing cuts before it
    while (Done < Line.size()) {
        std::optional<FoundField_T> Found = FindNext(Line, Done, Lookup, Options.Cut);
        if (!Found) break;
        const TemplateField_T& Field = Found->Field;
        AppendTemplateText(Out, Line.substr(Done, Field.Pos - Done), Options.EnvMacros);
        CutOutside(Out, TEMPLATE_LINE_LEN, Kept);
        if (Found->Value) {
            // A figure that would begin beyond the line's length is left
            // out whole; one that begins within it stays whole.
            if (!Found->Value->Figure || Out.size() < TEMPLATE_LINE_LEN)
                Out += InField(*Found->Value, Field, Out.size());
            if (Found->Value->Figure) Kept = std::max(Kept, Out.size());
        } else if (Field.Width > 0) {
            // CUT: the text before it is cut to its width; a CUT without a
            // width only disappears.
            CutOutside(Out, Field.Width, Kept);
        }
        Done = Field.Pos + Field.Len;
        // As every replacement: the line holds at most 255 characters.
        CutOutside(Out, TEMPLATE_LINE_LEN, Kept);
    }
    if (Done < Line.size()) AppendTemplateText(Out, Line.substr(Done), Options.EnvMacros);
    CutOutside(Out, TEMPLATE_LINE_LEN, Kept);
    return Out;
}

} // namespace qv
