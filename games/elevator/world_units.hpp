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

// How much wider the object's canvas is than the portrait reference (1080 units): 1 in portrait,
// about 3.2 on a landscape screen. The lanes stand at the edges and the sliding objects cross the
// screen in the same time at any width, so their x and their speed across are scaled by it.
float WidthScale(const engine::GameObject& object);
// Canvas units in one world unit along x: the portrait figure (192) times the width scale.
float CanvasUnitsPerWorldUnitAcross(const engine::GameObject& object);

}  // namespace Zumbalo::ElevatorOfPipo
