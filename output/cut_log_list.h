#pragma once
// The logs that -K may cut, named as a run for the month Month names them:
// every task's mailer and BBS log and every log of the LOG list. Beside each
// the journal of an interrupted cut is looked for.
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

std::vector<std::string> LogsThatAreCut(uint16_t Month);

} // namespace qv
