#include "foundation/path_macros.h"

#include <cstdlib>

#include "foundation/date_format.h"
#include "foundation/strings.h"

namespace qv {
namespace {

// Replaces every Placeholder (found in any case) by Value. The search goes on
// behind each inserted value, so a value is never taken for a placeholder.
std::string ReplaceAll(std::string_view S, std::string_view Placeholder, std::string_view Value) {
    std::string Out(S);
    std::string Upper = UpCaseAscii(Out);
    size_t From = 0;
    for (;;) {
        size_t At = Upper.find(Placeholder, From);
        if (At == std::string::npos) return Out;
        Out.replace(At, Placeholder.size(), Value);
        Upper.replace(At, Placeholder.size(), Value);
        From = At + Value.size();
    }
}

} // namespace

std::string ExpandTaskMacro(std::string_view S, int Task, bool LetterMode) {
    std::string Value = LetterMode && Task >= 1 && Task <= 26
                            ? std::string(1, static_cast<char>('A' + Task - 1))
                            : std::to_string(Task);
    std::string Out = ReplaceAll(S, "$TASK$", Value);
    ExpandEnvMacros(Out);
    return Out;
}

std::string ExpandMonthMacro(std::string_view S, uint16_t Month) {
    std::string Out = ReplaceAll(S, "$MONTH$", MonthAbbrev(Month, LANG_ENGLISH));
    ExpandEnvMacros(Out);
    return Out;
}

void ExpandEnvMacros(std::string& S) {
    static constexpr std::string_view Lead = "$ENV:";
    for (int Done = 0; Done < MAX_ENV_EXPANSIONS; ++Done) {
        std::string Upper = UpCaseAscii(S);
        size_t At = Upper.find(Lead);
        if (At == std::string::npos) return;
        size_t NameStart = At + Lead.size();
        size_t Close = S.find('$', NameStart);
        if (Close == std::string::npos) return;
        std::string Name = S.substr(NameStart, Close - NameStart);
        const char* Value = Name.empty() ? nullptr : std::getenv(Name.c_str());
        S.replace(At, Close + 1 - At, Value ? Value : "");
    }
}

std::string SettingPath(std::string_view Setting) {
    std::string Path(Setting);
    ExpandEnvMacros(Path);
    return Path;
}

std::string ExpandTimeMacro(std::string_view S, std::string_view TimeText) {
    return ReplaceAll(S, "$TIME$", TimeText);
}

} // namespace qv
