/*
 * Shows, for a menu item's help number, its explanation and its present value. ShowItemHelp fills
 * in the text parameters and then opens the explanation box. ShowItemValue goes through four row
 * tables, then the lists, then the values made of several parts, and restores the window if
 * nothing fits. The tables hold labels, while the value is reached through the keyword that
 * carries the same help number. FieldGlobals.ChoiceTexts is shared scratch space counted from 1,
 * so each user fills it just before reading it.
 */
#include "setup/dialogs/item_help.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "config/keyword_rows.h"
#include "config/value_forms.h"
#include "setup/config/config_fields.h"
#include "setup/config/config_write.h"
#include "setup/config/help_texts.h"
#include "setup/config/keyword_table.h"
#include "setup/config/setting_rules.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/modal_boxes.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

using C = SetupConfig_T;

// The last column of the help window a value line may reach.
constexpr int HELP_VALUE_END = 62;

// The text and code of the mailer and BBS entries, as their explanations
// name them; the entry of a definition file has no such name.
void SetChoiceNames(KeywordId Id) {
    // The codes count from 0 and the choice texts from 1, as the submenu's Selected does: Codes[0]
    // goes to slot 1. The loop ends at the first code without a name.
    const std::span<const Choice_T> Codes = ChoicesOf(Id);
    for (size_t I = 0; I < Codes.size() && !Codes[I].Name.empty(); ++I)
        FieldGlobals.ChoiceTexts[I + 1] =
            "\"" + std::string(Codes[I].Name) + "\" (" + std::string(Codes[I].Word) + ")";
}

// Gives an empty text when there is no submenu or its selection is out of range. That text is
// static because a reference to it is returned.
const std::string& ChoiceText(const MenuNode_T* Submenu) {
    static const std::string None;
    if (!Submenu || Submenu->Selected < 1 || Submenu->Selected > MAX_CHOICES) return None;
    return FieldGlobals.ChoiceTexts[Submenu->Selected];
}

std::string Cleaned(int Text) {
    return StripMenuMarks(GetText(Text));
}

// The colon comes on top of Width, so a label of 25 takes 26 columns.
std::string Label(std::string_view Text, int Width, bool Colon = true) {
    return PadCut(Text, Width) + (Colon ? ":" : "");
}

// ---- the value lines

// The value lines of the items of one keyword: the label (its text and
// width); the value is the keyword's, found by the item's help number, and
// shown as wide as the viewer keeps it.
struct YesNoRow_T {
    uint8_t Help;
    uint16_t Text;
    uint8_t Width;
    bool Colon;
    // Shows a stored 0 as 1 and a stored 1 as 0, for an item that asks the opposite of what its
    // keyword says; help 60 is the one row that sets it.
    bool Inverse = false;
};
// The keyword of each row must keep its value in a byte, as ShowItemValue reads Field->Byte
// without testing it. A help number belongs in one table only, since the first match wins.
constexpr YesNoRow_T YesNoRows[] = {
    {18, 34, 25, true},  {20, 36, 25, true},       {24, 40, 25, true},  {25, 41, 28, true},
    {26, 42, 28, true},  {27, 43, 28, true},       {28, 44, 28, true},  {29, 45, 28, true},
    {30, 46, 28, true},  {31, 47, 28, true},       {32, 48, 28, true},  {33, 49, 28, true},
    {39, 66, 20, true},  {43, 70, 26, false},      {44, 71, 26, false}, {47, 17, 25, true},
    {58, 90, 28, true},  {60, 87, 28, true, true}, {61, 84, 28, true},  {62, 85, 28, true},
    {68, 96, 28, true},  {69, 97, 28, true},       {70, 98, 28, true},  {78, 288, 28, true},
    {83, 293, 28, true}, {89, 402, 28, true},      {93, 406, 28, true}, {99, 416, 31, true},
};

struct TextRow_T {
    uint8_t Help;
    uint16_t Text;
    // False takes the text as it stands, menu marks and all; help 57 is the one such row.
    bool Clean;
    uint8_t Width;
};
// These rows need a keyword with a text field, since Field->Text is read untested.
constexpr TextRow_T TextRows[] = {
    {1, 9, true, 20},    {2, 9, true, 20},    {10, 19, true, 25},   {14, 30, true, 25},
    {45, 255, true, 32}, {49, 72, true, 25},  {50, 73, true, 25},   {57, 256, false, 8},
    {67, 95, true, 25},  {82, 292, true, 12}, {130, 417, true, 22}, {131, 418, true, 22},
};

