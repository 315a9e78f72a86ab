#include "engine/physics/types.hpp"

#include "engine/meta/codec.hpp"
#include "engine/physics/box_collider_2d.hpp"

namespace engine::physics {

void RegisterPhysicsTypes() {
    // The collider names Component as its base; make sure the base is there to point at.
    if (!meta::Registry::Get().Find(typeid(Component))) meta::RegisterCoreTypes();
    meta::Register<BoxCollider2D, Component>("BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("offset", &BoxCollider2D::offset)
        // Scene data and the driver switch the collider through SetEnabled, so the change
        // reaches the physics like any other disable.
        .Property<bool>(
            "enabled", [](const BoxCollider2D& c) { return c.enabled(); },
            [](BoxCollider2D& c, const bool& on) { c.SetEnabled(on); });
}

}  // namespace engine::physics
