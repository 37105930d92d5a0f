#pragma once
// What makes the viewer the threaded build: its periodic duties on threads
// of their own, the screen refresh thread, and the program lock that keeps
// them and the main thread out of each other's way. Everything else is the
// viewer's own code.
namespace qv::os2 {

// Called once by the main thread before the viewer starts; the main thread
// then holds the program lock except while it waits.
void InstallThreadedBuild();

} // namespace qv::os2
