#pragma once
// How the message and packet writers report what they could not do: a
// message for the user and a program-log line with "!".
#include <string_view>

namespace qv {

void ReportMailFailure(std::string_view English, std::string_view German);

} // namespace qv
