/*
 * Passes a component's requests on to its game object and that object's world, which own the state
 * behind them. Enabling only flips a flag here; the world then brings the component's hooks into
 * line. Both ways of starting a routine end in the same overload, which refuses closing components
 * and inactive objects before the world's routine list is touched.
 */
#include "engine/core/component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/registry.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before the object is born, or without one, only the flag is stored.
    if (gameObject_ && gameObject_->born()) world().RefreshComponent(*this);
}

bool Component::closing() const {
    return destroyRequested_ || destroyed_ || (gameObject_ && gameObject_->closing());
}

std::string Component::ClosingReason() const {
    if (gameObject_ && gameObject_->closing()) return gameObject_->ClosingReason();
    const meta::Type* t = type();
    return (t ? t->name : std::string("a component")) + " on " + (gameObject_ ? gameObject_->Path() : std::string("?")) +
           " is being destroyed";
}

const meta::Type* Component::type() const { return meta::Registry::Get().Find(typeid(*this)); }

RoutineId Component::StartRoutine(Routine routine, std::string name) {
    // A component with no object skips this test and is caught by the next one, so world() is
    // never reached through a null pointer.
    if (gameObject_ && closing()) {
        log::Error("routine {} could not be started because {}", name, ClosingReason());
        return {};
    }
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        log::Error("routine {} could not be started because the object {} is inactive", name,
                   gameObject_ ? gameObject_->name : std::string("?"));
        return {};
    }
    return world().routines().Start(this, std::move(routine), std::move(name));
}

RoutineId Component::StartRoutine(const std::string& registeredName) {
    const meta::Type* t = type();
    const meta::RoutineInfo* r = t ? t->FindRoutine(registeredName) : nullptr;
    if (!r) {
        log::Error("no routine named {} on {}", registeredName, t ? t->name : std::string("an unregistered type"));
        return {};
    }
    // The routine is made before the other overload runs its checks, so a refused start has still
    // called make.
    return StartRoutine(r->make(*this), registeredName);
}

void Component::StopRoutine(RoutineId id) {
    if (gameObject_) world().routines().Stop(id);
}

void Component::StopRoutine(const std::string& name) {
    if (gameObject_) world().routines().StopByName(this, name);
}

void Component::StopAllRoutines() {
    if (gameObject_) world().routines().StopAll(this);
}

}  // namespace engine
