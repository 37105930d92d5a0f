#include "output/output_run.h"

#include "analysis/temp_files.h"
#include "foundation/file_utils.h"
#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"

namespace qv {

Delivery_T DeliverText(const std::string& Text, const OutputJob_T& Job, const OutputEnv_T& Env) {
    const std::string Temp = AllocTempFileName(TempFiles);
    if (Temp.empty() || WriteFileAtomically(Temp, Text) != 0) {
        if (!Temp.empty()) FreeTempFileName(Temp, TempFiles);
        ShowMessage(Lang("No scratch file could be written in the program directory.",
                         "Im Programmverzeichnis konnte keine Arbeitsdatei geschrieben werden."));
        WriteProgramLog(Lang("Scratch file cannot be written", "Arbeitsdatei nicht schreibbar"),
                        LOG_ERROR);
        return Delivery_T::Failed;
    }
    const Delivery_T Result = SendOutput(Temp, Job, Env);
    FreeTempFileName(Temp, TempFiles);
    return Result;
}

std::string OutputKindWords(Output_T Kind) {
    switch (Kind) {
    case Outp_TXT:
        return Lang("text file,", "Textdatei,");
    case Outp_NM:
        return Lang("netmail,", "Netmail,");
    case Outp_EM:
        return Lang("pkt file,", "PKT-Datei,");
    case Outp_CRT:
        return Lang("screen,", "Bildschirm,");
    }
    return {};
}

} // namespace qv
