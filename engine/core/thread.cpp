#include "engine/core/thread.hpp"

#include <signal.h>

#include <cstring>

namespace engine {

ThreadSignalStack::ThreadSignalStack() : memory_(new char[kBytes]) {
    stack_t alt{};
    alt.ss_sp = memory_.get();
    alt.ss_size = kBytes;
    installed_ = ::sigaltstack(&alt, nullptr) == 0;
}

ThreadSignalStack::~ThreadSignalStack() {
    if (!installed_) return;
    // Disabled before the memory goes, so a late signal never runs on freed memory.
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    ::sigaltstack(&off, nullptr);
}

}  // namespace engine
