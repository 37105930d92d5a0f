/*
 * Edits the list keywords of the setup in one generic dialog driven by a table. RunListDialog
 * looks up the keyword's description, and ListDialog then loads the list from Setup.Config as rows
 * of plain strings, shows one row at a time and edits it field by field. Only Enter writes the
 * rows back and marks the keyword as changed. Rows have no field names, so the order of the
 * strings must agree between the table, Load and Store. The first field decides whether a row
 * counts as an entry at all.
 */
#include "setup/dialogs/list_dialogs.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "config/keyword_rows.h"
#include "config/list_fields.h"
#include "config/value_rows.h"
#include "foundation/strings.h"
#include "platform/console.h"
#include "setup/config/config_write.h"
#include "setup/config/setting_rules.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/modal_boxes.h"
#include "setup/menus/setup_state.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"

namespace qv::setup {

namespace {

constexpr std::string_view ADDRESS = "/:.0123456789";
constexpr std::string_view PHONE = "0123456789+-";
constexpr std::string_view RECIPIENT =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-\\&/@_#:.$";
// The function keys' exit codes are taken to follow one another, so F8 lies seven after F1.
constexpr uint8_t EXIT_F8 = EXIT_F1 + 7;
// An index into the Fields of the REPORT_TO kind; it must move along if a field is put in before
// the template.
constexpr size_t RECIPIENT_TEMPLATE = 2; // the field of a REPORT_TO entry

// One field of an entry, in one of three forms that Paint and Edit tell apart: a non-empty
// FlagLabel makes it a switch, otherwise Number makes it a number for Edit, and the rest are
// texts. A switch leaves Label and the widths at 0.
struct ListField_T {
    int Label;      // language text of the label
    int LabelWidth; // the label is padded or cut to it, then ":"
    int Row;        // of the help window
    int ValueWidth; // characters shown in the value line
    int MaxLen;     // texts: characters; numbers: digits
    int FieldWidth; // of a text field: visible characters + 1
    std::string_view Charset;
    bool Upper = false;
    bool Number = false;
    int32_t Min = 0, Max = 0;
    bool CommaField = false;         // written between commas: refuses "," and ";"
    std::string_view FlagLabel = {}; // a switch: its label, written at LabelCol
    int LabelCol = 0;
};

// The description of one keyword's dialog. Fields and NewEntry need the same length, because Paint
// and Edit use a field's index to reach its string in the shown entry.
struct ListDialogKind_T {
    KeywordId Keyword;
    size_t Capacity;
    uint8_t KeyHelp;
    std::vector<ListField_T> Fields;
    std::vector<std::string> NewEntry; // the fields of a new, cleared entry
};

using Entry = std::vector<std::string>;

// Makes a switch on row 4 of the help window, so switches of one dialog share that row and are
// kept apart by Col alone.
ListField_T Flag(std::string_view Label, int Col) {
    ListField_T F{0, 0, 4, 0, 0, 0, ""};
    F.FlagLabel = Label;
    F.LabelCol = Col;
    return F;
}

// The label text of the first AKA entry, the main address.
constexpr int TEXT_MAIN_ADDRESS = 253;
constexpr int TEXT_TEMPLATE_IS_FLAG = 456;

// The field of a row that takes the rest of the line (FAX_CALLER's name)
// may hold commas and semicolons: the viewer reads them as part of it.
bool TakesRestOfLine(KeywordId Keyword, size_t Field) {
    // With two fields, only index 1 can pass, as 1 + 1 == 2, and only if the keyword's row says
    // that its last field takes the rest.
    const KeywordRow_T& Row = RowOf(Keyword);
    return Row.LastTakesRest && Field + 1 == Row.Fields.size();
}

// A REPORT_TO template the viewer would take for a flag ("-x", "/HLD") is
// lost when the line is read: it is refused.
bool ReadsAsTemplate(std::string_view Template) {
    const std::string Kept(TrimBlanksView(Template));
    if (Kept.empty()) return true;
    // The two commas stand for an empty name and address, which puts the text in the template's
    // place. If the reader hands back anything but the same text, it would not survive being
    // written and read again.
    return ReadReportToFields(",," + Kept).Template == Kept;
}

// The columns a HIDE_LINE rule may name, as the viewer takes them.
const FieldRow_T& HideColumn() {
    // Field 1 is the column. Its limits serve both the number field in the dialog and the clamp in
    // Store, so the two cannot drift apart.
    return RowField(RowOf(KeywordId::HIDE_LINE), 1);
}

// For this keyword the width is taken from the row itself, not from one of its fields as Width
// does.
int ExtMailerWidth() {
    return static_cast<int>(RowOf(KeywordId::EXT_MAILER).Width);
}

// The characters the viewer keeps of field Index of a keyword's lines.
int Width(KeywordId Id, size_t Index) {
    return static_cast<int>(RowField(RowOf(Id), Index).Width);
}

const ListDialogKind_T* FindListKind(KeywordId Keyword) {
    const int Address = Width(KeywordId::AKA, 0);
    const int Column = static_cast<int>(FieldDigits(HideColumn()));
    // The table is built on the first call and lives until the program ends, so the returned
    // pointer stays valid and ListDialog can hold a reference to a kind. The widths are those
    // computed on that first call.
    static const ListDialogKind_T ListKinds[] = {
        {KeywordId::AKA,
         MAX_SETUP_AKAS,
         4,
         {{252, 20, 1, Address, Address, Address + 1, ADDRESS, true}},
         {""}},
        // Every line names one more mailer, as much of it as the viewer keeps.
        {KeywordId::EXT_MAILER,
         MAX_EXT_MAILERS,
         4,
         {{411, 20, 1, ExtMailerWidth(), ExtMailerWidth(), ExtMailerWidth() + 1, ""}},
         {""}},
        {KeywordId::FAX_CALLER,
         MAX_SETUP_FAX_CALLERS,
         3,
         {{343, 28, 1, 32, Width(KeywordId::FAX_CALLER, 0), 33, PHONE, false, false, 0, 0, true},
          {342, 28, 2, 32, Width(KeywordId::FAX_CALLER, 1), 33, "", false, false, 0, 0, true}},
         {"", ""}},
        {KeywordId::REPLACE_IN_FAXNR,
         MAX_SETUP_FAX_REPLACE,
         3,
         {{344, 28, 1, 32, Width(KeywordId::REPLACE_IN_FAXNR, 0), 33, PHONE, false, false, 0, 0,
           true},
          {345, 28, 2, 32, Width(KeywordId::REPLACE_IN_FAXNR, 1), 33, PHONE, false, false, 0, 0,
           true}},
         {"", ""}},
        {KeywordId::REPORT_TO,
         MAX_SETUP_RECIPIENTS,
         3,
         {{259, 20, 1, 40, Width(KeywordId::REPORT_TO, 0), 43, "", false, false, 0, 0, true},
          {256, 20, 2, Address, Width(KeywordId::REPORT_TO, 1), Address + 1, RECIPIENT, true, false,
           0, 0, true},
          {258, 20, 3, 40, Width(KeywordId::REPORT_TO, 2), 43, RECIPIENT, false, false, 0, 0, true},
          Flag("Flags               : -HLD:", 2),
          Flag("-CRA:", 35),
          Flag("-DIR:", 46),
          Flag("-IMM:", 57)},
         {"", "", "", "0", "0", "0", "0"}},
        // Column 0 hides the line wherever the text stands.
        {KeywordId::HIDE_LINE,
         MAX_SETUP_RULES,
         3,
         {{265, 14, 1, 49, Width(KeywordId::HIDE_LINE, 0), 50, "", false, false, 0, 0, true},
          {266, 14, 2, Column, Column, Column + 1, "", false, true, HideColumn().Min,
           HideColumn().Max},
          // Written as ",+": the text is matched in its case.
          Flag("+:", 2)},
         {"", "1", "0"}},
    };
    for (const ListDialogKind_T& Kind : ListKinds)
        if (Kind.Keyword == Keyword) return &Kind;
    return nullptr;
}

// Turns the configured list into rows of strings, in the field order of the keyword's kind. A
// keyword without a branch here gives an empty list, so a new kind needs one both here and in
// Store.
std::vector<Entry> Load(KeywordId Keyword) {
    const SetupConfig_T& C = Setup.Config;
    std::vector<Entry> Rows;
    if (Keyword == KeywordId::AKA)
        for (const std::string& A : C.Aka)
            Rows.push_back({A});
    if (Keyword == KeywordId::EXT_MAILER)
        for (const std::string& M : C.ExtMailers)
            Rows.push_back({M});
    if (Keyword == KeywordId::FAX_CALLER)
        for (const FaxCallerEntry_T& F : C.FaxCaller)
            Rows.push_back({F.Number, F.Name});
    if (Keyword == KeywordId::REPLACE_IN_FAXNR)
        for (const FaxReplaceEntry_T& F : C.ReplaceInFaxNr)
            Rows.push_back({F.From, F.To});
    const auto Bit = [](uint8_t B) { return std::string(B ? "1" : "0"); };
    if (Keyword == KeywordId::REPORT_TO)
        for (const SetupRecipient_T& R : C.ReportTo)
            Rows.push_back({R.Name, R.Address, R.Template, Bit(R.Hold), Bit(R.Crash), Bit(R.Direct),
                            Bit(R.Immediate)});
    if (Keyword == KeywordId::HIDE_LINE)
        for (const HideLineEntry_T& H : C.HideLine)
            Rows.push_back({H.Text, std::to_string(H.Pos), Bit(H.Plus)});
    return Rows;
}

// The reverse of Load: the old list is cleared and rebuilt from Rows, each string being picked by
// its position.
void Store(KeywordId Keyword, const std::vector<Entry>& Rows) {
    SetupConfig_T& C = Setup.Config;
    if (Keyword == KeywordId::AKA) {
        C.Aka.clear();
        for (const Entry& E : Rows)
            C.Aka.push_back(E[0]);
    }
    if (Keyword == KeywordId::EXT_MAILER) {
        C.ExtMailers.clear();
        for (const Entry& E : Rows)
            C.ExtMailers.push_back(E[0]);
    }
    if (Keyword == KeywordId::FAX_CALLER) {
        C.FaxCaller.clear();
        for (const Entry& E : Rows)
            C.FaxCaller.push_back({E[0], E[1]});
    }
    if (Keyword == KeywordId::REPLACE_IN_FAXNR) {
        C.ReplaceInFaxNr.clear();
        for (const Entry& E : Rows)
            C.ReplaceInFaxNr.push_back({E[0], E[1]});
    }
    if (Keyword == KeywordId::REPORT_TO) {
        C.ReportTo.clear();
        const auto Bit = [](const std::string& B) -> uint8_t { return B == "1" ? 1 : 0; };
        // Designated initializers must follow the order of the struct's members, so the indexes do
        // not run upwards: in an entry, 3 is hold, 4 crash, 5 direct and 6 immediate, as Load and
        // the switches have them.
        for (const Entry& E : Rows)
            C.ReportTo.push_back({.Name = E[0],
                                  .Address = E[1],
                                  .Crash = Bit(E[4]),
                                  .Hold = Bit(E[3]),
                                  .Immediate = Bit(E[6]),
                                  .Direct = Bit(E[5]),
                                  .Template = E[2]});
    }
    if (Keyword == KeywordId::HIDE_LINE) {
        C.HideLine.clear();
        for (const Entry& E : Rows) {
            // Stays 1 if the text holds no number or one too large for an int. The clamp comes
            // before the cast, so a value too big for a byte is limited and not wrapped.
            int Pos = 1;
            std::from_chars(E[1].data(), E[1].data() + E[1].size(), Pos);
            C.HideLine.push_back(
                {E[0], static_cast<uint8_t>(std::clamp(Pos, HideColumn().Min, HideColumn().Max)),
                 static_cast<uint8_t>(E[2] == "1" ? 1 : 0)});
        }
    }
}

class ListDialog {
  public:
    // The members are initialized in the order of their declaration, so rows_ must stay declared
    // before shown_, which reads it. An empty list starts on a new entry, with index_ 0 equal to
    // rows_.size().
    explicit ListDialog(const ListDialogKind_T& Kind)
        : kind_(Kind), rows_(Load(Kind.Keyword)), shown_(rows_.empty() ? Kind.NewEntry : rows_[0]) {
    }

