#include "setup/dialogs/log_editors.h"

#include <array>
#include <string>
#include <vector>

#include "config/keyword_rows.h"
#include "platform/console.h"
#include "setup/config/config_write.h"
#include "setup/config/setting_rules.h"
#include "setup/menus/field_painters.h"
#include "setup/menus/field_widgets.h"
#include "setup/menus/key_help.h"
#include "setup/menus/setup_state.h"
#include "setup/screen/language_module.h"
#include "setup/screen/screen_layout.h"
#include "setup/screen/screen_stack.h"
#include "setup/screen/setup_strings.h"
#include "setup/screen/video_screen.h"

namespace qv::setup {

namespace {

// Whether the log is archived when it is cut: a line without an archive
// word leaves it to ARC_LOGS, as the viewer does.
bool Archived(const SetupLog_T& Log) {
    return Log.ArcMode == ARC_YES || (Log.ArcMode == ARC_DEFAULT && Setup.Config.ArcLogs);
}

constexpr std::string_view PATH =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_#\\:.-&%^@/$";
constexpr uint8_t EXIT_F8 = EXIT_F1 + 7;
constexpr int TEXT_NO_CUT_STYLE = 431;
constexpr int TEXT_BY_LOG_DATES = 454;
constexpr int TEXT_TASK_LOG_CUT_HELP = 455;

// Whether the log shown is a MAILER_LOG or BBS_LOG line. Such a line names
// no cut style: the viewer cuts the log by the dates its lines carry, in
// the form of its mailer or BBS, and by size; or, with -1 in every number,
// not at all. Only these two are offered.
bool TaskLogShown = false;

// The cut style's words: "none" in the chosen language, the others by the
// names of LOG's cut styles.
std::vector<std::string> CutStyleWords() {
    if (TaskLogShown) return {GetText(TEXT_NO_CUT_STYLE), GetText(TEXT_BY_LOG_DATES)};
    std::vector<std::string> Words{GetText(TEXT_NO_CUT_STYLE)};
    for (const Choice_T& Style : ChoicesOf(KeywordId::LOG))
        if (Style.Value != CUT_NONE) Words.emplace_back(Style.Name);
    return Words;
}

// The word of a cut style; one the line cannot hold shows as the first.
std::string CutStyleWord(uint8_t Style) {
    const std::vector<std::string> Words = CutStyleWords();
    return Words[Style < Words.size() ? Style : 0];
}
// Archiving: the words for no and yes.
std::array<std::string, 2> ArcModeWords() {
    return {UpperStr(GetText(TEXT_NO)), UpperStr(GetText(TEXT_YES))};
}

struct LogField_T {
    int Row;
    int Label;
    int Help1, Help2;
};
constexpr std::array<LogField_T, 8> Fields{{
    {1, 251, 272, 0},
    {2, 250, 273, 0},
    {3, 270, 274, 275},
    {4, 349, 276, 0},
    {6, 350, 278, 277},
    {7, 351, 279, 277},
    {9, 352, 354, 277},
    {10, 353, 355, 277},
}};

int FieldCount(uint8_t CutStyle) {
    return CutStyle == CUT_NONE ? 3 : CutStyle == CUT_SIZE_ONLY ? 6 : 8;
}

std::string Label(int Text) {
    return PadCut(GetText(Text), 20) + ":";
}

void SetChoices(const auto& Words) {
    size_t I = 1;
    for (const std::string_view W : Words)
        FieldGlobals.ChoiceTexts[I++] = std::string(W);
    FieldGlobals.ChoiceCount = static_cast<int>(Words.size());
}

// The log being edited and the cut style the choice field shows; the cut
// style hook reads them while the choice runs.
SetupLog_T Shown;
uint8_t StyleChoice = 1;

void ClearRowsFrom(int Row) {
    VideoClearRect(Layout.HelpX + 1, Layout.HelpY + Row, Layout.HelpX + 38,
                   Layout.HelpY + Layout.HelpHeight, HelpFillAttr);
}

// A cut number as the line gives it: -1 as -1, an empty field empty.
void PaintCutNumber(std::string_view LabelText, int Row, const CutNumber_T& Value, int Width) {
    if (Value)
        PaintNumberLine(LabelText, Row, *Value, Width, false);
    else
        PaintTextLine(LabelText, Row, "", Width, false);
}

void PaintCutRows(uint8_t Style) {
    if (Style == CUT_NONE) {
        ClearRowsFrom(4);
        return;
    }
    PaintTextLine(Label(349), 4, ArcModeWords()[Archived(Shown) ? 1 : 0], 12, false);
    PaintCutNumber(Label(350), 6, Shown.Cut1, 12);
    PaintCutNumber(Label(351), 7, Shown.Cut2, 12);
    if (Style == CUT_SIZE_ONLY) {
        ClearRowsFrom(9);
        return;
    }
    PaintCutNumber(Label(352), 9, Shown.Cut3, 2);
    PaintCutNumber(Label(353), 10, Shown.Cut4, 2);
}

void CutStyleHook() {
    PaintCutRows(static_cast<uint8_t>(StyleChoice - 1));
}

void Paint() {
    PaintTextLine(Label(251), 1, Shown.Path, 44, false);
    PaintTextLine(Label(250), 2, Shown.Title, 44, false);
    PaintTextLine(Label(270), 3, CutStyleWord(Shown.CutStyle), 12, false);
    PaintCutRows(Shown.CutStyle);
}

void DrawWindow() {
    const int X = Layout.HelpX, Y = Layout.HelpY;
    VideoClearRect(X + 1, Y + 1, X + 68, Y + 10, HelpFillAttr);
    VideoFrame(X, Y, X + 69, Y + 11, HelpFrameAttr, DOUBLE_FRAME);
    VideoShadow(X, Y, X + 69, Y + 11, PANEL_SHADOW_ATTR);
    VideoFrame(X + 39, Y + 3, X + 69, Y + 11, HelpFrameAttr, "\xDA\xC4\xB6\xBA\xBC\xCD\xCF\xB3");
    VideoWriteStr(X + 2, Y + 11, HelpFrameAttr, "[ F1 - " + GetText(348) + " ]");
}

// Edits field F (1-based) of Shown; the exit code.
uint8_t EditField(int F) {
    const int X = Layout.HelpX + 23;
    const int Y = Layout.HelpY + Fields[static_cast<size_t>(F - 1)].Row;
    uint8_t Exit = EXIT_ESC;
    switch (F) {
    case 1:
    case 2: {
        std::string Edited = F == 1 ? Shown.Path : Shown.Title;
        for (;;) {
            EditStringWide(X, Y, ValueAttr, FieldEditAttr, FieldMarkerAttr,
                           static_cast<int>(SETUP_TEXT_LEN), 45, F == 1 ? PATH : "", Edited, Exit);
            // The title stands between commas in the log's line.
            if (Exit != EXIT_ESC && F == 2 && !FitsCommaField(Edited)) {
                console::Beep();
                continue;
            }
            break;
        }
        if (Exit != EXIT_ESC) (F == 1 ? Shown.Path : Shown.Title) = Edited;
        return Exit;
    }
    case 3:
        SetChoices(CutStyleWords());
        StyleChoice = static_cast<uint8_t>(
            Shown.CutStyle < FieldGlobals.ChoiceCount ? Shown.CutStyle + 1 : 1);
        FieldGlobals.FieldChangeHook = CutStyleHook;
        EditChoice(X, Y, ValueAttr, FieldEditAttr, 12, StyleChoice, Exit);
        FieldGlobals.FieldChangeHook = NoOperation;
        if (Exit != EXIT_ESC) Shown.CutStyle = static_cast<uint8_t>(StyleChoice - 1);
        return Exit;
    case 4: {
        SetChoices(ArcModeWords());
        const uint8_t Before = Archived(Shown) ? 2 : 1;
        uint8_t Choice = Before;
        EditChoice(X, Y, ValueAttr, FieldEditAttr, 12, Choice, Exit);
        // A line without an archive word keeps it so until a word is chosen.
        if (Exit != EXIT_ESC && Choice != Before) Shown.ArcMode = Choice == 2 ? ARC_YES : ARC_NO;
        return Exit;
    }
    default: {
        static constexpr std::array<CutField, 4> Pair{CutField::SizeAbove, CutField::ToSize,
                                                      CutField::AfterDays, CutField::Days};
        const std::array<CutNumber_T*, 4> Values{&Shown.Cut1, &Shown.Cut2, &Shown.Cut3,
                                                 &Shown.Cut4};
        const size_t I = static_cast<size_t>(F - 5);
        // The four numbers end every log line; each takes what the viewer
        // reads in its field. -1 never cuts; an emptied field takes the
        // global CUT_* value.
        const KeywordRow_T& Row = RowOf(KeywordId::LOG);
        const FieldRow_T& Number = RowField(Row, Row.Fields.size() - Values.size() + I);
        CutNumber_T Value = *Values[I];
        EditNumberOrEmpty(X, Y, ValueAttr, FieldEditAttr, FieldMarkerAttr,
                          static_cast<int>(FieldDigits(Number)), Number.Min, Number.Max, Value,
                          Exit);
        if (Exit == EXIT_ESC || Value == *Values[I]) return Exit;
        // Only an edit makes the pair fit: a pair read as it stands (an own
        // number beside an empty field) is not changed by passing through.
        *Values[I] = Value;
        ApplyCutPairRule(Shown, Pair[I]);
        return Exit;
    }
    }
}

class LogEditor {
  public:
    explicit LogEditor(KeywordId Keyword) : keyword_(Keyword), list_(Keyword == KeywordId::LOG) {
        SetupConfig_T& C = Setup.Config;
        if (list_) {
            rows_ = C.Log;
        } else {
            // The general line first, then the log of each task that has its own.
            rows_ = {Keyword == KeywordId::MAILER_LOG ? C.MailerLog : C.BbsLog};
            for (const TaskLog_T& T :
                 Keyword == KeywordId::MAILER_LOG ? C.MailerLogTasks : C.BbsLogTasks) {
                rows_.push_back(T.Log);
                tasks_.push_back(T.Task);
            }
            // -1 in every number is the line of a log that is never cut.
            for (SetupLog_T& Log : rows_)
                if (Log.CutStyle != CUT_NONE && Log.Cut1 == -1 && Log.Cut2 == -1 &&
                    Log.Cut3 == -1 && Log.Cut4 == -1)
                    Log.CutStyle = CUT_NONE;
        }
        Shown = rows_.empty() ? NewEntry(0) : rows_[0];
    }

