/*
 * Runs the calls set up in scene data by finding the target's component and passing the operation
 * to meta::Invoke. GameObject is handled here by name, since it is not among its own components.
 */
#include "engine/meta/bound_event.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/meta/registry.hpp"

namespace engine {

bool InvokeCall(const BoundCall& call) {
    GameObject* target = call.target.Get();
    if (!target) return false;
    if (call.type == "GameObject") {
        if (call.operation == "SetActive") {
            const bool* b = std::get_if<bool>(&call.argument);
            // A missing or non-bool argument counts as false and deactivates the target.
            target->SetActive(b ? *b : false);
            return true;
        }
        log::Error("GameObject has no operation {}", call.operation);
        return false;
    }
    for (const auto& c : target->components()) {
        const meta::Type* t = c->type();
        // The first component of the type, or of one derived from it, decides the result; later
        // matches are not tried.
        if (t && t->IsA(call.type)) return meta::Invoke(*c, call.operation, call.argument);
    }
    log::Error("bound call: {} has no component {}", target->name, call.type);
    return false;
}

void BoundEvent::Invoke() const {
    // Copies: a call may change this event (a target's hook re-binding it).
    const auto callsCopy = calls;
    const auto listenersCopy = listeners_;
    for (const auto& call : callsCopy) Guarded("bound event " + call.operation, [&] { InvokeCall(call); });
    for (const auto& l : listenersCopy) Guarded("bound event listener", l);
}

}  // namespace engine
