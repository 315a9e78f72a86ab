#include "engine/routine/scheduler.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"

namespace engine {

using P = Routine::promise_type;

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->scheduler = this;
    entry->owner = owner;
    entry->name = std::move(name);
    entry->id = nextId_++;
    entry->handle = routine.Release();
    entry->handle.promise().entry = entry.get();
    RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e, e.handle);
    const RoutineId id(e.id);
    Collect();
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id.Value()) e->stopped = true;
    Collect();
}

void RoutineScheduler::StopByName(const Component* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == owner && e->name == name) e->stopped = true;
    Collect();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner) {
            e->stopped = true;
            e->owner = nullptr;  // the owner may be going away
        }
    Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (const auto& e : entries_)
        if (e->id == id.Value()) return !e->stopped;
    return false;
}

std::size_t RoutineScheduler::CountRunning(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& e) {
        return e->owner == owner && !e->stopped;
    }));
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Resume(RoutineEntry& entry, std::coroutine_handle<> leaf) {
    ++entry.executing;
    leaf.resume();
    --entry.executing;
    if (entry.handle.done()) {
        if (entry.handle.promise().error && !entry.stopped)
            ReportUnhandled(entry.handle.promise().error,
                            entry.name.empty() ? std::string("routine") : "routine " + entry.name);
        entry.stopped = true;
    }
}

void RoutineScheduler::Tick() {
    const bool outer = !ticking_;
    ticking_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.stopped || e.executing) continue;
        P* leaf = &e.handle.promise();
        while (leaf->wait == Routine::WaitKind::Child && leaf->child) leaf = leaf->child;
        if (time_.frameCount <= leaf->waitFrame) continue;  // every wait lasts at least one frame
        bool ready = false;
        try {
            switch (leaf->wait) {
                case Routine::WaitKind::None:
                case Routine::WaitKind::Frame: ready = true; break;
                case Routine::WaitKind::Seconds: ready = time_.time + 1e-9 >= leaf->deadline; break;
                case Routine::WaitKind::Until: ready = leaf->condition && (*leaf->condition)(); break;
                case Routine::WaitKind::While: ready = !leaf->condition || !(*leaf->condition)(); break;
                case Routine::WaitKind::Child: ready = false; break;
            }
        } catch (...) {
            ReportUnhandled(std::current_exception(), "routine wait condition " + e.name);
            e.stopped = true;
            continue;
        }
        if (ready) Resume(e, Routine::Handle::from_promise(*leaf));
    }
    if (outer) ticking_ = false;
    Collect();
}

void RoutineScheduler::Collect() {
    if (ticking_) return;
    for (const auto& e : entries_)
        if (e->executing) return;  // a frame on the call stack must not be destroyed under it
    // Destroying a frame may run destructors that start or stop routines: detach first.
    std::vector<std::unique_ptr<RoutineEntry>> dead;
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; });
    std::move(keep, entries_.end(), std::back_inserter(dead));
    entries_.erase(keep, entries_.end());
    for (auto& e : dead) {
        if (e->handle) e->handle.destroy();
        e->handle = {};
    }
}

}  // namespace engine
