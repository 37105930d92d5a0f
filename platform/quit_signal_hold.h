#pragma once
// Holds back the signals that end the program (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT) for one scope of work that must not be left half done - a mailer
// put to sleep must be woken, the exit procedure run to its end. A signal that arrives meanwhile
// stays pending until the scope is left. Those the program catches (quit_signals.h) then become one
// request to end, however many came; the first decides the code.
#include <signal.h>

namespace qv::platform {

class QuitSignalHold {
  public:
    QuitSignalHold();
    ~QuitSignalHold();
    QuitSignalHold(const QuitSignalHold&) = delete;
    QuitSignalHold& operator=(const QuitSignalHold&) = delete;

  private:
    sigset_t previous_;
    bool held_ = false;
};

} // namespace qv::platform
