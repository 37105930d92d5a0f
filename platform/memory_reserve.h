#pragma once
// Memory kept back from the start for the end of the run. When memory runs
// out (an address-space limit, `ulimit -v`), the exit procedure itself needs
// some: it builds its lines, writes the program log, gives the terminal back
// and says on the console why the run ended. Without a reserve its own first
// allocation fails and the process aborts silently, the scratch files left.
//
// The reserve is a block taken when the program starts. The first allocation
// that fails gives it back and fails (std::bad_alloc), so the run unwinds to
// its end with the block's worth of memory free for the exit procedure;
// nothing of the ordinary work gets to use it up first.
#include <cstddef>

namespace qv::platform {

inline constexpr size_t END_RESERVE_BYTES = size_t{1} << 20;

// Takes the reserve and arms the hand-back (std::set_new_handler). Called
// again, it keeps the reserve it has.
void ReserveMemoryForTheEnd(size_t Bytes = END_RESERVE_BYTES);

// Whether an allocation failed and the reserve was given back.
bool MemoryRanOut();

// Gives the reserve back without a failure (tests).
void ReleaseMemoryReserve();

} // namespace qv::platform
