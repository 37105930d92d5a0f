/*
 * Turns the values of the rule keywords into four tables and matches log lines against them, to
 * hide a line, recolour it, pick out the coloured words in it or note which session rule it meets.
 * The Parse functions fill the tables through AddRule and ParseRule; the colouring functions walk
 * them in order, so the last rule to set a colour wins. LineForms hands each rule the line in the
 * case its text was stored in. IsLineVisible remembers its last result in LastShownLineEmpty, so
 * lines must reach it in the order they are shown.
 */
#include "config/highlight_rules.h"

#include <algorithm>

#include "config/cfg_text.h"
#include "config/colors.h"
#include "config/keyword_rows.h"
#include "foundation/numbers.h"

namespace qv {

std::vector<HighlightRule_T> HideLineRules;
std::vector<HighlightRule_T> HighlightRules;
std::vector<HighlightRule_T> HighlightLineRules;
std::vector<HighlightRule_T> HighlightIfRules;
uint8_t LastShownLineEmpty = 0;

namespace {

enum RuleFields { WithPos = 1, WithColors = 2 };

// Reads "text[,pos][,fg,bg][,+]" into a rule; false when the rule is useless.
bool ParseRule(std::string_view Value, int Fields, HighlightRule_T& Rule) {
    std::string_view Rest = Value;
    const std::string_view Text = StripQuotesView(TakeField(Rest, ','));
    if (Text.empty()) return false;
    // One row serves all four keywords: their text fields share RULE_TEXT, and a position is read
    // just for HIDE_LINE and HIGHLIGHT_LINE, which both have it as field 1.
    const KeywordRow_T& Row = RowOf(KeywordId::HIGHLIGHT_LINE);
    Rule.Text = cfg::CutTo(Text, RowField(Row, 0).Width);
    if (Fields & WithPos) {
        const NumberField_T Pos = ReadNumberField(RowField(Row, 1), TakeField(Rest, ','));
        if (Pos.Status == NumberRead::OutOfRange) return false; // no log line reaches that column
        // The range ends at 254, so the cast fits and a given column never equals RULE_ANYWHERE.
        Rule.Pos = Pos.Status == NumberRead::NotGiven || Pos.Value == 0
                       ? RULE_ANYWHERE
                       : static_cast<uint8_t>(Pos.Value);
    }
    if (Fields & WithColors) {
        Rule.Fg = FgColorByName(TrimTrailingBlanksView(TakeField(Rest, ',')));
        Rule.Bg = BgColorByName(TrimTrailingBlanksView(TakeField(Rest, ',')));
    }
    // What is left after the expected fields decides the case. A HIGHLIGHT value "abc,+" hands its
    // "+" to the foreground and stays case-blind; "abc,,,+" is case-sensitive.
    Rule.CaseSensitive = !Rest.empty() && Rest.front() == '+';
    if (!Rule.CaseSensitive) Rule.Text = UpCaseAscii(Rule.Text);
    return true;
}

void AddRule(std::vector<HighlightRule_T>& Table, std::string_view Value, int Fields) {
    // The limit also keeps rule counts and 1-based rule numbers within uint8_t.
    if (Table.size() >= MAX_HIGHLIGHT_RULES) return;
    HighlightRule_T Rule;
    if (ParseRule(Value, Fields, Rule)) Table.push_back(std::move(Rule));
}

// The line as the rule compares it: upper-cased unless case-sensitive.
// Rule texts of case-blind rules are kept upper-cased already.
class LineForms {
  public:
    explicit LineForms(std::string_view Line) : Line_(Line) {}
    std::string_view For(const HighlightRule_T& Rule) {
        if (Rule.CaseSensitive) return Line_;
        // Upper-cased once, at the first case-blind rule, and reused for later ones; the view of
        // it lives no longer than this object.
        if (!HaveUpper_) {
            Upper_ = UpCaseAscii(Line_);
            HaveUpper_ = true;
        }
        return Upper_;
    }

