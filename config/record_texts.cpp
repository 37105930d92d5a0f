#include "config/record_texts.h"

#include <array>

#include "config/config_reader_state.h"
#include "config/value_rows.h"

namespace qv {

CfgStrings_T StartCfgStrings(std::string_view ProgramTitle, std::string_view ProgramDir) {
    CfgStrings_T S;
    S.NetmailDir = "/";
    S.PktPath = "/";
    S.NewmailDir = "/";
    S.SaveFile = std::string(ProgramDir) + std::string(DEFAULT_SAVE_FILE);
    S.DateFormat = DEFAULT_DATE_FORMAT;
    S.ArcName = DEFAULT_ARC_NAME;
    S.SaverText = std::string(ProgramTitle);
    return S;
}

std::optional<std::string> DefaultValueText(KeywordId Id) {
    static const std::array<std::optional<std::string>, KEYWORD_ROWS> Defaults = [] {
        std::array<std::optional<std::string>, KEYWORD_ROWS> Out;
        Options_T Start;
        Start.MaxTasks = MaxTasksGiven(Start.MaxTasks);
        const CfgStrings_T Strings = StartCfgStrings(DEFAULT_PROGRAM_TITLE, "");
        const TaskCfg_T Task{};
        RunEnv_T Env;
        ResetConfigEnv(Env);
        for (const KeywordRow_T& Row : KeywordRows())
            Out[static_cast<size_t>(Row.Id)] = RecordValueText(Row.Id, {Start, Strings, Task, Env});
        // SHOW_ALL is the reader's own switch.
        const ConfigIo_T Io;
        Out[static_cast<size_t>(KeywordId::SHOW_ALL)] = cfg::ReadState_T(Io).ShowAll ? "YES" : "NO";
        return Out;
    }();
    return Defaults[static_cast<size_t>(Id)];
}

} // namespace qv
