#pragma once
// The program-wide message: a box in dialog mode, console lines in batch mode.
#include <string_view>

namespace qv {

void ShowMessage(std::string_view Text);

} // namespace qv
