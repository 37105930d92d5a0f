#pragma once
// The program-wide message: a box in dialog mode, console lines in batch mode.
#include <string_view>

namespace qv {

// The exit code of the fatal errors: Alt+X in their box ends the program with it.
inline constexpr int ALTX_EXIT_FATAL = 1;

// Text holds up to 6 lines separated by CR (leading blanks of each line are
// dropped; further lines are dropped). Dialog mode: the error box, where
// Alt+X ends the program with exit code 0. Batch mode, or no terminal open:
// console lines, no wait; but while messages are deferred (below), a
// message raised before the terminal opens is kept for the screen.
void ShowMessage(std::string_view Text);
// The same for a message that ends the program anyway: Alt+X ends it with
// AltXExitCode (ALTX_EXIT_FATAL after a fatal error).
void ShowMessage(std::string_view Text, int AltXExitCode);

// A console line that reports a failure (a "!" line). Without an open
// terminal (batch mode) it goes to standard output and also to standard error,
// so a crontab that discards standard output still mails it; once only when
// both are the same file (a terminal, or cron's one pipe). With a terminal
// open it is an ordinary console line. ShowMessage writes its lines so in
// batch mode.
void WriteFailureLine(std::string_view Text);

// An interactive start-up calls this before it reads the configuration: its
// warnings would otherwise be printed on the console a moment before the
// full screen covers them. They are kept, in the order they arose, and each
// is shown in the error box once the screen is open: by ShowDeferredMessages,
// or before the next message shown there.
void DeferMessagesUntilScreen();
void ShowDeferredMessages();
// The run ends before a screen showed them: the kept messages become console
// lines, and messages are no longer deferred.
void WriteDeferredMessages();

} // namespace qv
