#pragma once
// Starting a background thread of the threaded build. Every signal is
// blocked in it, so that an interrupt, a hang-up, a resize or a stop always
// reaches the main thread, which waits for keys and acts on them.
#include <functional>
#include <thread>

namespace qv::os2 {

std::thread StartBackgroundThread(std::function<void()> Body);

} // namespace qv::os2
