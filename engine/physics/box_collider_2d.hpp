#pragma once
// A 2D box that takes part in contacts. The box follows its object's transform: objects are
// moved by code and tweens, never by the physics, so the collider only reports when two boxes
// start to touch (OnCollisionEnter2D on the components of both objects).
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::physics {

// A box in the world space of the scene root, in canvas units.
struct OrientedBox {
    Vec2 center;
    Vec2 halfExtents;
    float angle = 0;  // radians, counter-clockwise
};

class BoxCollider2D : public Component {
public:
    // In the object's local units. Zero: the box covers the object's rect.
    Vec2 size{};
    // From the object's pivot, or from the rect's centre when the box covers the rect.
    Vec2 offset{};

    // Where the box stands now, after the position, rotation (z) and lossy scale of the chain.
    OrientedBox WorldBox() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::physics