    void Run() {
        int Field = 1;
        for (;;) {
            Paint();
            if (list_)
                HelpWindowHeader(static_cast<int>(index_) + 1, static_cast<int>(rows_.size()),
                                 true);
            else if (!tasks_.empty())
                TaskHeader();
            const LogField_T& F = Fields[static_cast<size_t>(Field - 1)];
            const int Help1 = !list_ && Field == 3 ? TEXT_TASK_LOG_CUT_HELP : F.Help1;
            HelpWindowText(Layout.HelpX + 39, Layout.HelpY + 3, GetText(Help1), GetText(F.Help2),
                           29);
            const uint8_t Exit = EditField(Field);
            if (Exit == EXIT_ESC) return;
            Keep();
            if (Exit == EXIT_ENTER) {
                Store();
                return;
            }
            const int Count = FieldCount(Shown.CutStyle);
            if (Exit == EXIT_TAB || Exit == EXIT_DOWN) Field = Field >= Count ? 1 : Field + 1;
            if (Exit == EXIT_SHIFT_TAB || Exit == EXIT_UP) Field = Field <= 1 ? Count : Field - 1;
            if (Exit == EXIT_F1) {
                const bool Choice = Field == 3 || Field == 4;
                ShowKeyHelpBox(Layout.HelpX + 20, Layout.HelpY + 2,
                               list_ ? (Choice ? 8 : 3) : (Choice ? 9 : 2));
            }
            if (!list_) {
                // PgUp and PgDn step through the general line and the tasks' own.
                if (Exit == EXIT_PGUP && index_ > 0) Field = Show(index_ - 1);
                if (Exit == EXIT_PGDN && index_ + 1 < rows_.size()) Field = Show(index_ + 1);
                continue;
            }
            if (Exit == EXIT_PGUP && index_ > 0) Field = Show(index_ - 1);
            if (Exit == EXIT_PGDN && !Shown.Path.empty() && index_ < rows_.size() &&
                index_ + 1 < MAX_LOG_ENTRIES)
                Field = Show(index_ + 1);
            if (Exit == EXIT_F8 && index_ < rows_.size()) {
                rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index_));
                Field = Show(index_);
            }
        }
    }