    // Each round paints the entry, edits one field, puts the entry back into rows_ and then acts
    // on the key that ended the edit. Returns true after storing on Enter and false on Esc.
    bool Run() {
        if (Layout.KeyHelpHook) Layout.KeyHelpHook(kind_.KeyHelp, false);
        ClearHelpWindow();
        const size_t Count = kind_.Fields.size();
        for (;;) {
            Paint();
            const ListField_T& Current = kind_.Fields[field_];
            // REPORT_TO mixes texts and switches, so its key help is chosen again for every field.
            if (kind_.Keyword == KeywordId::REPORT_TO && Layout.KeyHelpHook)
                Layout.KeyHelpHook(Current.FlagLabel.empty() ? 3 : 6, false);
            const uint8_t Exit = Edit(Current, shown_[field_]);
            if (Exit == EXIT_ESC) break;
            // Must run before the keys below are handled: Show replaces shown_, and the tests
            // against rows_.size() rely on a freshly filled entry having joined the list.
            Keep();
            if (Exit == EXIT_ENTER) {
                HelpWindowHeader(0, 0, false);
                // Entries whose first field was emptied stay in rows_ while paging and are dropped
                // only here, whatever their other fields hold.
                std::erase_if(rows_, [](const Entry& E) { return E[0].empty(); });
                Store(kind_.Keyword, rows_);
                MarkChanged(kind_.Keyword);
                return true;
            }
            if (Exit == EXIT_TAB || Exit == EXIT_DOWN || Exit == EXIT_RIGHT)
                field_ = (field_ + 1) % Count;
            // Count is added first because the index is unsigned and must not go below zero: with
            // seven fields, 0 becomes (0 + 7 - 1) % 7 = 6.
            if (Exit == EXIT_SHIFT_TAB || Exit == EXIT_UP || Exit == EXIT_LEFT)
                field_ = (field_ + Count - 1) % Count;
            if (Exit == EXIT_PGUP && index_ > 0) Show(index_ - 1);
            // Paging on needs a filled first field and room below Capacity. With three entries,
            // index 2 moves to 3, which equals rows_.size() and so shows a new entry.
            if (Exit == EXIT_PGDN && !shown_[0].empty() && index_ < rows_.size() &&
                index_ + 1 < kind_.Capacity)
                Show(index_ + 1);
            // The index stays where it is, so the next entry moves up into view: deleting index 1
            // of three shows the former third, and deleting the last one shows a new entry. A new
            // entry that never joined the list has nothing to delete.
            if (Exit == EXIT_F8 && index_ < rows_.size()) {
                rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index_));
                Show(index_);
            }
        }
        HelpWindowHeader(0, 0, false);
        return false;
    }