// Align: the characters a shorter number is right-aligned in; a longer one
// is shown whole.
struct NumberRow_T {
    uint8_t Help;
    uint16_t Text;
    uint8_t Width;
    uint8_t Align;
};
// The value may be a byte, a word or a long; ShowItemValue takes whichever the field has.
constexpr NumberRow_T NumberRows[] = {
    {35, 61, 25, 2},   {36, 62, 28, 3},   {46, 18, 25, 3},   {63, 88, 36, 2},
    {86, 299, 32, 2},  {87, 400, 32, 9},  {88, 401, 32, 9},  {132, 420, 22, 3},
    {133, 421, 22, 3}, {134, 422, 22, 3}, {135, 423, 22, 3},
};

// Items whose value stands under its label with 66 columns to itself, so the row needs no label
// width.
struct BelowRow_T {
    uint8_t Help;
    uint16_t Text;
};
constexpr BelowRow_T BelowRows[] = {
    {3, 11},   {13, 29},  {16, 32},  {17, 33},  {21, 37},  {22, 38},   {23, 39},
    {37, 63},  {38, 65},  {40, 67},  {48, 10},  {51, 74},  {52, 75},   {53, 77},
    {54, 78},  {55, 79},  {56, 80},  {66, 94},  {71, 99},  {72, 280},  {73, 282},
    {77, 286}, {79, 289}, {80, 37},  {81, 79},  {84, 294}, {90, 403},  {91, 404},
    {92, 405}, {94, 409}, {95, 410}, {97, 414}, {98, 415}, {143, 452}, {144, 453},
};

// The item of help 2 is the language submenu's, which shows LANGUAGE.
constexpr uint8_t HELP_LANGUAGE_MENU = 2;

// The keyword's field an item shows, by the item's help number.
const SimpleField_T* FieldOfHelp(uint8_t Help) {
    const auto& Table = KeywordTable();
    // Help 2 matches no keyword for this purpose, so it borrows the number of LANGUAGE and finds
    // that field.
    const uint8_t Wanted = Help == HELP_LANGUAGE_MENU ? Table[kw::LANGUAGE].HelpNo : Help;
    // The place in the table is the keyword's index, which SimpleField expects. The first row with
    // the number wins.
    for (size_t I = 0; I < Table.size(); ++I)
        if (Table[I].HelpNo == Wanted) return SimpleField(static_cast<int>(I));
    // Without a field ShowItemValue passes over the row tables and goes on to lists and compound
    // values.
    return nullptr;
}

// A value shown beside its label: as wide as the viewer keeps it, but not
// past the help window.
int ShownWidth(const SimpleField_T& F, int LabelWidth) {
    // Beside a label of 25 there are 62 - 25 = 37 columns: a field of 60 is cut to 37, one of 12
    // keeps its 12.
    return std::min(static_cast<int>(F.Width), HELP_VALUE_END - LabelWidth);
}

// IsList tells an empty list from an item that is no list, as both return 0. A new list keyword
// needs a case here to have its count shown.
size_t ListCount(uint8_t Help, const C& X, bool& IsList) {
    IsList = true;
    switch (Help) {
    case 15:
        return X.Log.size();
    case 19:
        return X.ReportTo.size();
    case 34:
        return X.Aka.size();
    case 96:
        return X.ExtMailers.size();
    case 59:
        return X.HideLine.size();
    case 65:
        return X.BbsSubst.size();
    case 75:
        return X.FaxCaller.size();
    case 76:
        return X.ReplaceInFaxNr.size();
    default:
        IsList = false;
        return 0;
    }
}

// The array length is deduced from the table, so rows can be added freely. The result points into
// the table, or is null when no row has the number.
template <typename Row, size_t N> const Row* Find(const Row (&Rows)[N], uint8_t Help) {
    for (const Row& R : Rows)
        if (R.Help == Help) return &R;
    return nullptr;
}