  private:
    static constexpr size_t MAX_LOG_ENTRIES = MAX_SETUP_LOGS; // as many as the viewer keeps

    // Which line is shown: the keyword for every task, or its "[n]" line.
    void TaskHeader() const {
        std::string Inside(RowOf(keyword_).Keyword);
        if (index_ > 0) Inside += " [" + std::to_string(tasks_[index_ - 1]) + "]";
        Inside += "  " + std::to_string(index_ + 1) + "/" + std::to_string(rows_.size());
        VideoWriteStr(Layout.HelpX + 2, Layout.HelpY, HelpFrameAttr,
                      "[ " + Inside + " ]" + FillString(8, '\xCD'));
    }

    // A new entry starts in the directory of the entry before it.
    SetupLog_T NewEntry(size_t Index) const {
        SetupLog_T Log;
        if (Index > 0 && Index - 1 < rows_.size()) Log.Path = FileDirPart(rows_[Index - 1].Path);
        return Log;
    }

    int Show(size_t Index) {
        index_ = Index;
        preset_ = NewEntry(Index);
        Shown = Index < rows_.size() ? rows_[Index] : preset_;
        ClearRowsFrom(1);
        return 1;
    }

    // A new entry joins the list once its path differs from the preset one.
    void Keep() {
        if (index_ < rows_.size())
            rows_[index_] = Shown;
        else if (list_ && Shown.Path != preset_.Path && !Shown.Path.empty())
            rows_.push_back(Shown);
    }

