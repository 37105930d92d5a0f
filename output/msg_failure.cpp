#include "output/msg_failure.h"

#include <string>

#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv {

void ReportMailFailure(std::string_view English, std::string_view German) {
    std::string text(RunEnv.German ? German : English);
    ShowMessage(text);
    WriteProgramLog(text, LOG_ERROR);
}

} // namespace qv
