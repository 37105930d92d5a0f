#pragma once
// The background duties of an interactive run: the watcher objects, created
// at start-up when their setting asks for them (each stays empty otherwise),
// and who pauses and resumes them.
#include <functional>
#include <memory>

#include "foundation/timer.h"

namespace qv {

extern std::unique_ptr<PeriodicThread_T> TestForNewMaiThread;
extern std::unique_ptr<PeriodicThread_T> TestForRereadSemaThread;
extern std::unique_ptr<PeriodicThread_T> TestForEndSemaThread;
extern std::unique_ptr<PeriodicThread_T> TestForReindexSemaThread;
extern std::unique_ptr<PeriodicThread_T> ClockThread;
extern std::unique_ptr<IdleTimer_T> ScreenSaverTimer;

// The duties' callbacks; the watcher module fills them in. A watcher whose
// callback is empty is not created.
struct WatcherCallbacks_T {
    std::function<void()> NewMail;
    std::function<void()> Reread;
    std::function<void()> Terminate;
    std::function<void()> Reindex;
    std::function<void()> Clock;
    std::function<void()> ScreenSaver;
};
extern WatcherCallbacks_T WatcherCallbacks;

// Makes the periodic objects of the watchers and the clock: polled from the
// key waits unless the threaded build puts in a maker of its own.
using PeriodicMaker_T = std::function<std::unique_ptr<PeriodicThread_T>()>;
void SetPeriodicMaker(PeriodicMaker_T Maker);

// Creates, starts and registers the watchers the configuration asks for; the
// clock and the screen saver start paused.
void CreateWatchers();
// The new-mail, reread and reindex watchers run only while the list waits.
void PauseListWatchers();
void ResumeListWatchers();
// The clock and the screen saver, once the main window stands.
void ResumeScreenWatchers();
// Stops every watcher and forgets them (shutdown).
void StopWatchers();

} // namespace qv
