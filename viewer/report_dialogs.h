#pragma once
// The front end's part of reports and statistics: the dialogs that choose
// what a run covers and where it goes, the questions about the text file,
// and the window on screen.
#include <string>

#include "output/send_output.h"

namespace qv {

// The environment of every report and statistics run of this program.
OutputEnv_T MakeOutputEnv();

// The result on screen, in the internal log viewer; false when there was
// nothing to show.
bool ShowOutputOnScreen(const std::string& Text, const std::string& Title);

} // namespace qv
