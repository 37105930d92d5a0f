#pragma once
// Marks where the calling thread blocks waiting for input or for time. The
// threaded build gives its background threads their turn there (it lets go
// of its program lock and takes it back); elsewhere the marks cost nothing.
namespace qv::platform {

struct BlockingWaitHooks {
    int (*Leave)() = nullptr;     // before the wait; its result goes to Enter
    void (*Enter)(int) = nullptr; // after it
};

// Set once at start-up, before any thread but the main one runs.
void SetBlockingWaitHooks(BlockingWaitHooks Hooks);

class BlockingWait {
  public:
    BlockingWait();
    ~BlockingWait();
    BlockingWait(const BlockingWait&) = delete;
    BlockingWait& operator=(const BlockingWait&) = delete;

  private:
    int token_ = 0;
};

} // namespace qv::platform