  private:
    // Discards what shown_ held, so Keep has to come first. An Index equal to rows_.size() is
    // valid and means a new entry.
    void Show(size_t Index) {
        index_ = Index;
        field_ = 0;
        shown_ = Index < rows_.size() ? rows_[Index] : kind_.NewEntry;
    }

    // The shown entry goes back into the list; a new one joins it once its
    // first field holds something.
    void Keep() {
        if (index_ < rows_.size())
            rows_[index_] = shown_;
        else if (!shown_[0].empty())
            rows_.push_back(shown_);
    }

    std::string LabelOf(const ListField_T& F) const {
        const int Text =
            kind_.Keyword == KeywordId::AKA && index_ == 0 ? TEXT_MAIN_ADDRESS : F.Label;
        return PadCut(StripMenuMarks(GetText(Text)), F.LabelWidth) + ":";
    }

    void Paint() {
        // The entry's number is the first text parameter while the labels are fetched, and is
        // cleared again below so that it does not linger for later texts.
        SetTextParams(std::to_string(index_ + 1), "", "", "");
        for (size_t I = 0; I < kind_.Fields.size(); ++I) {
            const ListField_T& F = kind_.Fields[I];
            if (!F.FlagLabel.empty())
                PaintYesNoAt(F.FlagLabel, F.LabelCol, F.Row, shown_[I] == "1" ? 1 : 0, false);
            else
                PaintTextLine(LabelOf(F), F.Row, shown_[I], F.ValueWidth, I == 0);
        }
        HelpWindowHeader(static_cast<int>(index_) + 1, static_cast<int>(rows_.size()), true);
        SetTextParams("", "", "", "");
    }

