#pragma once
// The screen refresh thread of the threaded build: it shows what background
// duties wrote while the main thread waits. It sleeps until a change is
// reported, shows the screen under the program lock, and then rests 10 ms,
// so a burst of changes costs one update per 10 ms and an idle screen costs
// nothing. (The main thread shows its own changes whenever it waits, as in
// every build.)
namespace qv::os2 {

// Starts the thread (once the terminal is open); a second call does nothing.
void StartRefreshThread();
// Ends and waits for the thread (before the terminal is given back).
void StopRefreshThread();
bool RefreshThreadRunning();
// Something on the screen changed; the thread shows it within about 10 ms.
void NotifyScreenChanged();
// Screen updates the thread made so far (tests).
unsigned long RefreshCount();

} // namespace qv::os2
