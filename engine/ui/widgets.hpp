#pragma once
// The widgets: canvas, images, texts, buttons, sliders, toggles, widget groups, layouts and the
// scroll view. Their fields carry the names scene data uses (see RegisterUiTypes).
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::platform {
class Platform;
}

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Share of the free space left of (x) and above (y) the content: 0, 0.5 or 1.
Vec2 AnchorShare(TextAnchor anchor);

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// The root of a UI: a root canvas takes the reference resolution of the screen's orientation,
// centred on the origin.
class Canvas : public Component, public ILayoutController {
public:
    void Awake() override { ApplyLayout(); }
    void ApplyLayout() override;
};

// What the renderer draws for one object.
struct DrawContext {
    platform::Platform& platform;
    Mat4 matrix;  // the object's world matrix
    float alpha;  // the product of the widget groups above
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Multiplied into the colour when drawn, by the widget that drives this graphic (a button's
    // pressed tint, a toggle's checkmark). Not scene data: tweens of `color` stay untouched.
    Color tint = Color::White();

    // Takes touches: enabled, on an active object, and a raycast target.
    bool TakesTouches() const { return raycastTarget && isActiveAndEnabled(); }
    void SetRaycastTarget(bool on) { raycastTarget = on; }
    // Whole colour, alpha included.
    void SetColor(Color c) { color = c; }
    void SetAlpha(float a) { color.a = a; }
    virtual void Draw(const DrawContext& ctx) = 0;

protected:
    Color FinalColor(float alpha) const;
};

class Image : public Graphic {
public:
    Sprite sprite;
    bool preserveAspect = false;

    void Draw(const DrawContext& ctx) override;
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1;
    // An outline of this width (canvas units, 0 for none) keeps the text readable on any
    // background; it fades with the text.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};

    void SetText(const std::string& t) { text = t; }
    void Draw(const DrawContext& ctx) override;
};

// A widget group: alpha multiplies into everything below; a non-interactable group keeps the
// widgets below from reacting (they still show and still take the touch); without blocksRaycasts
// touches pass through everything below.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// True when every enabled widget group from the object up allows interaction.
bool GroupsAllowInteraction(const GameObject& object);

// Base of the widgets a child works: interactable flag and the tint of the target image.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // empty: the graphic on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    bool pressed() const { return pressed_; }
    Graphic* target() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void LateUpdate() override { UpdateTint(); }
    void OnDisable() override;

protected:
    void UpdateTint();
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    BoundEvent onClick;

    void OnPointerClick(const PointerEvent& e) override;
    // A tap from code: runs onClick when the button would react to one.
    void Press();
};

class Toggle : public Selectable, public IPointerClickHandler, public ILayoutController {
public:
    bool isOn = true;
    Handle<Graphic> graphic;  // the checkmark, shown while on
    BoundEvent onValueChanged;

    void SetIsOn(bool on);
    void OnPointerClick(const PointerEvent& e) override;
    void OnEnable() override { ApplyLayout(); }
    void ApplyLayout() override;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue shown by a fill and a handle; pressing or dragging on
// the track moves the value to the finger.
class Slider : public Selectable, public IDragHandler, public ILayoutController {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Handle<GameObject> fillRect;
    Handle<GameObject> handleRect;
    BoundEvent onValueChanged;

    // Clamps, and raises onValueChanged when the value changes.
    void SetValue(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEnable() override { ApplyLayout(); }
    void ApplyLayout() override;

private:
    void SetValueFromPointer(Vec2 canvasPosition);
    float Clamped(float v) const;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Lays out the active children in rows of cells, left to right, top to bottom.
class GridLayoutGroup : public Component, public ILayoutController {
public:
    RectOffset padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void ApplyLayout() override;
};

// Stacks the active children top to bottom.
class VerticalLayoutGroup : public Component, public ILayoutController {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;   // children take the inner width
    bool childControlHeight = false;  // children share the inner height (with childForceExpandHeight)
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;
    // Makes the object's height fit its children (a scroll view's content).
    bool fitHeightToContent = false;

    void ApplyLayout() override;
    // Height of the children, spacing and padding.
    float ContentHeight() const;
};

// Drags its content inside the viewport, kept within the content's bounds.
class ScrollRect : public Component, public IDragHandler, public ILayoutController {
public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // empty: this object
    bool horizontal = false;
    bool vertical = true;

    void OnDrag(const PointerEvent& e) override;
    void ApplyLayout() override { Clamp(); }
    void Clamp();
};

// Registers every widget with the type registry under its scene-data name.
void RegisterUiTypes();

}  // namespace engine::ui
