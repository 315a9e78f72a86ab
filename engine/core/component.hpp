#pragma once
// Components: the behaviour attached to scene objects. The engine calls their hooks;
// see world.hpp for the order in which it does.
#include <string>

#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision2D;
namespace meta {
struct Type;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    // False for a component made on its own, outside any object (a type's field defaults):
    // it has no object and no world, so getters that read the world must not ask it.
    bool attached() const { return gameObject_ != nullptr; }

    // The component's own switch. A disabled component gets no frame hooks; its routines go on
    // (only deactivating its object stops them).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledState_; }

    // True from the moment its destroy, or that of its object or scene, takes effect: its hooks
    // on the way out still run, but no routine or tween starts on it.
    bool closing() const;
    // Why it is closing, for the log.
    std::string ClosingReason() const;

    // The registered type of this component, or null for a type that was never registered.
    const meta::Type* type() const;

    // Routines. Starting one runs it at once up to its first wait. Starting on an inactive
    // object logs an error and does nothing, as the routine could never run.
    RoutineId StartRoutine(Routine routine, std::string name = {});
    // Starts a routine registered under this name for the component's type.
    RoutineId StartRoutine(const std::string& registeredName);
    void StopRoutine(RoutineId id);
    void StopRoutine(const std::string& name);
    void StopAllRoutines();

    // Hooks. Override what the component needs; the engine catches what escapes them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    std::size_t slot_ = 0;  // index in the world's component list
};

struct Collision2D {
    GameObject* gameObject = nullptr;  // the other object
    Component* collider = nullptr;     // the other collider
};

}  // namespace engine
