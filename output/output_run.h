#pragma once
// What reports and statistics share: making a text from a template and
// delivering it, and the words of their log lines. The text goes from the
// builder to the writer in memory, so two runs at once in one program
// directory never meet in a scratch file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/send_output.h"

namespace qv {

// Failed beats everything, a delivery beats a cancel.
Delivery_T Worse(Delivery_T A, Delivery_T B);

// Loads the template TemplateName (else entry DatEntry of QUORV.DAT), builds
// the text from it with Build and delivers it as Job says. Job's subjects
// arrive as configured; their $TASK$ and $DATE$ are expanded here.
using BuildText_T = std::function<std::string(const std::vector<std::string>& Template)>;
Delivery_T MakeAndSend(std::string_view TemplateName, uint16_t DatEntry, OutputJob_T Job,
                       const BuildText_T& Build, const OutputEnv_T& Env);

// Netmail goes to each REPORT_TO recipient in turn, with a text of its own
// (none set is a failure, said and logged); every other kind is made once,
// for no recipient.
using SendFor_T = std::function<Delivery_T(const ReportRecipient_T* Recipient)>;
Delivery_T SendToEachRecipient(Output_T Kind, const SendFor_T& Send);

// "text file," / "netmail," / "pkt file," / "screen," in the current language.
std::string OutputKindWords(Output_T Kind);

// Appends Line and CR LF.
inline void AddLine(std::string& Text, std::string_view Line) {
    Text.append(Line);
    Text += "\r\n";
}

} // namespace qv
