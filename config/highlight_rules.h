#pragma once
// The HIDE_LINE, HIGHLIGHT, HIGHLIGHT_LINE and HIGHLIGHT_IF rules: which log
// lines the viewer hides, which texts and lines it colours, and which
// sessions the session list shows in a rule's colours.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr size_t MAX_HIGHLIGHT_RULES = 50; // per table; further lines are ignored
inline constexpr size_t RULE_TEXT_LEN = 80;       // the text a rule looks for
inline constexpr uint8_t RULE_ANYWHERE = 255;     // Pos: anywhere in the line (0 too)
inline constexpr uint8_t RULE_KEEP_COLOR = 255;   // Fg/Bg: leave the colour unchanged

struct HighlightRule_T {
    std::string Text;            // at most RULE_TEXT_LEN, never empty
    uint8_t Pos = RULE_ANYWHERE; // 1-based column where Text must stand
    uint8_t Fg = RULE_KEEP_COLOR;
    uint8_t Bg = RULE_KEEP_COLOR;
    uint8_t CaseSensitive = 0;
};

extern std::vector<HighlightRule_T> HideLineRules;      // HIDE_LINE
extern std::vector<HighlightRule_T> HighlightRules;     // HIGHLIGHT
extern std::vector<HighlightRule_T> HighlightLineRules; // HIGHLIGHT_LINE
extern std::vector<HighlightRule_T> HighlightIfRules;   // HIGHLIGHT_IF

// Set while the last line IsLineVisible let through was empty; the log
// viewer clears it whenever it starts drawing or searching afresh.
extern uint8_t LastShownLineEmpty;

// The text colours a line is drawn in.
struct TextColors_T {
    uint8_t Fg = 7;
    uint8_t Bg = 0;
    friend bool operator==(const TextColors_T&, const TextColors_T&) = default;
};

// Values without their keyword, fields separated by commas; a "+" after the
// last field makes the rule case-sensitive. A rule with an empty text is
// ignored: it would match every line.
void ParseHideLineRule(std::string_view Value);      // text, position
void ParseHighlightRule(std::string_view Value);     // text, fg, bg
void ParseHighlightLineRule(std::string_view Value); // text, position, fg, bg
void ParseHighlightIfRule(std::string_view Value);   // text, fg, bg

uint8_t GetHideLineCount();
uint8_t GetHighlightIfCount();

// False when a hide rule matches (only with ApplyHideRules) or when the line
// is empty and the last shown line was empty too (runs of empty lines show
// as one).
bool IsLineVisible(std::string_view Line, bool ApplyHideRules);

// Every matching line rule in order sets its colours (each unless
// RULE_KEEP_COLOR), so a later rule wins.
void ApplyHighlightLineColors(std::string_view Line, TextColors_T& Current);

// One coloured piece of a log-viewer row: the first occurrence of a word
// rule's text, clipped to the text area (screen columns 4..77).
struct HighlightSpan_T {
    int ScreenColumn; // 4..77
    std::string Text;
    TextColors_T Colors;
};

inline constexpr int LOG_TEXT_FIRST_COLUMN = 4;
inline constexpr int LOG_TEXT_WIDTH = 74;

// The pieces to write over a row showing Line from character FirstColumn on
// (1-based), each word rule in order. Current holds the row's colours before
// the first rule; every rule whose text occurs sets its colours into it, as
// the screen's colours would be set, even when its match is not visible.
std::vector<HighlightSpan_T> FindHighlightWords(std::string_view Line, int FirstColumn,
                                                TextColors_T& Current);

// Index := the 1-based number of the last session rule whose text occurs in
// Line; unchanged when none does.
void FindHighlightIfRule(std::string_view Line, uint8_t& Index);

// The session rule's colours (each unless RULE_KEEP_COLOR); 0 changes nothing.
void ApplyHighlightIfColors(uint8_t RuleIndex, TextColors_T& Current);

// The same three on the console: the current text attribute (TextAttr) is
// the colours, and DrawHighlightWords writes the pieces on the output
// position's row, leaving the last rule's colours set.
void ApplyHighlightLineColors(std::string_view Line);
void DrawHighlightWords(std::string_view Line, int FirstColumn);
void ApplyHighlightIfColors(uint8_t RuleIndex);

// Empties all four tables.
void ResetHighlightRules();
void InitHighlightUnit();

} // namespace qv
