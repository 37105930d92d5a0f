#pragma once
// How the message and packet writers report what they could not do: a
// message for the user and a program-log line with "!".
#include <string>
#include <string_view>
#include <system_error>

namespace qv {

class MsgIdSource;

void ReportMailFailure(std::string_view English, std::string_view German);

// Reads the text file a message is made of; when it cannot be read, reports
// "<What> not written: cannot read <TextFile>" and gives false.
bool ReadMailTextOrReport(const std::string& TextFile, std::string& Text,
                          std::string_view WhatEnglish, std::string_view WhatGerman);

// False, after reporting "<What> not written: " and why, when Serials could
// not keep its serials: "the MSGID serials cannot be kept in <state file>
// (<reason>)", "the MSGID lock <lock file> cannot be opened (<reason>)" or
// "the MSGID lock <lock file> was held by another run for more than N s".
// A message written now could share its MSGID with another run's. The
// fault is then cleared: the next message tries afresh.
bool SerialsKeptOrReport(MsgIdSource& Serials, std::string_view WhatEnglish,
                         std::string_view WhatGerman);

// Text followed by " (<reason>)" when Error is set.
std::string WithReason(std::string Text, const std::error_code& Error);

} // namespace qv
