#pragma once
// The variables of report, statistics and caller-netmail templates, and the
// small expanders of output names ($TASK$, $DATE$) and the own address for a
// recipient's zone.
//
// Report and statistics lines know the common set (recipient, sysop, PID,
// TIME, DATE) and, by kind, the report set (the session given, the day's
// totals) or the statistics set (StatValues). Numbers are written without
// padding and from 64-bit values, so a count, a product or a rate never
// wraps; a rate over no seconds is 0. Every number, duration and amount is a
// figure, which no field's width cuts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/session.h"
#include "config/config_records.h"
#include "foundation/wide_int.h"
#include "output/output_kind.h"
#include "output/stat_values.h"
#include "output/template_fields.h"

namespace qv {

struct TemplateContext_T {
    RepStat_t Kind = RepStat_t::Rep;
    // The session of the session variables; nullptr gives empty values (a
    // day without sessions).
    const Session_T* Session = nullptr;
    // The netmail recipient (Output Outp_NM); nullptr otherwise.
    const ReportRecipient_T* Recipient = nullptr;
    Output_T Output = Outp_TXT;
    // The task reported on; NO_TASK for all tasks of the range.
    uint8_t Task = NO_TASK;
    std::string_view Pid; // the program's name and version
    const StatValues_T* Stats = &StatValues;
};

// The value of one upper-case name; nothing when it is no variable of the
// context's sets.
std::optional<TemplateValue_T> TemplateVariable(std::string_view Name,
                                                const TemplateContext_T& Ctx);

// One report or statistics template line, fields, $ENV: macros and CUT
// expanded; at most 255 characters unless the figure at its end reaches
// beyond them.
std::string ExpandTemplateLine(std::string_view Line, const TemplateContext_T& Ctx);

// One line of the netmail-to-caller template for Session: to Name at Aka.
// No $ENV: macros, no CUT; at most 255 characters unless the figure at its
// end reaches beyond them.
std::string ExpandUserNetmailLine(std::string_view Line, std::string_view Name,
                                  std::string_view Aka, const Session_T& Session,
                                  std::string_view Pid);

// The configured task range "first-last" (letters when tasks are shown as
// letters); the single task when the range holds one.
std::string TaskRangeText(bool Letters);

// $TASK$ in an output name or subject: the range when tasks are mixed or Task
// is NO_TASK (all tasks), else the task (a letter when tasks are letters).
// Then $ENV: macros.
std::string ExpandTaskInName(std::string_view Name, uint8_t Task);
// $DATE$: the viewed day in DATE_FORMAT. Then $ENV: macros.
std::string ExpandDateInName(std::string_view Name);

// The own address to write from to Address: the first AKA line of its zone,
// else the main address.
std::string PickAkaForZone(std::string_view Address);

// Durations of any length as HH:MM:SS (two or more hour digits); a negative
// value is 00:00:00.
std::string LongSecondsToHms(WideInt Seconds);

} // namespace qv
