#include "platform/memory_reserve.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qv::platform {

namespace {

// A plain pointer, never destroyed: the exit procedure may still run while
// static objects are being torn down.
std::atomic<void*> Reserve{nullptr};
std::atomic<bool> RanOut{false};

void OnAllocationFailure() {
    void* Block = Reserve.exchange(nullptr);
    if (Block == nullptr) {
        // Nothing left to give: the allocation fails as it would have.
        std::set_new_handler(nullptr);
        throw std::bad_alloc();
    }
    RanOut.store(true);
    std::free(Block);
    // This allocation fails too: had it been retried, the work would go on
    // into the reserve and the end would find nothing again.
    throw std::bad_alloc();
}

} // namespace

void ReserveMemoryForTheEnd(size_t Bytes) {
    if (Reserve.load() == nullptr) {
        // malloc, not new: the block is given back by free() inside the new
        // handler. Written to, so that it is memory the system really gave.
        void* Block = std::malloc(Bytes);
        if (Block != nullptr) std::memset(Block, 0, Bytes);
        Reserve.store(Block);
    }
    RanOut.store(false);
    std::set_new_handler(OnAllocationFailure);
}

bool MemoryRanOut() {
    return RanOut.load();
}

void ReleaseMemoryReserve() {
    std::free(Reserve.exchange(nullptr));
    std::set_new_handler(nullptr);
}

} // namespace qv::platform
