#include "setup/config/setting_rules.h"

#include <algorithm>

#include "foundation/strings.h"

namespace qv::setup {

namespace {

constexpr int LAST_TASK_NUMBER = 49;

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

int BeginNumber(std::string_view BeginCount) {
    if (BeginCount.empty()) return 1;
    const char First = BeginCount.front();
    if (IsAsciiDigit(First)) {
        int Value = 0;
        for (char C : BeginCount) {
            if (!IsAsciiDigit(C)) break;
            Value = Value * 10 + DigitValue(C);
        }
        return Value;
    }
    const char Upper = UpCaseAsciiChar(First);
    if (Upper >= 'A' && Upper <= 'Z') return Upper - 'A' + 1;
    return 1;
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

uint8_t ClampTask(int Value, const TaskRange_T& Range) {
    return static_cast<uint8_t>(std::clamp(Value, Range.First, Range.Last));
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
    const bool Digits = IsAsciiDigit(First);
    const bool Letters = First >= 'a' && First <= 'z';
    for (char C : Typed) {
        if (Out.size() == 3) break;
        if ((Digits && IsAsciiDigit(C)) || (Letters && C >= 'a' && C <= 'z') ||
            (!Digits && !Letters))
            Out += C;
    }
    return Out;
}

bool MonthlyStatAccepted(std::string_view Typed) {
    const std::string_view Value = TrimBlanksView(Typed);
    if (UpCaseAscii(Value) == "LAST") return true;
    if (Value.empty() || Value.size() > 2) return false;
    int Day = 0;
    for (char C : Value) {
        if (!IsAsciiDigit(C)) return false;
        Day = Day * 10 + DigitValue(C);
    }
    return Day >= 1 && Day <= 31;
}

int OluserShowLogChoice(std::string_view Value) {
    const char First = Value.empty() ? '\0' : UpCaseAsciiChar(Value.front());
    if (First == 'B') return 1;
    if (First == 'M') return 2;
    return 3;
}

int StartAppChoice(uint8_t Value) {
    return Value == 2 ? 2 : 1;
}

} // namespace qv::setup
