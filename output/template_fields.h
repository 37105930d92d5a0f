#pragma once
// The field language of report, statistics and netmail templates:
//   @NAME@            the value as it is
//   @NAME,w@          cut or padded with blanks to w columns
//   @NAME,w,R@        the same, right aligned
//   @CUT,w@           the text before it is cut to w columns
// A figure (a count, a size, a rate, a duration, an amount) is never cut: a
// field too narrow for it grows to its width, so a column may stand out of
// line but no digit is lost. Neither CUT nor the line's length limit cuts
// into a figure: one that begins within the 255 characters reaches past them
// whole, one that would begin beyond them is left out.
// Names are matched in any case. PARAMS (after the comma) has at most five
// characters; a field with more, or without its closing '@', stays as text.
//
// A line is expanded in one pass from left to right: the leftmost valid field
// is replaced first, and a value is inserted as data. Nothing inserted from a
// log (a remote calling itself "@SYSOP@" or "$ENV:HOME$") is ever looked at
// again for fields, $ENV: macros or CUT; the macros are expanded only in the
// template's own text.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

inline constexpr size_t TEMPLATE_LINE_LEN = 255;
inline constexpr size_t TEMPLATE_PARAMS_LEN = 5;

struct TemplateField_T {
    size_t Pos = 0;   // 0-based index of the opening '@'
    size_t Len = 0;   // up to and including the closing '@'
    std::string Name; // upper case
    size_t Width = 0; // 0: no width
    bool RightAlign = false;
};

// A variable's value: text, which a field's width may cut, or a figure,
// which it never does.
struct TemplateValue_T {
    std::string Text;
    bool Figure = false;

    TemplateValue_T(std::string Value, bool IsFigure = false)
        : Text(std::move(Value)), Figure(IsFigure) {}
};

// The value of an upper-case variable name; nothing when the name is no
// variable of the set (the field then stays in the line as text).
using TemplateLookup = std::function<std::optional<TemplateValue_T>(std::string_view Name)>;

// The first field at or after From whose name Lookup knows (or CUT when
// WithCut), without replacing it.
std::optional<TemplateField_T> FindNextTemplateField(std::string_view Line, size_t From,
                                                     const TemplateLookup& Lookup, bool WithCut);

struct ExpandOptions_T {
    bool EnvMacros = true; // $ENV:name$ in the template's own text
    bool Cut = true;       // @CUT,w@
};

// The expanded line, at most TEMPLATE_LINE_LEN characters unless the figure
// at its end reaches beyond them.
std::string ExpandTemplateFields(std::string_view Line, const TemplateLookup& Lookup,
                                 ExpandOptions_T Options = {});

} // namespace qv
