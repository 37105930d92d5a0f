#include "output/msg_failure.h"

#include <chrono>
#include <string>

#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/msg_id.h"
#include "output/msg_text.h"

namespace qv {

void ReportMailFailure(std::string_view English, std::string_view German) {
    std::string text(RunEnv.German ? German : English);
    ShowMessage(text);
    WriteProgramLog(text, LOG_ERROR);
}

bool ReadMailTextOrReport(const std::string& TextFile, std::string& Text,
                          std::string_view WhatEnglish, std::string_view WhatGerman) {
    std::error_code ec;
    if (ReadMessageText(TextFile, Text, ec)) return true;
    ReportMailFailure(
        WithReason(std::string(WhatEnglish) + " not written: cannot read " + TextFile, ec),
        WithReason(
            std::string(WhatGerman) + " nicht geschrieben: kann " + TextFile + " nicht lesen", ec));
    return false;
}

bool SerialsKeptOrReport(MsgIdSource& Serials, std::string_view WhatEnglish,
                         std::string_view WhatGerman) {
    if (Serials.StateError() == 0) return true;
    const std::error_code ec(Serials.StateError(), std::generic_category());
    const std::string What(WhatEnglish), Was(WhatGerman);
    switch (Serials.StateFault()) {
    case MsgIdFault_T::LockHeld: {
        const std::string Seconds =
            std::to_string(std::chrono::ceil<std::chrono::seconds>(Serials.LockWait()).count());
        ReportMailFailure(What + " not written: the MSGID lock " + Serials.LockFile() +
                              " was held by another run for more than " + Seconds + " s",
                          Was + " nicht geschrieben: die MSGID-Sperre " + Serials.LockFile() +
                              " war l\x84nger als " + Seconds + " s von einem anderen Lauf belegt");
        break;
    }
    case MsgIdFault_T::LockNotOpened:
        ReportMailFailure(WithReason(What + " not written: the MSGID lock " + Serials.LockFile() +
                                         " cannot be opened",
                                     ec),
                          WithReason(Was + " nicht geschrieben: die MSGID-Sperre " +
                                         Serials.LockFile() +
                                         " kann nicht ge\x94"
                                         "ffnet werden",
                                     ec));
        break;
    default:
        ReportMailFailure(
            WithReason(What + " not written: the MSGID serials cannot be kept in " +
                           Serials.StateFile(),
                       ec),
            WithReason(Was + " nicht geschrieben: die MSGID-Nummern k\x94nnen nicht in " +
                           Serials.StateFile() + " festgehalten werden",
                       ec));
        break;
    }
    Serials.ClearFault();
    return false;
}

std::string WithReason(std::string Text, const std::error_code& Error) {
    if (Error) Text += " (" + Error.message() + ")";
    return Text;
}

} // namespace qv
