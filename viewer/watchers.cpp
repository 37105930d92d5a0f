#include "viewer/watchers.h"

#include "config/config_records.h"
#include "foundation/keyboard.h"

namespace qv {

std::unique_ptr<PeriodicThread_T> TestForNewMaiThread;
std::unique_ptr<PeriodicThread_T> TestForRereadSemaThread;
std::unique_ptr<PeriodicThread_T> TestForEndSemaThread;
std::unique_ptr<PeriodicThread_T> TestForReindexSemaThread;
std::unique_ptr<PeriodicThread_T> ClockThread;
std::unique_ptr<IdleTimer_T> ScreenSaverTimer;
WatcherCallbacks_T WatcherCallbacks;

namespace {

PeriodicMaker_T PeriodicMaker;

std::unique_ptr<PeriodicThread_T> MakePeriodic(const std::function<void()>& Callback,
                                               int32_t Seconds, bool StartPaused) {
    auto Thread = PeriodicMaker ? PeriodicMaker() : std::make_unique<PeriodicThread_T>();
    Thread->SetCallback(Callback);
    Thread->SetInterval(Seconds);
    Thread->Start();
    if (StartPaused) Thread->Pause();
    Keyboard.AddTimer(Thread.get());
    return Thread;
}

template <class T> void PauseIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Pause();
}
template <class T> void ResumeIf(const std::unique_ptr<T>& Thread) {
    if (Thread) Thread->Resume();
}
template <class T> void StopAndForget(std::unique_ptr<T>& Thread) {
    if (!Thread) return;
    Thread->StopAndWait();
    Keyboard.RemoveTimer(Thread.get());
    Thread.reset();
}

} // namespace

void SetPeriodicMaker(PeriodicMaker_T Maker) {
    PeriodicMaker = std::move(Maker);
}

void CreateWatchers() {
    const WatcherCallbacks_T& C = WatcherCallbacks;
    if (Options.NewMailCheck && C.NewMail)
        TestForNewMaiThread = MakePeriodic(C.NewMail, Options.NewMailInterval, false);
    if (!CfgStrings.RereadSema.empty() && C.Reread)
        TestForRereadSemaThread = MakePeriodic(C.Reread, Options.RereadInterval, false);
    if (!CfgStrings.TerminateSema.empty() && C.Terminate)
        TestForEndSemaThread = MakePeriodic(C.Terminate, Options.TerminateInterval, false);
    if (!CfgStrings.ReindexSema.empty() && C.Reindex)
        TestForReindexSemaThread = MakePeriodic(C.Reindex, Options.ReindexInterval, false);
    if (C.Clock) ClockThread = MakePeriodic(C.Clock, 0, true);
    if (Options.SaverMinutes > 0 && C.ScreenSaver) {
        ScreenSaverTimer = std::make_unique<IdleTimer_T>();
        ScreenSaverTimer->SetCallback(C.ScreenSaver);
        ScreenSaverTimer->SetInterval(Options.SaverMinutes * 60);
        ScreenSaverTimer->Start();
        ScreenSaverTimer->Pause();
        Keyboard.AddTimer(ScreenSaverTimer.get());
    }
}

void PauseListWatchers() {
    PauseIf(TestForNewMaiThread);
    PauseIf(TestForRereadSemaThread);
    PauseIf(TestForReindexSemaThread);
}

void ResumeListWatchers() {
    ResumeIf(TestForNewMaiThread);
    ResumeIf(TestForRereadSemaThread);
    ResumeIf(TestForReindexSemaThread);
}

void ResumeScreenWatchers() {
    ResumeIf(ClockThread);
    ResumeIf(ScreenSaverTimer);
}

void StopWatchers() {
    StopAndForget(TestForNewMaiThread);
    StopAndForget(TestForRereadSemaThread);
    StopAndForget(TestForEndSemaThread);
    StopAndForget(TestForReindexSemaThread);
    StopAndForget(ClockThread);
    StopAndForget(ScreenSaverTimer);
}

} // namespace qv