    // Edits one field in the form its description asks for and returns the exit code. Value
    // changes only if the field is left by a key other than Esc. F must be the field at field_,
    // which the comma and template checks use.
    uint8_t Edit(const ListField_T& F, std::string& Value) {
        const bool CommaField = F.CommaField && !TakesRestOfLine(kind_.Keyword, field_);
        // Leaves room for the padded label, its colon and two more columns: a label width of 20
        // puts the field at HelpX + 23.
        const int X = Layout.HelpX + F.LabelWidth + 3;
        const int Y = Layout.HelpY + F.Row;
        uint8_t Exit = EXIT_ESC;
        if (!F.FlagLabel.empty()) {
            uint8_t Flag = Value == "1" ? 1 : 0;
            // The position is that of the label's last character: "-CRA:" at column 35 has five
            // characters, which gives 35 + 5 - 1 = 39.
            EditYesNo(Layout.HelpX + F.LabelCol + static_cast<int>(F.FlagLabel.size()) - 1, Y,
                      ValueAttr, FieldEditAttr, GetText(TEXT_YES), GetText(TEXT_NO), Flag, Exit);
            if (Exit != EXIT_ESC) Value.assign(1, Flag ? '1' : '0');
            return Exit;
        }
        if (F.Number) {
            // A text that is no number leaves the minimum as the starting value.
            int32_t Number = F.Min;
            std::from_chars(Value.data(), Value.data() + Value.size(), Number);
            EditNumber(X, Y, ValueAttr, FieldEditAttr, FieldMarkerAttr, F.MaxLen, F.Min, F.Max,
                       Number, Exit);
            if (Exit != EXIT_ESC) Value = std::to_string(Number);
            return Exit;
        }
        // A refused text stays in the field to be mended.
        std::string Edited = Value;
        for (;;) {
            if (F.Upper)
                EditStringWideUpper(X, Y, ValueAttr, FieldEditAttr, FieldMarkerAttr, F.MaxLen,
                                    F.FieldWidth, F.Charset, Edited, Exit);
            else
                EditStringWide(X, Y, ValueAttr, FieldEditAttr, FieldMarkerAttr, F.MaxLen,
                               F.FieldWidth, F.Charset, Edited, Exit);
            // Tested before the checks below, so Esc gets out even while the text is one they
            // refuse.
            if (Exit == EXIT_ESC) return Exit;
            // A comma or semicolon would split the line when it is read again.
            if (CommaField && !FitsCommaField(Edited)) {
                console::Beep();
                continue;
            }
            if (kind_.Keyword == KeywordId::REPORT_TO && field_ == RECIPIENT_TEMPLATE &&
                !ReadsAsTemplate(Edited)) {
                ShowOkBox(16, 5, 64, 11, GetText(TEXT_TEMPLATE_IS_FLAG), "", "", true);
                continue;
            }
            Value = Edited;
            return Exit;
        }
    }

    // Refers to an entry of the static table in FindListKind; it is not a copy.
    const ListDialogKind_T& kind_;
    std::vector<Entry> rows_;
    Entry shown_;
    // Ranges from 0 to rows_.size(); the upper end stands for a new entry not yet in the list.
    size_t index_ = 0;
    size_t field_ = 0;
};

} // namespace

// True means that the keyword has a dialog and it was run, even if the user left it with Esc;
// Run's own result is not passed on.
bool RunListDialog(KeywordId Keyword) {
    const ListDialogKind_T* Kind = FindListKind(Keyword);
    if (!Kind) return false;
    ListDialog(*Kind).Run();
    return true;
}

} // namespace qv::setup
