#pragma once
// Registration of the physics components with the type registry.

namespace engine::physics {

// Registers BoxCollider2D (fields size, offset, enabled). Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine::physics
