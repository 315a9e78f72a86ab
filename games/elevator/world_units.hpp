#pragma once
// Speeds in this game are in world units a second; the camera shows ten of them across the
// canvas height, so in portrait one world unit is 192 canvas units.
namespace engine {
class GameObject;
}

namespace Zumbalo::ElevatorOfPipo {

inline constexpr float kWorldUnitsAcrossHeight = 10;

// Canvas units in one world unit for an object of this canvas: its root canvas's height over
// ten, or the portrait reference (1920 / 10) when the object is not under a canvas.
float CanvasUnitsPerWorldUnit(const engine::GameObject& object);

}  // namespace Zumbalo::ElevatorOfPipo
