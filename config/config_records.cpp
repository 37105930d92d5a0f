#include "config/config_records.h"

#include "config/record_texts.h"
#include "foundation/numbers.h"
#include "foundation/run_env.h"

namespace qv {

static_assert(CFG_NOT_SET_LONG == NOT_SET_LONG && CFG_NOT_SET_BYTE == NOT_SET_BYTE);

Options_T Options;
CfgStrings_T CfgStrings;
std::array<TaskCfg_T, MAX_TASK_SLOTS> TaskCfg;
std::array<std::string, AKA_TABLE_SIZE> AkaTable;
uint8_t AkaCount = 1;
std::vector<LogListEntry_T> LogList;
std::vector<ReportRecipient_T> ReportTo;
std::vector<FaxCaller_T> FaxCallers;
std::vector<FaxNrReplace_T> FaxNrReplace;
std::vector<std::string> ExtMailers;
std::vector<SuspendMailer_T> SuspendMailerList;

void ResetConfigRecords(std::string_view ProgramTitle) {
    Options = Options_T{};

    CfgStrings = StartCfgStrings(ProgramTitle, RunEnv.ProgramDir);

    for (int Task = 0; Task < MAX_TASK_SLOTS; ++Task) {
        TaskCfg[Task] = TaskCfg_T{};
        TaskCfg[Task].BbsSubst = static_cast<uint8_t>(Task);
    }

    AkaTable.fill(std::string());
    AkaCount = 1;
    LogList.clear();
    ReportTo.clear();
    FaxCallers.clear();
    FaxNrReplace.clear();
    ExtMailers.clear();
    SuspendMailerList.clear();

    ResetConfigEnv(RunEnv);
}

void ResetConfigEnv(RunEnv_T& Env) {
    Env.German = 0;
    Env.ScreenLines = 25;
    Env.DetectLines = 1; // the terminal's own line count until LINES says otherwise
    Env.ArcLogs = 0;
}

void AllocConfigLists() {
    LogList.clear();
    LogList.reserve(MAX_LOG_LIST);
    SuspendMailerList.clear();
}

void FreeConfigLists() {
    LogList.clear();
    LogList.shrink_to_fit();
    SuspendMailerList.clear();
}

} // namespace qv
