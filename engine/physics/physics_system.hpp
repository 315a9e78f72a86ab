#pragma once
// The contact layer of the frame. Each fixed step it moves every active, enabled box collider's
// body to where its object stands, steps the physics world and then calls OnCollisionEnter2D on
// the active, enabled components of both objects of every pair that started to touch.
//
// A pair reports once per start of a touch. Disabling a collider or deactivating its object takes
// it out of the physics at once, so enabling it again over another box is a new start. Game code
// never runs inside the physics step: contacts are collected during it and delivered afterwards.
#include <cstddef>
#include <memory>

#include "engine/core/world.hpp"

namespace engine::physics {

class BoxCollider2D;

class PhysicsSystem final : public WorldSystem {
public:
    // Canvas units are large (a 1080 x 1920 canvas); the physics works in metres of about unit
    // size, so boxes are scaled by this on the way in.
    static constexpr float kMetresPerUnit = 0.01f;

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void OnFixedStep() override;

    // Bodies alive in the physics world: one per collider that is active and enabled (and has
    // taken part in a step since).
    std::size_t bodyCount() const;

    // Called by colliders as they are enabled and disabled; Detach releases the body at once.
    void Attach(BoxCollider2D& collider);
    void Detach(BoxCollider2D& collider);

private:
    void Serve(World& world);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
