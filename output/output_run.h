#pragma once
// What reports and statistics share: the scratch file a result is written to
// before it is delivered, and the words of their log lines.
#include <string>
#include <string_view>

#include "output/send_output.h"

namespace qv {

// Writes Text to a numbered scratch file, delivers it (SendOutput) and
// deletes the file. A scratch file that cannot be made is a failure, said
// and logged.
Delivery_T DeliverText(const std::string& Text, const OutputJob_T& Job, const OutputEnv_T& Env);

// "text file," / "netmail," / "pkt file," / "screen," in the current language.
std::string OutputKindWords(Output_T Kind);

// Appends Line and CR LF.
inline void AddLine(std::string& Text, std::string_view Line) {
    Text.append(Line);
    Text += "\r\n";
}

} // namespace qv
