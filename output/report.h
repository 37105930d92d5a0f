#pragma once
// Reports: the connected sessions of the viewed day, inbound and outbound,
// written through a template (see output/templates/REPORT.TPL for its
// markers) for the current task, all tasks mixed, or every task separately,
// then delivered as a text file, a netmail per REPORT_TO recipient, an
// echomail or on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "output/send_output.h"

namespace qv {

// What a report or statistics run did.
struct OutputRunResult_T {
    bool Done = false;   // not cancelled by the user
    bool Failed = false; // something asked for was not delivered
    bool Reload = false; // the day shown must be loaded again
};

// The report text of the loaded day for Task (NO_TASK: all tasks mixed) from
// the template lines, CR LF after every line.
std::string BuildReportText(const std::vector<std::string>& Template, uint8_t Task,
                            const ReportRecipient_T* Recipient, Output_T Kind,
                            const std::string& Pid);

// One task's (or the mixed tasks') report: the day is loaded, the report made
// from REPORT_TEMPLATE (a recipient's own template for its netmail) and
// delivered. Skipped, with no failure, when SHOW_EMPTY_REPORT is off and the
// day has no connected session.
Delivery_T ReportForTask(uint8_t Task, Output_T Kind, const OutputEnv_T& Env);

// The whole run: in batch mode scope and kind come from the options, in
// interactive mode from the dialogs of Env.Ui. AllTasksSeparate, MixTasks and
// CurrentTask are as before afterwards.
OutputRunResult_T RunReport(const OutputEnv_T& Env);

} // namespace qv
