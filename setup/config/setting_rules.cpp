#include "setup/config/setting_rules.h"

#include <algorithm>

#include "config/value_forms.h"
#include "config/value_rows.h"
#include "foundation/strings.h"

namespace qv::setup {

namespace {

constexpr int LAST_TASK_NUMBER = LAST_TASK;

// The pair (Larger, Smaller) after one of them was edited. Both numbers
// of a pair belong together: -1 ("do not cut") or an empty field (the
// global values) given to one is given to the other; two own numbers keep
// their order. A number beside an empty one stays: its global partner is
// not known here, and the viewer cuts to the smaller of the two.
void FitPair(CutNumber_T& Larger, CutNumber_T& Smaller, bool LargerEdited) {
    CutNumber_T& Edited = LargerEdited ? Larger : Smaller;
    CutNumber_T& Other = LargerEdited ? Smaller : Larger;
    if (!Edited) {
        Other = std::nullopt;
        return;
    }
    if (*Edited < 0) {
        Other = -1;
        return;
    }
    if (!Other) return;
    if (LargerEdited && *Larger < *Smaller) Larger = Smaller;
    if (!LargerEdited && *Smaller > *Larger) Smaller = Larger;
}

// The first task as the viewer reads BEGIN_COUNT; not set is task 1.
int BeginNumber(std::string_view BeginCount) {
    const uint8_t Task = BeginCountValue(BeginCount).Task;
    return Task == CFG_NOT_SET_BYTE ? 1 : Task;
}

} // namespace

void ApplyCutPairRule(SetupLog_T& Log, CutField Edited) {
    switch (Edited) {
    case CutField::SizeAbove:
        FitPair(Log.Cut1, Log.Cut2, true);
        break;
    case CutField::ToSize:
        FitPair(Log.Cut1, Log.Cut2, false);
        break;
    case CutField::AfterDays:
        FitPair(Log.Cut3, Log.Cut4, true);
        break;
    case CutField::Days:
        FitPair(Log.Cut3, Log.Cut4, false);
        break;
    }
}

TaskRange_T BbsSubstRange(const SetupConfig_T& Config) {
    TaskRange_T Range;
    Range.First = std::min(BeginNumber(Config.BeginCount), LAST_TASK_NUMBER);
    const int Tasks = std::max<int>(Config.MaxTasks, 1);
    Range.Last = std::min(Range.First + Tasks - 1, LAST_TASK_NUMBER);
    return Range;
}

std::optional<std::string> CutLogsValue(bool Mailer, bool Bbs, bool Other) {
    std::string Value;
    if (Mailer) Value += 'M';
    if (Bbs) Value += 'B';
    if (Other) Value += 'L';
    if (Value.empty()) return std::nullopt;
    return Value;
}

bool FitsCommaField(std::string_view Text) {
    return Text.find_first_of(",;") == std::string_view::npos;
}

std::string CleanBeginCount(std::string_view Typed) {
    std::string Out;
    if (Typed.empty()) return Out;
    const char First = Typed.front();
    // The viewer reads one letter alone as a task: "cd" would be task 1.
    if (UpCaseAsciiChar(First) >= 'A' && UpCaseAsciiChar(First) <= 'Z') return {First};
    const bool Digits = IsAsciiDigit(First);
    for (char C : Typed) {
        if (Out.size() == 3) break;
        if (!Digits || IsAsciiDigit(C)) Out += C;
    }
    return Out;
}

bool MonthlyStatAccepted(std::string_view Typed) {
    const std::string_view Value = TrimBlanksView(Typed);
    // L... (the last day), 0 (off) or a day 1..31, as the viewer reads it.
    if (FirstLetterOf(Value) == 'L') return true;
    return ReadNumberField(MonthlyStatField(), ValueWord(Value)).Status == NumberRead::Ok;
}

int OluserShowLogChoice(std::string_view Value) {
    return OnlineUserLogValue(Value);
}

int StartAppChoice(uint8_t Value) {
    return Value == 2 ? 2 : 1;
}

} // namespace qv::setup
