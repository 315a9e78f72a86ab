/*
 * Owns the started coroutines and steps them from Tick on the frame clock. Start runs a routine to
 * its first wait; after that Tick follows the chain of awaited children down to the innermost
 * routine, tests its wait and resumes that one. Stopping takes two steps: MarkStopped unlinks the
 * entry and lowers the count at once, while Collect destroys the frame only when no pass and no
 * resume is under way. The list, the id map and the owner chains describe the same entries and
 * must change together.
 */
#include "engine/routine/scheduler.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"

namespace engine {

using P = Routine::promise_type;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    RoutineEntry& e = entries_.emplace_back();
    e.scheduler = this;
    e.owner = owner;
    e.name = std::move(name);
    e.id = nextId_++;
    e.handle = routine.Release();
    // The promise and the owner chain keep plain pointers to the entry, which hold because
    // std::list does not move its nodes.
    e.handle.promise().entry = &e;
    byId_.emplace(e.id, std::prev(entries_.end()));
    OwnerChain& chain = byOwner_[owner];
    e.prevOfOwner = chain.last;
    (chain.last ? chain.last->nextOfOwner : chain.first) = &e;
    chain.last = &e;
    ++running_;
    Resume(e, e.handle);
    // Copied before Collect, which may destroy the entry if the routine finished or was stopped
    // during its first step.
    const RoutineId id(e.id);
    Collect();
    return id;
}

void RoutineScheduler::MarkStopped(RoutineEntry& e) {
    // A routine can be stopped from its own body and come here again when Resume finds it done;
    // the second call must not lower running_ or unlink the entry twice.
    if (e.stopped) return;
    e.stopped = true;
    --running_;
    stopped_.push_back(e.id);
    // Every running routine is in its owner's chain.
    auto chain = byOwner_.find(e.owner);
    (e.prevOfOwner ? e.prevOfOwner->nextOfOwner : chain->second.first) = e.nextOfOwner;
    (e.nextOfOwner ? e.nextOfOwner->prevOfOwner : chain->second.last) = e.prevOfOwner;
    e.prevOfOwner = e.nextOfOwner = nullptr;
    if (!chain->second.first) byOwner_.erase(chain);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (auto it = byId_.find(id.Value()); it != byId_.end()) MarkStopped(*it->second);
    Collect();
}

void RoutineScheduler::StopByName(const Component* owner, const std::string& name) {
    // Stopping the owner's last routine erases its chain: walk by the saved next link.
    if (auto chain = byOwner_.find(owner); chain != byOwner_.end())
        for (RoutineEntry* e = chain->second.first; e;) {
            RoutineEntry* next = e->nextOfOwner;
            if (e->name == name) MarkStopped(*e);
            e = next;
        }
    Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (auto chain = byOwner_.find(owner); chain != byOwner_.end())
        for (RoutineEntry* e = chain->second.first; e;) {
            RoutineEntry* next = e->nextOfOwner;
            MarkStopped(*e);
            // Cleared only after MarkStopped, which finds the chain through e.owner.
            e->owner = nullptr;  // the owner may be going away
            e = next;
        }
    Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    auto it = byId_.find(id.Value());
    return it != byId_.end() && !it->second->stopped;
}

std::size_t RoutineScheduler::CountRunning(const Component* owner) const {
    std::size_t count = 0;
    if (auto chain = byOwner_.find(owner); chain != byOwner_.end())
        for (const RoutineEntry* e = chain->second.first; e; e = e->nextOfOwner) ++count;
    return count;
}

std::size_t RoutineScheduler::Count() const { return running_; }

// leaf is the frame to continue, entry the started routine above it. Completion is read from the
// top handle, because a finished child does not end the routine that awaits it.
void RoutineScheduler::Resume(RoutineEntry& entry, std::coroutine_handle<> leaf) {
    ++entry.executing;
    ++executing_;
    leaf.resume();
    --executing_;
    --entry.executing;
    if (entry.handle.done()) {
        if (entry.handle.promise().error && !entry.stopped)
            ReportUnhandled(entry.handle.promise().error,
                            entry.name.empty() ? std::string("routine") : "routine " + entry.name);
        MarkStopped(entry);
    }
}

double RoutineScheduler::NextDeadline() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const RoutineEntry& e : entries_) {
        if (e.stopped || !e.handle) continue;
        const P* leaf = &e.handle.promise();
        while (leaf->wait == Routine::WaitKind::Child && leaf->child) leaf = leaf->child;
        if (leaf->wait == Routine::WaitKind::Seconds) soonest = std::min(soonest, leaf->deadline);
    }
    return soonest;
}

void RoutineScheduler::Tick() {
    const bool outer = !ticking_;
    ticking_ = true;
    // Nothing leaves the list during the pass, so the first `count` are those started before it.
    const std::size_t count = entries_.size();
    auto it = entries_.begin();
    for (std::size_t i = 0; i < count; ++i, ++it) {
        RoutineEntry& e = *it;
        // A routine may itself cause a Tick; resuming a coroutine that is not suspended is
        // undefined behaviour, so one already on the call stack is passed over.
        if (e.stopped || e.executing) continue;
        P* leaf = &e.handle.promise();
        while (leaf->wait == Routine::WaitKind::Child && leaf->child) leaf = leaf->child;
        if (time_.frameCount <= leaf->waitFrame) continue;  // every wait lasts at least one frame
        bool ready = false;
        try {
            switch (leaf->wait) {
                case Routine::WaitKind::None:
                case Routine::WaitKind::Frame: ready = true; break;
                // The margin absorbs rounding in summed time: ten steps of 0.1 add up to
                // 0.9999999999999999, which still meets a deadline of 1.0.
                case Routine::WaitKind::Seconds: ready = time_.time + 1e-9 >= leaf->deadline; break;
                // A missing predicate never ends an Until wait, but ends a While wait at once.
                case Routine::WaitKind::Until: ready = leaf->condition && (*leaf->condition)(); break;
                case Routine::WaitKind::While: ready = !leaf->condition || !(*leaf->condition)(); break;
                case Routine::WaitKind::Child: ready = false; break;
            }
        } catch (...) {
            ReportUnhandled(std::current_exception(), "routine wait condition " + e.name);
            MarkStopped(e);
            continue;
        }
        if (ready) Resume(e, Routine::Handle::from_promise(*leaf));
    }
    // A nested Tick leaves the flag set, so its Collect does nothing and the outer loop's iterator
    // stays valid.
    if (outer) ticking_ = false;
    Collect();
}

void RoutineScheduler::Collect() {
    // A frame on the call stack must not be destroyed under it.
    if (ticking_ || executing_ > 0 || stopped_.empty()) return;
    // Destroying a frame may run destructors that start or stop routines: detach first.
    std::vector<unsigned long long> ids = std::move(stopped_);
    stopped_.clear();
    std::sort(ids.begin(), ids.end());  // start order
    Entries dead;
    for (const unsigned long long id : ids) {
        auto it = byId_.find(id);
        if (it == byId_.end()) continue;
        // Splicing moves the node without copying it, so the entry keeps its address while its
        // frame is destroyed; its id has left byId_ by then, so IsRunning answers false.
        dead.splice(dead.end(), entries_, it->second);
        byId_.erase(it);
    }
    for (auto& e : dead) {
        if (e.handle) e.handle.destroy();
        e.handle = {};
    }
}

}  // namespace engine
