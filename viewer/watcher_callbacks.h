#pragma once
// What the background duties do: the new-mail mark, the reread, terminate
// and reindex semaphores, and the clock in the title bar. A watcher only
// raises a request; the program acts on it where it waits for keys, and a
// terminate request ends the program there through the exit procedure.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The "New Mail" mark is on the screen.
extern bool NewMailShown;

// The new-mail check: true when the netmail directory holds new mail for the
// sysop; the mark on the state window's top border follows the result. The
// program's own outgoing messages are never new mail.
bool CheckNewMail();

// The watchers' callbacks.
void OnNewMailTimer();
void OnRereadTimer();
void OnTerminateTimer();
void OnReindexTimer();
void OnClockTimer();

// Where a configured semaphore lies (its $ENV:name$ placeholders filled in,
// as in every directory and file keyword): a name without a directory lies in the
// program directory (never the current directory); empty stays empty.
std::string SemaphorePath(std::string_view Configured);

// One semaphore as a watcher sees it. A semaphore that cannot be deleted is
// reported once and then ignored until it is gone, so that it never fires
// again and again.
struct SemaphoreWatch_T {
    bool Stuck = false; // seen and not deletable; ignored while it stays
};

// True when the semaphore at Path was there and has been deleted (or was
// removed by someone else meanwhile): the request it carries stands.
// Delete is the removal to use (DeleteFile of foundation/file_utils.h unless
// a test puts in one that fails): 0 or an errno.
using SemaphoreDelete_T = int (*)(std::string_view Path);
bool ConsumeSemaphore(const std::string& Path, SemaphoreWatch_T& Watch,
                      SemaphoreDelete_T Delete = nullptr);

// Forgets the stuck semaphores and the digits the clock wrote (start-up,
// tests; after the title bar was drawn anew the clock writes all digits).
void ResetWatcherState();
void ResetClockShown();

// Fills the watcher callbacks of viewer/watchers.h (CreateWatchers uses them)
// and registers the terminate gate: a duty polled on the main thread's key
// waits that ends the program through the exit procedure as soon as a
// terminate request stands.
void InstallWatcherCallbacks();
// Forgets the terminate gate (the exit procedure).
void RemoveTerminateGate();

// What the terminate gate does (default: ends the run with exit code 0,
// platform::EndRun: the wait unwinds to the top, which runs the exit procedure);
// tests put in their own action. An empty function restores the default.
void SetTerminateAction(std::function<void()> Action);

// Acts on a standing terminate request (the gate's poll; also callable from
// any main-thread wait of the program's own).
void ActOnTerminateRequest();

} // namespace qv
