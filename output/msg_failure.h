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

// False, after reporting "<What> not written: the MSGID serials cannot be
// kept in <state file> (<reason>)", when Serials could not write its state:
// a message written now could share its MSGID with one of the next run.
bool SerialsKeptOrReport(const MsgIdSource& Serials, std::string_view WhatEnglish,
                         std::string_view WhatGerman);

// Text followed by " (<reason>)" when Error is set.
std::string WithReason(std::string Text, const std::error_code& Error);

} // namespace qv