// Fills the slots from 1 in the order given, which must be the order the choice index counts in. A
// list has to stay shorter than MAX_CHOICES, because SHOWN_AS_IS uses that last slot for a code
// without an entry.
void SetPaddedChoices(std::initializer_list<int> Texts, int Width, bool Clean) {
    size_t I = 1;
    for (const int T : Texts)
        FieldGlobals.ChoiceTexts[I++] = PadCut(Clean ? Cleaned(T) : GetText(T), Width);
}

// A stored code the submenu has no entry for is shown as it stands.
constexpr size_t SHOWN_AS_IS = MAX_CHOICES;

// The tasks with lines of their own ("MAILER [2] FD"), below the general
// value, as many as the window has rows for.
void ShowTaskCodes(KeywordId Id, const std::vector<TaskCode_T>& Tasks) {
    const std::string_view Keyword = RowOf(Id).Keyword;
    std::string Line;
    for (const TaskCode_T& T : Tasks)
        Line += std::string(Line.empty() ? "" : "  ") + std::string(Keyword) + " [" +
                std::to_string(T.Task) + "] " + T.Code;
    // The entries are joined into one text with two blanks between them; without tasks nothing is
    // painted.
    if (!Line.empty()) PaintTextBelow("", 2, Line, 66, false);
}

void ShowTaskLogs(KeywordId Id, const std::vector<TaskLog_T>& Tasks) {
    const std::string_view Keyword = RowOf(Id).Keyword;
    // Path and title, each with its label above it, take rows 1 to 4.
    int Row = 5;
    for (const TaskLog_T& T : Tasks) {
        // Tasks beyond the last row of the window are not shown.
        if (Row > Layout.HelpHeight) break;
        VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + Row++, ValueAttr,
                      PadCut(std::string(Keyword) + " [" + std::to_string(T.Task) + "] " +
                                 T.Log.Path + "," + T.Log.Title,
                             66));
    }
}

