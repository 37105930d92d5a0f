#pragma once
// The program-wide message: a box in dialog mode, console lines in batch mode.
#include <string_view>

namespace qv {

// Text holds up to 6 lines separated by CR (leading blanks of each line are
// dropped; further lines are dropped). Dialog mode: the error box, where
// Alt+X ends the program with exit code 0. Batch mode, or no terminal open:
// console lines, no wait.
void ShowMessage(std::string_view Text);
// The same for a message that ends the program anyway: Alt+X ends it with
// AltXExitCode (1 after a fatal error).
void ShowMessage(std::string_view Text, int AltXExitCode);

} // namespace qv
