#pragma once
// Routes pointers to widgets and runs the layout of every frame.
//
// Touches go to the topmost object that takes them and that the child can really see (see
// SeenWellEnoughToTap; a touch off the screen reaches nothing). A widget that came into sight
// after the last tap ended, under that tap's finger, takes no touch there in the
// `kSettleSeconds` after it: the second tap of a double tap cannot be aiming at what the first one
// brought under it. A tap area that fills the screen (a play field) is meant for any tap. objects draw in scene order, then depth
// first (later siblings and children over earlier ones), and the last graphic drawn under the
// pointer that takes touches wins. From that graphic the event climbs to the first object with
// an enabled handler for it and goes to every enabled handler component on that object. A
// pointer-up goes to the up handlers that were enabled on the pressed object when it was
// pressed, even if it has been hidden or switched off since, so no press is left open; a click
// needs the up on that same object. A drag past `dragThreshold` on behalf of another object (a
// scroll view under a button) ends the press, so the button does not fire.
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/pointer.hpp"

namespace engine::ui {

class Graphic;

// Visits every drawable graphic in draw order with its world matrix, the widget-group alpha
// above it and whether groups above let touches reach it.
struct GraphicVisit {
    Graphic& graphic;
    const Mat4& matrix;
    float alpha;
    bool raycastsOpen;
};
void ForEachGraphic(const World& world, const std::function<void(const GraphicVisit&)>& fn);

// How well the child sees a graphic: the widget-group alpha over it, how squarely it faces the
// screen (1 flat, 0 edge-on, from its world matrix) and the smaller of its two world scales.
struct Sight {
    float alpha = 1;
    float facing = 1;
    float scale = 1;
};
Sight SightOf(const Mat4& matrix, float alpha);
// Seen well enough to take a tap: a widget on a panel still turning in (or already turning out)
// past 60 degrees, faded below a fifth or shrunk below a quarter is not really there for a child,
// and a tap on it would press something the child never saw.
bool SeenWellEnoughToTap(const Sight& sight);

// The corners of the object's rect in canvas coordinates (lower-left, lower-right, upper-right,
// upper-left), projected along z.
void RectCorners(const Mat4& matrix, const Rect& rect, Vec2 out[4]);
// The centre of the object's rect in canvas coordinates (what a tap on it aims at).
Vec2 CanvasPositionOf(const GameObject& object);

class EventSystem final : public WorldSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void OnLayout() override;

    // The object of the topmost graphic that takes touches at the point, or null.
    GameObject* Raycast(Vec2 canvasPosition) const;
    // That graphic itself.
    Graphic* RaycastGraphic(Vec2 canvasPosition) const;
    // Runs every layout controller now, parent first.
    void ApplyLayouts();

    float dragThreshold = 10;
    static constexpr double kSettleSeconds = 0.25;
    // How far from the last tap a touch is still that finger's second tap.
    static constexpr float kDoubleTapReach = 80;

    // Raised when a click is about to reach its object, with the graphic the finger was lifted
    // over and the point (watchers check what the child could see of it).
    Event<GameObject&, const Graphic&, Vec2> clicked;

private:
    struct PointerState {
        int pointerId = 0;
        Handle<GameObject> press, click, drag;
        // The up handlers that took the press: they get its end whatever happens to them meanwhile.
        std::vector<Handle<Component>> pressUps;
        Vec2 pressPosition, lastPosition;
        bool dragging = false;
    };
    void OnPointer(const PointerInput& p);
    PointerState* StateOf(int pointerId);
    // The graphics the child sees now; one that only stopped taking touches is still seen.
    std::unordered_set<const Graphic*> InSight() const;
    bool JustAppeared(const Graphic& graphic, const Vec2 quad[4], Vec2 touch) const;

    World& world_;
    // What was in sight when the last tap ended, and when and where that was.
    std::unordered_set<const Graphic*> seenAtLastUp_;
    double lastUp_ = -1e9;
    Vec2 lastUpAt_;

    std::vector<PointerState> pointers_;
    Event<const PointerInput&>::Token token_ = 0;
};

}  // namespace engine::ui
