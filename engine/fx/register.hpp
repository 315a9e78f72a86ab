#pragma once

namespace engine::fx {
// Registers the particle emitter, the animator and the tween animation with the type registry.
void RegisterFxTypes();
}