    void Store() {
        SetupConfig_T& C = Setup.Config;
        if (list_) {
            std::erase_if(rows_, [](const SetupLog_T& L) { return L.Path.empty(); });
            C.Log = rows_;
        } else if (!rows_.empty()) {
            (keyword_ == KeywordId::MAILER_LOG ? C.MailerLog : C.BbsLog) = rows_[0];
            std::vector<TaskLog_T>& Tasks =
                keyword_ == KeywordId::MAILER_LOG ? C.MailerLogTasks : C.BbsLogTasks;
            for (size_t I = 0; I < Tasks.size() && I + 1 < rows_.size(); ++I)
                Tasks[I].Log = rows_[I + 1];
        }
        MarkChanged(keyword_);
    }

    KeywordId keyword_;
    bool list_;
    std::vector<SetupLog_T> rows_;
    std::vector<uint8_t> tasks_; // the task of rows_[I + 1] of a per-task log
    size_t index_ = 0;
    SetupLog_T preset_;
};

} // namespace

bool RunLogEditor(KeywordId Keyword) {
    if (Keyword != KeywordId::LOG && Keyword != KeywordId::MAILER_LOG &&
        Keyword != KeywordId::BBS_LOG)
        return false;
    PushScreen();
    VideoRestoreRect(Layout.HelpX - 1, Layout.HelpY - 1, Layout.HelpArea);
    const int SavedX = Layout.HelpX, SavedY = Layout.HelpY, SavedHeight = Layout.HelpHeight;
    Layout.HelpX = 2;
    Layout.HelpY = 10;
    Layout.HelpHeight = 10;
    DrawWindow();
    TaskLogShown = Keyword != KeywordId::LOG;
    LogEditor(Keyword).Run();
    FieldGlobals.FieldChangeHook = NoOperation;
    PopScreen();
    Layout.HelpX = SavedX;
    Layout.HelpY = SavedY;
    Layout.HelpHeight = SavedHeight;
    return true;
}

} // namespace qv::setup
