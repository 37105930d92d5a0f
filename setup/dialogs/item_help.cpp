#include "setup/dialogs/item_help.h"

#include <array>
#include <string>
#include <string_view>

#include "config/value_forms.h"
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

struct ChoiceName_T {
    std::string_view Name;
    std::string_view Code;
};
constexpr ChoiceName_T MailerNames[] = {
    {"MainDoor", "MD"}, {"FrontDoor", "FD"}, {"Binkley", "BINK"}, {"T-Mail", "TM"},
    {"McMail", "MM"},   {"InterMail", "IM"}, {"Cantaloup", "CL"}, {"Xenia Mailer", "XM"},
    {"Argus", "ARG"},   {"FX.UUCICO", "UU"}, {"UUPC", "UUPC"},
};
constexpr ChoiceName_T BbsNames[] = {
    {"RemoteAccess", "RA"}, {"Maximus", "MAX"}, {"Proboard", "PRO"}, {"SBBS", "SB"},
    {"Concord", "CC"},      {"PCBoard", "PCB"}, {"Shotgun", "SG"},   {"ELE", "ELE"},
};

// The text and code of the mailer and BBS entries, as their explanations name them.
template <size_t N> void SetChoiceNames(const ChoiceName_T (&Names)[N]) {
    for (size_t I = 0; I < N; ++I)
        FieldGlobals.ChoiceTexts[I + 1] =
            "\"" + std::string(Names[I].Name) + "\" (" + std::string(Names[I].Code) + ")";
}

const std::string& ChoiceText(const MenuNode_T* Submenu) {
    static const std::string None;
    if (!Submenu || Submenu->Selected < 1 || Submenu->Selected > MAX_CHOICES) return None;
    return FieldGlobals.ChoiceTexts[Submenu->Selected];
}

std::string Cleaned(int Text) {
    return StripMenuMarks(GetText(Text));
}

std::string Label(std::string_view Text, int Width, bool Colon = true) {
    return PadCut(Text, Width) + (Colon ? ":" : "");
}

// ---- the value lines

struct YesNoRow_T {
    uint8_t Help;
    uint16_t Text;
    uint8_t Width;
    bool Colon;
    uint8_t C::*Flag;
    bool Inverse = false;
};
constexpr YesNoRow_T YesNoRows[] = {
    {18, 34, 25, true, &C::ReportToSysop},
    {20, 36, 25, true, &C::KillNetmail},
    {24, 40, 25, true, &C::Append},
    {25, 41, 28, true, &C::TimeSlices},
    {26, 42, 28, true, &C::SearchAll},
    {27, 43, 28, true, &C::FilterExtract},
    {28, 44, 28, true, &C::ShowUser},
    {29, 45, 28, true, &C::UseIndex},
    {30, 46, 28, true, &C::FdScript},
    {31, 47, 28, true, &C::ShowAll},
    {32, 48, 28, true, &C::SaveLast},
    {33, 49, 28, true, &C::Intro},
    {39, 66, 20, true, &C::ShowEmptyReport},
    {43, 70, 26, false, &C::ShowEmptyStat},
    {44, 71, 26, false, &C::DetailedStat},
    {47, 17, 25, true, &C::MultiLine},
    {58, 90, 28, true, &C::NewMailFlag},
    {60, 87, 28, true, &C::HideSmallErrors, true},
    {61, 84, 28, true, &C::ShowSysopInList},
    {62, 85, 28, true, &C::StartInOutbound},
    {68, 96, 28, true, &C::NoPathsInFilelist},
    {69, 97, 28, true, &C::NoPathsInLogExtract},
    {70, 98, 28, true, &C::StartAtBottom},
    {78, 288, 28, true, &C::CreateNmAsPkt},
    {83, 293, 28, true, &C::ShowFaxPrimarily},
    {89, 402, 28, true, &C::ArcLogs},
    {93, 406, 28, true, &C::ExitPrompt},
    {99, 416, 31, true, &C::ArcChgLogExt},
};

