#pragma once
// The tween system of a world: it owns every tween and advances the live ones once a frame,
// after the routines, by the scaled frame time, so a time scale of 0 freezes them all.
//
//   world.AddSystem<Tweens>(world);
//
// Tweens on a target (an object, or the object of a transform) are killed silently once the
// target is destroyed. Killing from inside any tween callback is safe: a killed tween is never
// advanced again, and tweens created inside a callback begin advancing on the next frame.
// An exception escaping a callback is reported as unhandled and the tween goes on; one escaping
// a getter or setter kills that tween, which would otherwise fail every frame.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/tween/easing.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Transform;
}

namespace engine::tween {

class Tweens final : public WorldSystem {
  public:
    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Starts a tween of `driver` lasting `duration` seconds per loop. `target` (may be null) is
    // what kills it by its death and what Kill(target) finds it by. A target that is closing
    // (being destroyed or unloaded) starts nothing: the handle is inactive and the log says why.
    Tween Start(std::unique_ptr<Driver> driver, float duration, Object* target);

    void OnAnimate() override;
    // Advances every live tween by deltaTime seconds (OnAnimate passes the frame's scaled delta).
    void Update(float deltaTime);

    // Kill the tweens on a target, or every tween; with complete each first jumps to its end
    // and fires OnComplete. A transform's tweens are those of its object. Returns how many.
    int Kill(const Object* target, bool complete = false);
    int Kill(const Transform& target, bool complete = false);
    int KillAll(bool complete = false);

    // Live tweens: not killed and with their target alive, completed ones kept by
    // SetAutoKill(false) included.
    std::size_t Count() const;
    std::size_t CountOf(const Object* target) const;
    std::size_t CountOf(const Transform& target) const;

    // Used by Tween handles.
    void Complete(TweenState& s);
    void Kill(TweenState& s, bool complete);
    void Rewind(TweenState& s);
    bool Alive(const TweenState& s) const;

  private:
    struct Busy;
    struct TargetChain {
        TweenState* first = nullptr;
        TweenState* last = nullptr;
    };
    using List = std::list<std::shared_ptr<TweenState>>;

    void Step(TweenState& s, double dt);
    bool Begin(TweenState& s);
    void Finish(TweenState& s);
    // Marks the tween killed; the next Compact unlists it.
    void Retire(TweenState& s);
    template <typename Fn>
    bool Drive(TweenState& s, Fn&& fn);
    void Compact();

    World& world_;
    List tweens_;  // in start order, which is the update order
    std::unordered_map<const Object*, TargetChain> byTarget_;
    std::vector<TweenState*> retired_;  // killed since the last Compact
    std::uint64_t nextOrder_ = 0;
    int busy_ = 0;
};

}  // namespace engine::tween
