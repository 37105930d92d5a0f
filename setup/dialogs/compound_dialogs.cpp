// The dialogs of FAX_LOG (its kind, path and title) and BBS_SUBST (which
// mailer task hands its callers to which BBS line). Both edit copies: Enter
// stores and marks the keyword, Esc leaves it as it was.
#include "setup/dialogs/compound_dialogs.h"

#include <string>
#include <vector>

#include "config/keyword_rows.h"
#include "config/value_forms.h"
#include "platform/console.h"
#include "setup/config/config_write.h"
#include "setup/config/setting_rules.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/setup_state.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

// Passed to the editor of the path field. It holds neither comma nor blank; the title is given no
// such set and goes through FitsCommaField instead.
constexpr std::string_view PATH =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@/$";
constexpr uint8_t EXIT_F8 = EXIT_F1 + 7;

void ShowKeyHelp(uint8_t Variant) {
    if (Layout.KeyHelpHook) Layout.KeyHelpHook(Variant, false);
}

// ---- FAX_LOG

struct FaxLogEdit_T {
    uint8_t Choice = 1; // kind + 1
    std::string Path, Title;
};
// Kept outside the dialog because FaxLogKindHook takes no arguments and has to see the choice
// while EditChoice is still running.
FaxLogEdit_T FaxEdit;

std::string FaxLabel(int Text) {
    return PadCut(GetText(Text), 28) + ":";
}

// Shows or blanks the path and title lines as the chosen kind asks.
void FaxLogKindHook() {
    // Kind 0 has neither path nor title, so both rows are blanked on the screen. The texts stay in
    // FaxEdit and come back when another kind is chosen.
    if (FaxEdit.Choice == 1) {
        for (const int Row : {2, 3})
            VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + Row, LabelAttr, FillString(66, ' '));
        ShowKeyHelp(9);
        return;
    }
    PaintTextLine(FaxLabel(341), 2, FaxEdit.Path, 33, false);
    PaintTextLine(FaxLabel(250), 3, FaxEdit.Title, 33, false);
    ShowKeyHelp(8);
}

// ---- BBS_SUBST

struct SubstEdit_T {
    BbsSubst_T Entry;
    // 1 when the entry names a substitute. It is set from Entry.To at the start of each pass and
    // runs ahead of it while the yes/no field is edited.
    uint8_t Toggle = 0;
    TaskRange_T Range;
};
SubstEdit_T SubstEdit;

// The task field of a BBS_SUBST line: its width.
const FieldRow_T& TaskField() {
    return RowField(RowOf(KeywordId::BBS_SUBST), 0);
}

void PaintSubstTo() {
    // During the yes/no field To may still be SUBST_NONE with the toggle at 1. The number shown
    // then is the first of the range, the same one the dialog stores afterwards.
    const std::string Value = SubstEdit.Toggle == 0 ? std::string(NO_SUBSTITUTE_WORD)
                              : SubstEdit.Entry.To == SUBST_NONE
                                  ? std::to_string(SubstEdit.Range.First)
                                  : std::to_string(SubstEdit.Entry.To);
    PaintTextLine(PadCut(GetText(269), 21) + ":", 3, Value, 2, false);
}

void SubstToggleHook() {
    PaintSubstTo();
}

} // namespace

void RunFaxLogDialog() {
    SetupConfig_T& C = Setup.Config;
    FaxEdit = {static_cast<uint8_t>(C.FaxLogKind + 1), C.FaxLogPath, C.FaxLogTitle};
    FieldGlobals.ChoiceTexts[1] = GetText(339);
    // The kinds after the internal one by the words the line gives them.
    const std::span<const Choice_T> Kinds = ChoicesOf(KeywordId::FAX_LOG);
    // Choice texts start at place 1, so Kinds[1] goes to place 2 and a choice is the kind plus
    // one. Place 1 has its own text from above.
    for (size_t I = 1; I < Kinds.size(); ++I)
        FieldGlobals.ChoiceTexts[I + 1] = std::string(Kinds[I].Word);
    FieldGlobals.ChoiceCount = static_cast<int>(Kinds.size());
    const int X = Layout.HelpX + 31;
    int Field = 1;
    uint8_t Exit = EXIT_ESC;
    for (;;) {
        if (Field == 1) {
            // Set for this one field and taken back right after it, so the text fields do not
            // trigger the repaint.
            FieldGlobals.FieldChangeHook = FaxLogKindHook;
            EditChoice(X, Layout.HelpY + 1, ValueAttr, FieldEditAttr, 10, FaxEdit.Choice, Exit);
            FieldGlobals.FieldChangeHook = NoOperation;
        } else {
            ShowKeyHelp(2);
            std::string& Value = Field == 2 ? FaxEdit.Path : FaxEdit.Title;
            // Edited apart from Value: after Esc or a refused title the last accepted text still
            // stands, and a refused field opens with it again.
            std::string Edited = Value;
            EditStringWide(X, Layout.HelpY + Field, ValueAttr, FieldEditAttr, FieldMarkerAttr,
                           static_cast<int>(SETUP_TEXT_LEN), 34, Field == 2 ? PATH : "", Edited,
                           Exit);
            // The title stands between commas in the FAX_LOG line.
            if (Exit != EXIT_ESC && Field == 3 && !FitsCommaField(Edited)) {
                console::Beep();
                continue;
            }
            if (Exit != EXIT_ESC) Value = Edited;
        }
        // Leaves on Enter and on lower codes; the codes above it move between the fields.
        if (Exit <= EXIT_ENTER) break;
        // Without a fax log there is no path or title to go to.
        if (FaxEdit.Choice == 1) {
            Field = 1;
            continue;
        }
        if (Exit == EXIT_TAB || Exit == EXIT_DOWN) Field = Field % 3 + 1;
        if (Exit == EXIT_SHIFT_TAB || Exit == EXIT_UP) Field = Field == 1 ? 3 : Field - 1;
    }
    if (Exit != EXIT_ENTER) return;
    C.FaxLogKind = static_cast<uint8_t>(FaxEdit.Choice - 1);
    // Path and title are stored with kind 0 as well, so they are there again when the kind changes
    // later.
    C.FaxLogPath = FaxEdit.Path;
    C.FaxLogTitle = FaxEdit.Title;
    MarkChanged(KeywordId::FAX_LOG);
}