struct TextRow_T {
    uint8_t Help;
    uint16_t Text;
    bool Clean;
    uint8_t Width;
    std::string C::*Value;
    uint8_t ValueWidth;
};
constexpr TextRow_T TextRows[] = {
    {1, 9, true, 20, &C::Language, 7},
    {2, 9, true, 20, &C::Language, 7},
    {10, 19, true, 25, &C::BeginCount, 3},
    {14, 30, true, 25, &C::RescanSema, 12},
    {45, 255, true, 32, &C::MonthlyStatOn, 4},
    {49, 72, true, 25, &C::RereadSema, 12},
    {50, 73, true, 25, &C::TerminateSema, 12},
    {57, 256, false, 8, &C::PktAka, 23},
    {67, 95, true, 25, &C::ReindexSema, 12},
    {82, 292, true, 12, &C::PktPassword, CFG_PKT_PASSWORD_LEN},
    {130, 417, true, 22, &C::DateFormat, 12},
    {131, 418, true, 22, &C::OluserShowLog, 7},
};

struct NumberRow_T {
    uint8_t Help;
    uint16_t Text;
    uint8_t Width;
    int32_t (*Value)(const C&);
    uint8_t ValueWidth;
};
constexpr NumberRow_T NumberRows[] = {
    {35, 61, 25, [](const C& X) -> int32_t { return X.Lines; }, 2},
    {36, 62, 28, [](const C& X) -> int32_t { return X.Saver; }, 3},
    {46, 18, 25, [](const C& X) -> int32_t { return X.MaxTasks; }, 3},
    {63, 88, 36, [](const C& X) -> int32_t { return X.CutDays; }, 2},
    {86, 299, 32, [](const C& X) -> int32_t { return X.CutAfterDays; }, 2},
    {87, 400, 32, [](const C& X) -> int32_t { return X.CutToSize; }, 9},
    {88, 401, 32, [](const C& X) -> int32_t { return X.CutSizeAbove; }, 9},
    {132, 420, 22, [](const C& X) -> int32_t { return X.RereadInt; }, 3},
    {133, 421, 22, [](const C& X) -> int32_t { return X.ReindexInt; }, 3},
    {134, 422, 22, [](const C& X) -> int32_t { return X.TerminateInt; }, 3},
    {135, 423, 22, [](const C& X) -> int32_t { return X.NewMailInt; }, 3},
};

struct BelowRow_T {
    uint8_t Help;
    uint16_t Text;
    std::string C::*Value;
};
constexpr BelowRow_T BelowRows[] = {
    {3, 11, &C::Sysop},          {13, 29, &C::Sema},        {16, 32, &C::Netmail},
    {17, 33, &C::Editor},        {21, 37, &C::RepNmSubj},   {22, 38, &C::ReportTemplate},
    {23, 39, &C::ReportText},    {37, 63, &C::SaverText},   {38, 65, &C::UserNmTemplate},
    {40, 67, &C::StatistText},   {48, 10, &C::BbsName},     {51, 74, &C::NewmailNm},
    {52, 75, &C::Editor2},       {53, 77, &C::PktArea},     {54, 78, &C::PktPath},
    {55, 79, &C::StatEmSubj},    {56, 80, &C::PktOrigin},   {66, 94, &C::QvLog},
    {71, 99, &C::FaxViewer},     {72, 280, &C::FaxViewer2}, {73, 282, &C::FaxPath},
    {77, 286, &C::SaveFile},     {79, 289, &C::NmArea},     {80, 37, &C::StatNmSubj},
    {81, 79, &C::RepEmSubj},     {84, 294, &C::CallerSubj}, {90, 403, &C::ArcName},
    {91, 404, &C::ArcPacker},    {92, 405, &C::ArcPath},    {94, 409, &C::StatistTemplate},
    {95, 410, &C::EmsiLog},      {96, 411, &C::ExtMailer},  {97, 414, &C::FaxSetAka},
    {98, 415, &C::OluserSetAka}, {143, 452, &C::MailerSd},  {144, 453, &C::BbsSd},
};

