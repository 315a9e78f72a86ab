#pragma once
// Runs the started routines of one world, once per frame after the every-frame hooks.
#include <memory>
#include <string>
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

    // Resumes every routine whose wait is over. Routines started during this pass wait for the next frame.
    void Tick();

    const Time& time() const { return time_; }

private:
    void Resume(RoutineEntry& entry, std::coroutine_handle<> leaf);
    void Finish(RoutineEntry& entry);
    void Collect();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    unsigned long long nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace engine
