#pragma once
// Threads the app starts. The kernel keeps the alternate signal stack per thread and a new
// thread starts without one, so a stack overflow there would find no stack for the crash
// handler and end the app without a report. Every thread is started through StartThread, which
// gives it a stack of its own first.
#include <memory>
#include <thread>
#include <utility>

namespace engine {

// Installs an alternate signal stack on the calling thread while it lives; the previous one
// (or none) is put back after.
class ThreadSignalStack {
  public:
    ThreadSignalStack();
    ~ThreadSignalStack();
    ThreadSignalStack(const ThreadSignalStack&) = delete;
    ThreadSignalStack& operator=(const ThreadSignalStack&) = delete;

    bool installed() const { return installed_; }
    // Room for the crash handler, which writes a report it has kept ready.
    static constexpr std::size_t kBytes = 64 * 1024;

  private:
    std::unique_ptr<char[]> memory_;
    bool installed_ = false;
};

// A thread that runs `body` with its own alternate signal stack.
template <typename F>
std::thread StartThread(F&& body) {
    return std::thread([body = std::forward<F>(body)]() mutable {
        const ThreadSignalStack stack;
        body();
    });
}

}  // namespace engine
