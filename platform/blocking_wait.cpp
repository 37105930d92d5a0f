#include "platform/blocking_wait.h"

namespace qv::platform {

namespace {

BlockingWaitHooks Hooks;

} // namespace

void SetBlockingWaitHooks(BlockingWaitHooks NewHooks) {
    Hooks = NewHooks;
}

BlockingWait::BlockingWait() {
    if (Hooks.Leave != nullptr) token_ = Hooks.Leave();
}

BlockingWait::~BlockingWait() {
    if (Hooks.Enter != nullptr) Hooks.Enter(token_);
}

} // namespace qv::platform