  private:
    std::string_view Line_;
    std::string Upper_;
    bool HaveUpper_ = false;
};

bool RuleMatches(const HighlightRule_T& Rule, std::string_view Line) {
    if (Rule.Pos == 0 || Rule.Pos == RULE_ANYWHERE)
        return Line.find(Rule.Text) != std::string_view::npos;
    // Pos 3 compares from index 2. The length test comes first because substr throws when it
    // starts past the end; a line too short for the whole text yields a shorter piece and no
    // match.
    const size_t At = Rule.Pos - 1u;
    return At <= Line.size() && Line.substr(At, Rule.Text.size()) == Rule.Text;
}

void SetColors(const HighlightRule_T& Rule, TextColors_T& Current) {
    if (Rule.Fg != RULE_KEEP_COLOR) Current.Fg = Rule.Fg;
    if (Rule.Bg != RULE_KEEP_COLOR) Current.Bg = Rule.Bg;
}

} // namespace

void ParseHideLineRule(std::string_view Value) {
    AddRule(HideLineRules, Value, WithPos);
}
void ParseHighlightRule(std::string_view Value) {
    AddRule(HighlightRules, Value, WithColors);
}
void ParseHighlightLineRule(std::string_view Value) {
    AddRule(HighlightLineRules, Value, WithPos | WithColors);
}
void ParseHighlightIfRule(std::string_view Value) {
    AddRule(HighlightIfRules, Value, WithColors);
}

uint8_t GetHideLineCount() {
    return static_cast<uint8_t>(HideLineRules.size());
}
uint8_t GetHighlightIfCount() {
    return static_cast<uint8_t>(HighlightIfRules.size());
}

bool IsLineVisible(std::string_view Line, bool ApplyHideRules) {
    if (ApplyHideRules && !HideLineRules.empty()) {
        LineForms Forms(Line);
        // A hidden line returns before LastShownLineEmpty is touched, so two empty lines with just
        // hidden ones between them still show as one.
        for (const HighlightRule_T& Rule : HideLineRules)
            if (RuleMatches(Rule, Forms.For(Rule))) return false;
    }
    if (!Line.empty()) {
        LastShownLineEmpty = 0;
        return true;
    }
    if (LastShownLineEmpty) return false;
    LastShownLineEmpty = 1;
    return true;
}

void ApplyHighlightLineColors(std::string_view Line, TextColors_T& Current) {
    LineForms Forms(Line);
    for (const HighlightRule_T& Rule : HighlightLineRules)
        if (RuleMatches(Rule, Forms.For(Rule))) SetColors(Rule, Current);
}

std::vector<HighlightSpan_T> FindHighlightWords(std::string_view Line, int FirstColumn,
                                                TextColors_T& Current) {
    std::vector<HighlightSpan_T> Spans;
    if (FirstColumn < 1) FirstColumn = 1;
    LineForms Forms(Line);
    for (const HighlightRule_T& Rule : HighlightRules) {
        // Upper-casing must keep each character's place, as Found also serves as an index into
        // Line below.
        const size_t Found = Forms.For(Rule).find(Rule.Text);
        if (Found == std::string_view::npos) continue;
        SetColors(Rule, Current);
        const int P = static_cast<int>(Found) + 1;
        const int Length = static_cast<int>(Rule.Text.size());
        int From = P; // first character of the match that is shown
        int Column = P - FirstColumn + LOG_TEXT_FIRST_COLUMN;
        if (P < FirstColumn) {
            // With FirstColumn 10, a 5-character match at 5 covers 5 to 9 and is skipped; one at 8
            // shows its last three characters, 10 to 12, from screen column 4.
            if (P + Length <= FirstColumn) continue; // wholly left of the visible part
            From = FirstColumn;
            Column = LOG_TEXT_FIRST_COLUMN;
        }
        // Columns left up to the right edge: a match at 73 with FirstColumn 1 lands on column 76
        // and keeps at most two characters.
        const int Room = LOG_TEXT_WIDTH - (Column - LOG_TEXT_FIRST_COLUMN);
        const int Count = std::min(P + Length - From, Room);
        if (Count <= 0) continue;
        // The shown characters are the line's own, not the rule's upper-cased text.
        Spans.push_back({Column, std::string(Line.substr(From - 1, Count)), Current});
    }
    return Spans;
}

void FindHighlightIfRule(std::string_view Line, uint8_t& Index) {
    LineForms Forms(Line);
    for (size_t I = 0; I < HighlightIfRules.size(); ++I)
        if (Forms.For(HighlightIfRules[I]).find(HighlightIfRules[I].Text) != std::string_view::npos)
            Index = static_cast<uint8_t>(I + 1);
}

void ApplyHighlightIfColors(uint8_t RuleIndex, TextColors_T& Current) {
    if (RuleIndex == 0 || RuleIndex > HighlightIfRules.size()) return;
    SetColors(HighlightIfRules[RuleIndex - 1], Current);
}

void ResetHighlightRules() {
    HideLineRules.clear();
    HighlightRules.clear();
    HighlightLineRules.clear();
    HighlightIfRules.clear();
    LastShownLineEmpty = 0;
}

void InitHighlightUnit() {
    ResetHighlightRules();
}

} // namespace qv
