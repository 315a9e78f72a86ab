/*
 * Turns each co_await in a routine into a wait recorded on its promise, which the scheduler's Tick
 * reads later to decide when to resume. Waits on time, frames and conditions leave the resuming to
 * Tick. A nested routine instead runs at once and hands control back to its parent from its final
 * suspend. All routines of a chain share the entry of the one that was started.
 */
#include "engine/routine/routine.hpp"

#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

using P = Routine::promise_type;

std::coroutine_handle<> P::FinalAwaiter::await_suspend(Handle h) noexcept {
    P& p = h.promise();
    // A stopped chain never resumes its parent.
    if (p.continuation && !(p.entry && p.entry->stopped)) return p.continuation;
    // The no-op handle returns control to whoever called resume. A top routine then stays
    // suspended at its end, where the scheduler can still ask done() and read its error.
    return std::noop_coroutine();
}

static void MarkWait(P& p, Routine::WaitKind kind, double seconds) {
    p.wait = kind;
    p.child = nullptr;
    p.condition = nullptr;
    if (p.entry) {
        const Time& t = p.entry->scheduler->time();
        p.waitFrame = t.frameCount;
        p.deadline = t.time + seconds;
    }
}

P::TimedAwaiter P::await_transform(WaitSeconds w) {
    MarkWait(*this, Routine::WaitKind::Seconds, w.seconds);
    return {this};
}

P::TimedAwaiter P::await_transform(NextFrame) {
    MarkWait(*this, Routine::WaitKind::Frame, 0);
    return {this};
}

void P::ConditionAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    MarkWait(*self, kind, 0);
    self->condition = &condition;
}

P::ConditionAwaiter P::await_transform(WaitUntil w) {
    return {this, std::move(w.condition), Routine::WaitKind::Until};
}

P::ConditionAwaiter P::await_transform(WaitWhile w) {
    return {this, std::move(w.condition), Routine::WaitKind::While};
}

P::ChildAwaiter P::await_transform(Routine&& nested) {
    return ChildAwaiter(this, nested.Release());
}

std::coroutine_handle<> P::ChildAwaiter::await_suspend(Handle) noexcept {
    P& c = child.promise();
    // Set before the child runs, since the child's own waits reach the clock through it.
    c.entry = self->entry;
    c.continuation = Handle::from_promise(*self);
    self->wait = Routine::WaitKind::Child;
    self->child = &c;
    return child;  // the nested routine runs at once, up to its own first wait
}

void P::ChildAwaiter::await_resume() {
    self->wait = Routine::WaitKind::None;
    self->child = nullptr;
    // An error in a nested routine surfaces at the parent's co_await, where the parent may catch
    // it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

P::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

}  // namespace engine