void ShowMailer(const C& X) {
    SetPaddedChoices({20, 21, 22, 23, 24, 25, 82, 83, 407, 408, 412, 26}, 18, true);
    int Index = MailerChoice(X);
    // The "other" choice covers the last entry's own word as well as codes with no entry. The word
    // keeps its menu text; a different code is shown literally.
    if (Index == MAILER_CHOICE_OTHER && X.Mailer != ChoicesOf(KeywordId::MAILER).back().Word) {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = X.Mailer;
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(PadCut(Cleaned(15), 19) + ": ", 1, Index, true);
    ShowTaskCodes(KeywordId::MAILER, X.MailerTasks);
}

void ShowBbs(const C& X) {
    SetPaddedChoices({50, 51, 52, 53, 54, 449, 450, 451, 26}, 18, true);
    int Index = BbsChoice(X);
    // An index past the last BBS choice means that the stored code has no entry, so the code
    // itself is shown.
    if (Index > static_cast<int>(ChoicesOf(KeywordId::BBS).size())) {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = X.Bbs;
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(PadCut(Cleaned(16), 19) + ": ", 1, Index, true);
    ShowTaskCodes(KeywordId::BBS, X.BbsTasks);
}

void ShowStatDay(const C& X) {
    SetPaddedChoices({319, 320, 321, 322, 323, 324, 325, TEXT_STAT_DAY_OFF}, 10, true);
    int Index = StatDayItem(X.WeeklyStatOn);
    // Eight texts cover the seven days and "off". A stored number above 7 fits none of them and is
    // shown as a number: 9 appears as "9".
    if (X.WeeklyStatOn > 7) {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = std::to_string(X.WeeklyStatOn);
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(Label(GetText(254), 29), 1, Index, true);
}

void ShowFaxLog(const C& X) {
    // The first kind has a text of its own, the others show their configuration word. FaxLogKind
    // counts from 0, so kind 1 is read from slot 2, which holds Kinds[1].
    FieldGlobals.ChoiceTexts[1] = PadCut(GetText(339), 10);
    const std::span<const Choice_T> Kinds = ChoicesOf(KeywordId::FAX_LOG);
    for (size_t I = 1; I < Kinds.size(); ++I)
        FieldGlobals.ChoiceTexts[I + 1] = PadCut(Kinds[I].Word, 10);
    PaintChoiceLine(PadCut(GetText(340), 28) + ": ", 1, X.FaxLogKind + 1, true);
    PaintTextLine(Label(GetText(341), 28), 2, X.FaxLogPath, 33, false);
    PaintTextLine(Label(GetText(250), 28), 3, X.FaxLogTitle, 33, false);
}

void ShowCutLogs(const C& X) {
    constexpr std::array<std::pair<int, char>, 3> Kinds{{{328, 'M'}, {329, 'B'}, {330, 'L'}}};
    // As the viewer reads the value: without a letter every log is cut.
    const CutLogKinds_T Cut = CutLogKindsValue(X.CutLogs);
    for (size_t I = 0; I < Kinds.size(); ++I) {
        // Any letter but M and B falls to Other, which is the L row of the table.
        const uint8_t On = Kinds[I].second == 'M'   ? Cut.Mailer
                           : Kinds[I].second == 'B' ? Cut.Bbs
                                                    : Cut.Other;
        PaintYesNoLine(Label("..." + Cleaned(Kinds[I].first), 30), static_cast<int>(I) + 2, On,
                       I == 0);
    }
    VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + 1, LabelAttr, GetText(327));
}

// Paints the values that one label and one field cannot express. False means the number is not
// handled here and nothing was painted, which leaves the window to the caller.
bool ShowCompound(uint8_t Help, const C& X) {
    switch (Help) {
    case 4:
    case 5:
    case 6:
        ShowMailer(X);
        return true;
    case 7:
    case 8:
    case 9:
        ShowBbs(X);
        return true;
    case 41:
    case 42:
        ShowStatDay(X);
        return true;
    case 74:
        ShowFaxLog(X);
        return true;
    case 85:
        // Slot 1 gets text 347 and slot 2 text 346; StartAppChoice has to count in that order.
        SetPaddedChoices({347, 346}, 12, false);
        PaintChoiceLine(PadCut(Cleaned(295), 30) + ": ", 1, StartAppChoice(X.StartApp), true);
        return true;
    case 11:
    case 12: {
        // Help 11 is the mailer's log and 12 the BBS's. Both show the general path and title first
        // and the lines of single tasks below.
        const SetupLog_T& Log = Help == 11 ? X.MailerLog : X.BbsLog;
        PaintTextBelow(Cleaned(Help == 11 ? 27 : 28) + ":", 1, Log.Path, 66, true);
        PaintTextBelow(GetText(250), 3, Log.Title, 66, false);
        ShowTaskLogs(Help == 11 ? KeywordId::MAILER_LOG : KeywordId::BBS_LOG,
                     Help == 11 ? X.MailerLogTasks : X.BbsLogTasks);
        return true;
    }
    case 64:
        ShowCutLogs(X);
        return true;
    default:
        return false;
    }
}

} // namespace

void ShowItemHelp(uint8_t HelpNo, const SetupConfig_T& Config, const MainMenuChoices_T& Choices) {
    auto& Texts = FieldGlobals.ChoiceTexts;
    switch (HelpNo) {
    case 2:
        Texts[1] = "\"Deutsch\"";
        Texts[2] = "\"English\"";
        // The name is that of the entry selected in the submenu, not the one stored in Config, so
        // the explanation follows the cursor there.
        SetTextParams(ChoiceText(Choices.Language), "", "", "");
        break;
    case 5:
    case 6:
        SetChoiceNames(KeywordId::MAILER);
        SetTextParams(ChoiceText(Choices.Mailer), "", "", "");
        break;
    case 7:
    case 8:
        SetChoiceNames(KeywordId::BBS);
        SetTextParams(ChoiceText(Choices.Bbs), "", "", "");
        break;
    case 11:
    case 12:
        SetTextParams(GetText(Config.MultiLine == 1 ? 311 : 312), "", "", "");
        break;
    case 14:
        // The explanation depends on the mailer in use: choices 1, 2, 4 and 5 share one text, 3
        // fills two parameters and 6 has its own. The remaining choices set none.
        switch (MailerChoice(Config)) {
        case 1:
        case 2:
        case 4:
        case 5:
            SetTextParams(GetText(313), "", "", "");
            break;
        case 3:
            SetTextParams(GetText(315), GetText(316), "", "");
            break;
        case 6:
            SetTextParams(GetText(314), "", "", "");
            break;
        default:
            break;
        }
        break;
    case 42: {
        size_t I = 1;
        // The texts are cut to 20 characters with their menu marks still in; the marks come off
        // when the chosen one is fetched.
        for (const int T : {319, 320, 321, 322, 323, 324, 325, TEXT_STAT_DAY_OFF})
            Texts[I++] = GetText(T).substr(0, 20);
        SetTextParams(StripMenuMarks(ChoiceText(Choices.StatDay)), "", "", "");
        break;
    }
    case 63:
        SetTextParams(Cleaned(89), "", "", "");
        break;
    default:
        break;
    }
    // A number past the table gets an empty row instead of a read beyond its end.
    const HelpRow_T Row = HelpNo < HELP_NUMBERS ? HelpTexts()[HelpNo] : HelpRow_T{};
    ShowExplanationBox(GetText(Row[0]), GetText(Row[1]), GetText(Row[2]), 35);
}

void ShowItemValue(uint8_t HelpNo, const SetupConfig_T& Config) {
    const SimpleField_T* Field = FieldOfHelp(HelpNo);
    if (const YesNoRow_T* R = Find(YesNoRows, HelpNo); R && Field) {
        // A copy, because the changes below are for display and must not reach the configuration.
        uint8_t Value = Config.*(Field->Byte);
        const bool Lastread = Value == NEW_MAIL_LASTREAD;
        if (Lastread) Value = 1; // on, by the lastread file
        // Values above 1 are left alone, as they have no opposite.
        if (R->Inverse && Value <= 1) Value = Value == 0 ? 1 : 0;
        const std::string Text = Label(Cleaned(R->Text), R->Width, R->Colon);
        PaintYesNoLine(Text, 1, Value, true);
        // NEW_MAIL_FLAG L: the word that says how the check is made.
        if (Lastread)
            VideoWriteStr(Layout.HelpX + static_cast<int>(Text.size()) + 4 +
                              static_cast<int>(GetText(TEXT_YES).size()),
                          Layout.HelpY + 1, ValueAttr, "(L)");
        return;
    }
    if (const TextRow_T* R = Find(TextRows, HelpNo); R && Field) {
        const std::string Text = R->Clean ? Cleaned(R->Text) : GetText(R->Text);
        // For a secret keyword the masked form is painted in place of this text.
        const std::string& Value = Config.*(Field->Text);
        const std::string Shown =
            IsSecretKeyword(KeywordIndex(Field->Row->Id)) ? std::string(MaskedValue(Value)) : Value;
        PaintTextLine(Label(Text, R->Width), 1, Shown, ShownWidth(*Field, R->Width), true);
        return;
    }
    if (const NumberRow_T* R = Find(NumberRows, HelpNo); R && Field) {
        std::string Text = Cleaned(R->Text);
        if (HelpNo == 36) Text += " (min)";
        if (HelpNo == 63) Text += "(" + GetText(326) + ")";
        // Byte is tried first, then Word; Long is taken untested, so a number field must have one
        // of the three.
        const int32_t Value = Field->Byte   ? Config.*(Field->Byte)
                              : Field->Word ? Config.*(Field->Word)
                                            : Config.*(Field->Long);
        PaintNumberLine(Label(Text, R->Width), 1, Value, R->Align, true);
        // The unit follows the number, however wide the viewer takes it.
        const int Shown = std::max<int>(R->Align, static_cast<int>(std::to_string(Value).size()));
        // With a label of 22, the value 60 takes its 3 aligned columns and the unit stands at
        // HelpX + 30; 1440 needs four and moves it to + 31.
        if (HelpNo >= 132 && HelpNo <= 135)
            VideoWriteStr(Layout.HelpX + R->Width + Shown + 5, Layout.HelpY + 1, LabelAttr,
                          GetText(356));
        return;
    }
    if (const BelowRow_T* R = Find(BelowRows, HelpNo); R && Field) {
        PaintTextBelow(Cleaned(R->Text) + ":", 1, Config.*(Field->Text), 66, true);
        return;
    }
    bool IsList = false;
    const size_t Count = ListCount(HelpNo, Config, IsList);
    if (IsList) {
        // An empty list is shown too, with a count of 0.
        PaintEntryCount(static_cast<int>(Count), true);
        return;
    }
    if (ShowCompound(HelpNo, Config)) return;
    // Nothing to show for this item: the value of the one before must not stay on the screen.
    VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
}

} // namespace qv::setup