size_t ListCount(uint8_t Help, const C& X, bool& IsList) {
    IsList = true;
    switch (Help) {
    case 15:
        return X.Log.size();
    case 19:
        return X.ReportTo.size();
    case 34:
        return X.Aka.size();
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

template <typename Row, size_t N> const Row* Find(const Row (&Rows)[N], uint8_t Help) {
    for (const Row& R : Rows)
        if (R.Help == Help) return &R;
    return nullptr;
}

void SetPaddedChoices(std::initializer_list<int> Texts, int Width, bool Clean) {
    size_t I = 1;
    for (const int T : Texts)
        FieldGlobals.ChoiceTexts[I++] = PadCut(Clean ? Cleaned(T) : GetText(T), Width);
}

// A stored code the submenu has no entry for is shown as it stands.
constexpr size_t SHOWN_AS_IS = MAX_CHOICES;

// The tasks with lines of their own ("MAILER [2] FD"), below the general
// value, as many as the window has rows for.
void ShowTaskCodes(std::string_view Keyword, const std::vector<TaskCode_T>& Tasks) {
    std::string Line;
    for (const TaskCode_T& T : Tasks)
        Line += std::string(Line.empty() ? "" : "  ") + std::string(Keyword) + " [" +
                std::to_string(T.Task) + "] " + T.Code;
    if (!Line.empty()) PaintTextBelow("", 2, Line, 66, false);
}

void ShowTaskLogs(std::string_view Keyword, const std::vector<TaskLog_T>& Tasks) {
    int Row = 5;
    for (const TaskLog_T& T : Tasks) {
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
    if (Index == MAILER_CHOICE_OTHER && X.Mailer != "MSD") {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = X.Mailer;
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(PadCut(Cleaned(15), 19) + ": ", 1, Index, true);
    ShowTaskCodes("MAILER", X.MailerTasks);
}

void ShowBbs(const C& X) {
    SetPaddedChoices({50, 51, 52, 53, 54, 449, 450, 451, 26}, 18, true);
    int Index = BbsChoice(X);
    if (Index > static_cast<int>(BBS_MENU_CODES.size())) {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = X.Bbs;
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(PadCut(Cleaned(16), 19) + ": ", 1, Index, true);
    ShowTaskCodes("BBS", X.BbsTasks);
}

void ShowStatDay(const C& X) {
    SetPaddedChoices({319, 320, 321, 322, 323, 324, 325, TEXT_STAT_DAY_OFF}, 10, true);
    int Index = StatDayItem(X.WeeklyStatOn);
    if (X.WeeklyStatOn > 7) {
        FieldGlobals.ChoiceTexts[SHOWN_AS_IS] = std::to_string(X.WeeklyStatOn);
        Index = SHOWN_AS_IS;
    }
    PaintChoiceLine(Label(GetText(254), 29), 1, Index, true);
}

void ShowFaxLog(const C& X) {
    FieldGlobals.ChoiceTexts[1] = PadCut(GetText(339), 10);
    FieldGlobals.ChoiceTexts[2] = PadCut("BGFAX", 10);
    FieldGlobals.ChoiceTexts[3] = PadCut("T-Mail", 10);
    FieldGlobals.ChoiceTexts[4] = PadCut("ZFAX", 10);
    PaintChoiceLine(PadCut(GetText(340), 28) + ": ", 1, X.FaxLogKind + 1, true);
    PaintTextLine(Label(GetText(341), 28), 2, X.FaxLogPath, 33, false);
    PaintTextLine(Label(GetText(250), 28), 3, X.FaxLogTitle, 33, false);
}

void ShowCutLogs(const C& X) {
    constexpr std::array<std::pair<int, char>, 3> Kinds{{{328, 'M'}, {329, 'B'}, {330, 'L'}}};
    // As the viewer reads the value: without a letter every log is cut.
    const CutLogKinds_T Cut = CutLogKindsValue(X.CutLogs);
    for (size_t I = 0; I < Kinds.size(); ++I) {
        const uint8_t On = Kinds[I].second == 'M'   ? Cut.Mailer
                           : Kinds[I].second == 'B' ? Cut.Bbs
                                                    : Cut.Other;
        PaintYesNoLine(Label("..." + Cleaned(Kinds[I].first), 30), static_cast<int>(I) + 2, On,
                       I == 0);
    }
    VideoWriteStr(Layout.HelpX + 2, Layout.HelpY + 1, LabelAttr, GetText(327));
}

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
        SetPaddedChoices({347, 346}, 12, false);
        PaintChoiceLine(PadCut(Cleaned(295), 30) + ": ", 1, StartAppChoice(X.StartApp), true);
        return true;
    case 11:
    case 12: {
        const SetupLog_T& Log = Help == 11 ? X.MailerLog : X.BbsLog;
        PaintTextBelow(Cleaned(Help == 11 ? 27 : 28) + ":", 1, Log.Path, 66, true);
        PaintTextBelow(GetText(250), 3, Log.Title, 66, false);
        ShowTaskLogs(Help == 11 ? "MAILER_LOG" : "BBS_LOG",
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
        SetTextParams(ChoiceText(Choices.Language), "", "", "");
        break;
    case 5:
    case 6:
        SetChoiceNames(MailerNames);
        SetTextParams(ChoiceText(Choices.Mailer), "", "", "");
        break;
    case 7:
    case 8:
        SetChoiceNames(BbsNames);
        SetTextParams(ChoiceText(Choices.Bbs), "", "", "");
        break;
    case 11:
    case 12:
        SetTextParams(GetText(Config.MultiLine == 1 ? 311 : 312), "", "", "");
        break;
    case 14:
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
    const HelpRow_T Row = HelpNo < HELP_NUMBERS ? HelpTexts()[HelpNo] : HelpRow_T{};
    ShowExplanationBox(GetText(Row[0]), GetText(Row[1]), GetText(Row[2]), 35);
}

void ShowItemValue(uint8_t HelpNo, const SetupConfig_T& Config) {
    if (const YesNoRow_T* R = Find(YesNoRows, HelpNo)) {
        uint8_t Value = Config.*(R->Flag);
        if (Value == NEW_MAIL_LASTREAD) Value = 1; // on, by the lastread file
        if (R->Inverse && Value <= 1) Value = Value == 0 ? 1 : 0;
        PaintYesNoLine(Label(Cleaned(R->Text), R->Width, R->Colon), 1, Value, true);
        return;
    }
    if (const TextRow_T* R = Find(TextRows, HelpNo)) {
        const std::string Text = R->Clean ? Cleaned(R->Text) : GetText(R->Text);
        const std::string& Value = Config.*(R->Value);
        const std::string Shown = HelpNo == 82 ? std::string(MaskedValue(Value)) : Value;
        PaintTextLine(Label(Text, R->Width), 1, Shown, R->ValueWidth, true);
        return;
    }
    if (const NumberRow_T* R = Find(NumberRows, HelpNo)) {
        std::string Text = Cleaned(R->Text);
        if (HelpNo == 36) Text += " (min)";
        if (HelpNo == 63) Text += "(" + GetText(326) + ")";
        PaintNumberLine(Label(Text, R->Width), 1, R->Value(Config), R->ValueWidth, true);
        if (HelpNo >= 132 && HelpNo <= 135)
            VideoWriteStr(Layout.HelpX + 30, Layout.HelpY + 1, LabelAttr, GetText(356));
        return;
    }
    if (const BelowRow_T* R = Find(BelowRows, HelpNo)) {
        PaintTextBelow(Cleaned(R->Text) + ":", 1, Config.*(R->Value), 66, true);
        return;
    }
    bool IsList = false;
    const size_t Count = ListCount(HelpNo, Config, IsList);
    if (IsList) {
        PaintEntryCount(static_cast<int>(Count), true);
        return;
    }
    if (ShowCompound(HelpNo, Config)) return;
    VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
}

} // namespace qv::setup
