#pragma once
// Bound events: a parameterless callback list configured in scene data (each call names a
// target object, a component type, an operation and an optional constant argument), plus
// listeners added from code.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/value.hpp"

namespace engine {

class GameObject;

struct BoundCall {
    Handle<GameObject> target;
    std::string type;       // a registered component type, or "GameObject"
    std::string operation;  // a registered operation of that type
    Value argument;         // empty for an operation without argument
};

class BoundEvent {
public:
    std::vector<BoundCall> calls;
    // False when scene data left the event out entirely.
    bool set = true;

    // Runs the calls in order, then the code listeners. A call whose target is gone is skipped;
    // one that fails is written to the app log and the rest still run.
    void Invoke() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

// Runs one call as a bound event would.
bool InvokeCall(const BoundCall& call);

}  // namespace engine
