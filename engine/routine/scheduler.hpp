#pragma once
// Runs the started routines of one world, once per frame after the every-frame hooks.
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routine/routine.hpp"

namespace engine {

class Component;
struct Time;

struct RoutineEntry {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::string name;
    unsigned long long id = 0;
    Routine::Handle handle;
    bool stopped = false;
    int executing = 0;
    // The owner's running routines, oldest first; a routine leaves the chain when it stops.
    RoutineEntry* prevOfOwner = nullptr;
    RoutineEntry* nextOfOwner = nullptr;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait before returning.
    RoutineId Start(Component* owner, Routine routine, std::string name);
    void Stop(RoutineId id);
    void StopByName(const Component* owner, const std::string& name);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t CountRunning(const Component* owner) const;
    std::size_t Count() const;

    // The soonest scaled time at which a timed wait ends; infinity when no routine waits on time.
    // Routines waiting for a frame or a condition are not counted: they are polled every frame.
    double NextDeadline() const;

    // Resumes every routine whose wait is over. Routines started during this pass wait for the next frame.
    void Tick();

    const Time& time() const { return time_; }

private:
    using Entries = std::list<RoutineEntry>;
    struct OwnerChain {
        RoutineEntry* first = nullptr;
        RoutineEntry* last = nullptr;
    };

    void Resume(RoutineEntry& entry, std::coroutine_handle<> leaf);
    // Marks the routine stopped; its frame is destroyed by the next Collect that may run.
    void MarkStopped(RoutineEntry& entry);
    void Collect();

    const Time& time_;
    Entries entries_;  // in start order, which is the stepping order
    std::unordered_map<unsigned long long, Entries::iterator> byId_;
    std::unordered_map<const Component*, OwnerChain> byOwner_;
    std::vector<unsigned long long> stopped_;  // stopped since the last Collect
    std::size_t running_ = 0;
    int executing_ = 0;  // resumes on the call stack
    unsigned long long nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
