/*
 * Makes one text from a template and delivers it, once or once per netmail recipient.
 * SendToEachRecipient calls the Send it was given, which can use MakeAndSend to load the template,
 * build the text in memory and pass it to SendOutput. Worse folds the single results into one.
 */
#include "output/output_run.h"

#include "foundation/message_box.h"
#include "foundation/program_log.h"
#include "foundation/run_env.h"
#include "output/template_file.h"
#include "output/template_vars.h"

namespace qv {

Delivery_T Worse(Delivery_T A, Delivery_T B) {
    if (A == Delivery_T::Failed || B == Delivery_T::Failed) return Delivery_T::Failed;
    if (A == Delivery_T::Delivered || B == Delivery_T::Delivered) return Delivery_T::Delivered;
    return Delivery_T::Cancelled;
}

Delivery_T MakeAndSend(std::string_view TemplateName, uint16_t DatEntry, OutputJob_T Job,
                       const BuildText_T& Build, const OutputEnv_T& Env) {
    const std::optional<std::vector<std::string>> Lines =
        LoadTemplate(TemplateName, Job.Task, DatEntry);
    // Without a template neither Build nor SendOutput runs.
    if (!Lines) return Delivery_T::Failed;
    // Job is a copy, so the caller's subjects stay unexpanded.
    Job.NmSubject = ExpandDateInName(ExpandTaskInName(Job.NmSubject, Job.Task));
    Job.EmSubject = ExpandDateInName(ExpandTaskInName(Job.EmSubject, Job.Task));
    return SendOutput(Build(*Lines), Job, Env);
}

Delivery_T SendToEachRecipient(Output_T Kind, const SendFor_T& Send) {
    if (Kind != Outp_NM) return Send(nullptr);
    if (ReportTo.empty()) {
        ShowMessage(Lang("No REPORT_TO recipient is set: no netmail was written.",
                         "Kein REPORT_TO-Empf\x84nger gesetzt: keine Netmail erstellt."));
        WriteProgramLog(Lang("No REPORT_TO recipient", "Kein REPORT_TO-Empf\x84nger"), LOG_ERROR);
        return Delivery_T::Failed;
    }
    // Cancelled is the weakest result, so the first Delivered or Failed replaces it. A failed
    // recipient does not stop the loop: Failed followed by Delivered stays Failed, with both
    // tried.
    Delivery_T Result = Delivery_T::Cancelled;
    for (const ReportRecipient_T& R : ReportTo)
        Result = Worse(Result, Send(&R));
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