void RunBbsSubstDialog() {
    SetupConfig_T& C = Setup.Config;
    // The work goes on in a copy, so Esc needs no undo. Index may equal Rows.size(): that place
    // shows NewEntry, which joins Rows on Enter and not by paging.
    std::vector<BbsSubst_T> Rows = C.BbsSubst;
    SubstEdit.Range = BbsSubstRange(C);
    const TaskRange_T& Range = SubstEdit.Range;
    const BbsSubst_T NewEntry{static_cast<uint8_t>(Range.First), SUBST_NONE};
    size_t Index = 0;
    int Field = 1;
    SubstEdit.Entry = Rows.empty() ? NewEntry : Rows[0];
    ShowKeyHelp(4);
    ClearHelpWindow();
    const auto Show = [&](size_t I) {
        Index = I;
        Field = 1;
        SubstEdit.Entry = I < Rows.size() ? Rows[I] : NewEntry;
    };
    for (;;) {
        BbsSubst_T& E = SubstEdit.Entry;
        // Worked out anew from To on each pass, as paging or deleting may have brought in another
        // entry.
        SubstEdit.Toggle = E.To != SUBST_NONE ? 1 : 0;
        PaintFlagLine(PadCut(GetText(267), 44) + ":", 1, SubstEdit.Toggle, GetText(TEXT_YES),
                      GetText(TEXT_NO), true);
        PaintTextLine(PadCut(GetText(268), 21) + ":", 2, std::to_string(E.From), 2, false);
        PaintSubstTo();
        HelpWindowHeader(static_cast<int>(Index) + 1, static_cast<int>(Rows.size()), true);
        uint8_t Exit = EXIT_ESC;
        if (Field == 1) {
            const uint8_t Before = SubstEdit.Toggle;
            FieldGlobals.FieldChangeHook = SubstToggleHook;
            EditYesNo(Layout.HelpX + 47, Layout.HelpY + 1, ValueAttr, FieldEditAttr,
                      GetText(TEXT_YES), GetText(TEXT_NO), SubstEdit.Toggle, Exit);
            FieldGlobals.FieldChangeHook = NoOperation;
            if (Exit != EXIT_ESC) {
                if (SubstEdit.Toggle == 0) E.To = SUBST_NONE;
                // A substitute that has just been turned on needs a task to start from; one that
                // was already on keeps its To.
                if (SubstEdit.Toggle == 1 && Before == 0) E.To = static_cast<uint8_t>(Range.First);
            }
        } else {
            // The task is shown as it stands; a number typed is brought into
            // the task range, passing through the field leaves the task.
            uint8_t& Task = Field == 2 ? E.From : E.To;
            int32_t Value = Task;
            EditNumber(Layout.HelpX + 24, Layout.HelpY + Field, ValueAttr, FieldEditAttr,
                       FieldMarkerAttr, static_cast<int>(FieldDigits(TaskField())), Range.First,
                       Range.Last, Value, Exit);
            if (Exit != EXIT_ESC) Task = static_cast<uint8_t>(Value);
        }
        if (Exit == EXIT_ESC) break;
        // Has to come before the moves below, because Show overwrites Entry and the edits of this
        // row would be lost.
        if (Index < Rows.size()) Rows[Index] = E;
        if (Exit == EXIT_ENTER) {
            if (Index >= Rows.size() && Rows.size() < MAX_SETUP_BBS_SUBST) Rows.push_back(E);
            HelpWindowHeader(0, 0, false);
            C.BbsSubst = Rows;
            MarkChanged(KeywordId::BBS_SUBST);
            return;
        }
        // Without a substitute the third field is passed over: Tab goes from 2 to 1, Shift-Tab
        // from 1 to 2.
        const int Last = E.To != SUBST_NONE ? 3 : 2;
        if (Exit == EXIT_TAB || Exit == EXIT_DOWN) Field = Field >= Last ? 1 : Field + 1;
        if (Exit == EXIT_SHIFT_TAB || Exit == EXIT_UP) Field = Field == 1 ? Last : Field - 1;
        if (Exit == EXIT_PGUP && Index > 0) Show(Index - 1);
        // Goes at most to the free place after the last row: with two rows, from index 1 to 2 and
        // no further. MAX_SETUP_BBS_SUBST bounds the index as well.
        if (Exit == EXIT_PGDN && Index < Rows.size() && Index + 1 < MAX_SETUP_BBS_SUBST)
            Show(Index + 1);
        if (Exit == EXIT_F8 && Index < Rows.size()) {
            Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(Index));
            // The following row has moved to this index; if the last row was deleted, NewEntry is
            // shown.
            Show(Index);
        }
    }
    HelpWindowHeader(0, 0, false);
}

} // namespace qv::setup
