#include "engine/physics/box_collider_2d.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine::physics {
namespace {
float Length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

OrientedBox BoxCollider2D::WorldBox() const {
    Vec2 local = size;
    Vec2 center = offset;
    if (size == Vec2{}) {
        const Rect r = transform().rect();
        local = {r.width, r.height};
        center = center + Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    const Mat4 m = transform().WorldMatrix();
    const Vec3 c = m.TransformPoint({center.x, center.y, 0});
    // The images of the local axes carry the rotation and the lossy scale of the whole chain,
    // including parents rotated about z or flipped by a negative scale.
    const Vec3 ax = m.TransformVector({1, 0, 0});
    const Vec3 ay = m.TransformVector({0, 1, 0});
    const float sx = Length(ax);
    const float sy = Length(ay);
    OrientedBox box;
    box.center = {c.x, c.y};
    box.halfExtents = {std::fabs(local.x) * 0.5f * sx, std::fabs(local.y) * 0.5f * sy};
    // A box squashed flat along x still has a direction: read it from the y axis.
    box.angle = sx > 0 ? std::atan2(ax.y, ax.x) : std::atan2(ay.y, ay.x) - kPi * 0.5f;
    return box;
}

void BoxCollider2D::OnEnable() {
    if (auto* system = world().GetSystem<PhysicsSystem>()) system->Attach(*this);
}

void BoxCollider2D::OnDisable() {
    if (auto* system = world().GetSystem<PhysicsSystem>()) system->Detach(*this);
}

}  // namespace engine::physics
