#pragma once
// Pointer handler interfaces. Any component may implement them; the event system calls every
// enabled component on the handling object that implements the interface of the event.
#include "engine/core/math.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // canvas coordinates
    Vec2 delta;          // since the previous sample of this pointer
    Vec2 pressPosition;  // where the pointer went down
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// Goes to the object that took the pointer down, wherever the pointer is lifted.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// A down and an up on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

// Components that place or size objects; the event system runs them parent first in the layout
// phase of every frame.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
};

}  // namespace engine::ui
