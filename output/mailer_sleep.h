#pragma once
// Putting the mailer to sleep while its logs are cut (SUSPEND_MAILER): for
// every item a sleep file is created and the mailer's answer file awaited;
// waking deletes the sleep file again (or, with DEL_SLEPT_SEMA, the answer).
//
// The caller holds the program directory's cut lock, so no live run's sleep
// file stands: one that is there was left by a run that died under it, and
// the mailer it keeps asleep is woken first. An answer file left over is
// given a moment to go (a mailer just woken removes it itself), then deleted
// before the sleep file is made, so only a fresh answer counts: the logs are
// never cut while the mailer is still awake. A quit signal ends every wait;
// the mailer is then woken and the result is false.
#include <functional>
#include <string>

namespace qv {

// Puts every SUSPEND_MAILER mailer to sleep in order; true when there is
// none or all answered. On a time-out, or when a file cannot be made or a
// stale answer cannot be removed, the mailers are woken again, the console
// and the program log say so, and the result is false. Idle runs the
// background duties while an answer is awaited.
bool PutMailerToSleep(const std::function<void()>& Idle = {});

// Wakes every mailer that a run which died under the cut lock left asleep
// (its sleep file stands); the caller holds the cut lock, so no live run's
// sleep file can be there. False when a file could not be removed.
bool WakeMailerLeftAsleep();

// Wakes every SUSPEND_MAILER mailer. False when a file that wakes one could
// not be deleted (said on the console and in the program log).
bool WakeUpMailer();

// Keeps the mailer asleep for one scope: Sleep() puts it to sleep, and it is
// woken on every way out of the scope.
class MailerSleep_T {
  public:
    MailerSleep_T() = default;
    ~MailerSleep_T();
    MailerSleep_T(const MailerSleep_T&) = delete;
    MailerSleep_T& operator=(const MailerSleep_T&) = delete;

    bool Sleep(const std::function<void()>& Idle = {});
    // Wakes it now (once); the result of WakeUpMailer, true when not asleep.
    bool Wake();

  private:
    bool asleep_ = false;
};

} // namespace qv
