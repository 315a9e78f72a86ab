#pragma once
// Routines: step-wise procedures on the frame loop, written as C++20 coroutines.
//
//   Routine Door::Open() {
//       co_await WaitSeconds{0.5};        // scaled seconds; 0 or less ends at the next frame
//       co_await NextFrame{};             // exactly one frame
//       co_await WaitUntil{isReady_};     // a predicate built before the co_await
//       co_await Close();                 // a nested routine; resumes when it has finished
//   }
//   StartRoutine(Open());                 // runs up to the first wait inside this call
//
// Rules that keep g++ 12 out of its coroutine faults: routine bodies are member functions
// (never capturing lambdas), and a predicate for WaitUntil is built in a named variable
// before the co_await, never as a capturing lambda inside the co_await expression.
// Every wait lasts at least one frame. A routine belongs to a component and stops when the
// component's object is deactivated or the component is destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineEntry;

struct WaitSeconds {
    double seconds = 0;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frame, Until, While, Child };

    struct promise_type {
        RoutineEntry* entry = nullptr;        // the started routine at the top of this chain
        std::coroutine_handle<> continuation;  // the routine awaiting this one
        std::exception_ptr error;
        WaitKind wait = WaitKind::None;
        double deadline = 0;
        long long waitFrame = 0;
        const std::function<bool()>* condition = nullptr;
        promise_type* child = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        // A routine suspends at its start; starting it resumes it at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct TimedAwaiter {
            promise_type* self;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        TimedAwaiter await_transform(WaitSeconds w);
        TimedAwaiter await_transform(NextFrame);
        // The predicate object must outlive the wait: it lives in the awaited temporary,
        // which the coroutine frame keeps until the wait is over.
        struct ConditionAwaiter {
            promise_type* self;
            std::function<bool()> condition;
            WaitKind kind;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        ConditionAwaiter await_transform(WaitUntil w);
        ConditionAwaiter await_transform(WaitWhile w);

        struct ChildAwaiter {
            promise_type* self;
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept;
            void await_resume();
            ~ChildAwaiter();
            ChildAwaiter(promise_type* s, Handle c) : self(s), child(c) {}
            ChildAwaiter(ChildAwaiter&& o) noexcept : self(o.self), child(std::exchange(o.child, {})) {}
        };
        ChildAwaiter await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies one started routine; reads as not running once it has finished or been stopped.
class RoutineId {
public:
    RoutineId() = default;
    explicit RoutineId(unsigned long long id) : id_(id) {}
    unsigned long long Value() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineId&) const = default;

private:
    unsigned long long id_ = 0;
};

}  // namespace engine
