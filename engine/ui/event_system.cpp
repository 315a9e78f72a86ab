/*
 * Turns pointer input into calls on widget handlers, and finds what a touch can reach by walking
 * the loaded scenes in draw order. A Down climbs from the topmost graphic to the handling objects
 * and keeps them in a PointerState; Moves and the Up then work from that state. An Up also records
 * what is in sight, which later hit tests use to refuse widgets that have just appeared. Handlers
 * may change the pointer list, so state is copied or looked up again around them.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::ui {

namespace {

// Alpha and open are passed by value, so a group changes them for its own object and those below,
// not for siblings. Group alphas multiply: 0.5 inside 0.5 gives 0.25, while ignoreParentGroups
// starts afresh at the group's own 0.5.
void Walk(const GameObject& o, const Mat4& parent, float alpha, bool open,
          const std::function<void(const GraphicVisit&)>& fn) {
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    const Mat4 m = parent * o.transform().LocalMatrix();
    const auto& components = o.components();
    // Groups are read in a pass of their own, so they count for a graphic on the same object
    // whichever component comes first.
    for (const auto& c : components)
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
            open = g->ignoreParentGroups ? g->blocksRaycasts : open && g->blocksRaycasts;
        }
    for (const auto& c : components)
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) fn({*g, m, alpha, open});
    for (std::size_t i = 0; i < o.childCount(); ++i) Walk(*o.GetChild(i), m, alpha, open, fn);
}

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Takes a convex quad wound either way, since a mirrored rect reverses its corners: the point is
// inside when no two edges see it on opposite sides. On an edge the cross product is 0, which sets
// neither flag and counts as inside.
bool Inside(const Vec2 q[4], Vec2 p) {
    float area = 0;
    for (int i = 0; i < 4; ++i) area += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    // Edge-on (cos 90 degrees is not quite zero in floats): nothing to touch.
    if (std::abs(area) < 1.0f) return false;
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    return !(pos && neg);
}

template <typename I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls fn on every enabled component of the object that implements I.
template <typename I, typename Fn>
void Execute(GameObject* o, const char* where, Fn&& fn) {
    if (!o) return;
    // Handles are gathered before any call, because a handler may add or remove components and
    // upset a loop over the live list.
    std::vector<Handle<Component>> targets;
    for (const auto& c : o->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (const auto& h : targets) {
        Component* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
        Guarded(where, [&] { fn(*dynamic_cast<I*>(c)); });
    }
}

// The enabled up handlers of the object, as handles.
std::vector<Handle<Component>> UpHandlersOf(GameObject* o) {
    std::vector<Handle<Component>> handlers;
    if (!o) return handlers;
    for (const auto& c : o->components())
        if (dynamic_cast<IPointerUpHandler*>(c.get()) && c->isActiveAndEnabled())
            handlers.emplace_back(c.get());
    return handlers;
}

// Ends a press on every handler that took it, hidden or switched off since: a widget whose
// screen closed under the finger must not stay pressed.
void ExecuteUp(const std::vector<Handle<Component>>& handlers, const PointerEvent& e) {
    for (const auto& h : handlers)
        if (Component* c = h.Get())
            Guarded("pointer up", [&] { dynamic_cast<IPointerUpHandler*>(c)->OnPointerUp(e); });
}

}  // namespace

void ForEachGraphic(const World& world, const std::function<void(const GraphicVisit&)>& fn) {
    const Mat4 identity;
    for (const auto& scene : world.scenes()) {
        if (!scene->isLoaded()) continue;
        for (const auto& root : scene->roots()) Walk(*root, identity, 1, true, fn);
    }
}

void RectCorners(const Mat4& m, const Rect& r, Vec2 out[4]) {
    const Vec3 c[4] = {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x + r.width, r.y, 0}),
                       m.TransformPoint({r.x + r.width, r.y + r.height, 0}), m.TransformPoint({r.x, r.y + r.height, 0})};
    for (int i = 0; i < 4; ++i) out[i] = {c[i].x, c[i].y};
}

// The rect's middle is used rather than the object's origin, as the pivot can lie elsewhere: x = 0
// and width = 100 aim at local x 50.
Vec2 CanvasPositionOf(const GameObject& object) {
    const Rect r = object.transform().rect();
    const Vec3 p = object.transform().WorldMatrix().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    return {p.x, p.y};
}

EventSystem::EventSystem(World& world) : world_(world) {
    token_ = world_.input().pointer.Subscribe([this](const PointerInput& p) { OnPointer(p); });
}

EventSystem::~EventSystem() {
    world_.input().pointer.Unsubscribe(token_);
}

void EventSystem::OnLayout() { ApplyLayouts(); }

namespace {

bool OnScreen(const Vec2 q[4], Vec2 screen) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(q[i].x) <= screen.x / 2 && std::abs(q[i].y) <= screen.y / 2) return true;
    return false;
}

bool FillsScreen(const Vec2 q[4], Vec2 screen) {
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    return maxX - minX >= screen.x - 1 && maxY - minY >= screen.y - 1;
}

}  // namespace

// Collects the graphics in draw order, then goes through them from the top down, so each is
// compared only with panels drawn over it.
std::unordered_set<const Graphic*> EventSystem::InSight() const {
    const Vec2 screen = world_.screen().canvasSize();
    struct Drawn {
        const Graphic* graphic;
        float x0, y0, x1, y1;  // its bounds on the canvas
        bool seen;             // well enough to tap, and on the screen
        bool hides;            // an opaque panel that takes the touches over it
    };
    std::vector<Drawn> drawn;
    ForEachGraphic(world_, [&](const GraphicVisit& v) {
        Vec2 q[4];
        RectCorners(v.matrix, v.graphic.transform().rect(), q);
        const Sight sight = SightOf(v.matrix, v.alpha);
        const auto* image = dynamic_cast<const Image*>(&v.graphic);
        const bool opaque = image && image->color.a * image->tint.a * v.alpha >= 0.99f && sight.facing >= 0.999f;
        // An opaque picture over the whole screen hides everything drawn before it.
        if (opaque && FillsScreen(q, screen)) drawn.clear();
        // To hide others a panel must also take touches; one that lets them through leaves what is
        // under it open to taps.
        Drawn d{&v.graphic, q[0].x, q[0].y, q[0].x, q[0].y, SeenWellEnoughToTap(sight) && OnScreen(q, screen),
                opaque && v.raycastsOpen && v.graphic.TakesTouches()};
        for (int i = 1; i < 4; ++i) {
            d.x0 = std::min(d.x0, q[i].x);
            d.y0 = std::min(d.y0, q[i].y);
            d.x1 = std::max(d.x1, q[i].x);
            d.y1 = std::max(d.y1, q[i].y);
        }
        drawn.push_back(d);
    });
    // A widget wholly under an opaque panel drawn after it (a page over a menu) is hidden by it,
    // so a double tap on the page's button does not reach the one the page covered.
    constexpr float kSlack = 1;  // canvas units
    std::unordered_set<const Graphic*> seen;
    std::vector<const Drawn*> panels;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const Drawn& d = *it;
        const bool hidden = std::any_of(panels.begin(), panels.end(), [&](const Drawn* p) {
            return p->x0 <= d.x0 + kSlack && p->y0 <= d.y0 + kSlack && p->x1 >= d.x1 - kSlack && p->y1 >= d.y1 - kSlack;
        });
        if (d.seen && !hidden) seen.insert(d.graphic);
        // Added after its own test, or the panel would lie within its own bounds and hide itself.
        // The pointer stays valid because drawn no longer grows.
        if (d.hides) panels.push_back(&d);
    }
    return seen;
}

// If the last tap ended at 10.0 s, a touch 30 units away at 10.2 s is refused by a graphic that
// was not in sight then, and accepted at 10.25 s. lastUp_ starts far in the past, so the first
// touch passes.
bool EventSystem::JustAppeared(const Graphic& g, const Vec2 q[4], Vec2 touch) const {
    if (world_.time().unscaledTime - lastUp_ >= kSettleSeconds) return false;
    if (std::hypot(touch.x - lastUpAt_.x, touch.y - lastUpAt_.y) > kDoubleTapReach) return false;
    if (FillsScreen(q, world_.screen().canvasSize())) return false;
    return !seenAtLastUp_.contains(&g);
}

void EventSystem::ApplyLayouts() {
    world_.ForEachObject(
        [](GameObject& o) {
            for (const auto& c : o.components())
                if (auto* l = dynamic_cast<ILayoutController*>(c.get()); l && c->isActiveAndEnabled())
                    Guarded("layout", [&] { l->ApplyLayout(); });
        },
        false);
}

Sight SightOf(const Mat4& m, float alpha) {
    // The images of the rect's x and y axes: their lengths are the world scales, and the area
    // they span on the screen against the product of the lengths is how squarely it faces us.
    const Vec3 x{m.m[0], m.m[1], m.m[2]}, y{m.m[4], m.m[5], m.m[6]};
    const float lx = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    const float ly = std::sqrt(y.x * y.x + y.y * y.y + y.z * y.z);
    Sight s;
    s.alpha = alpha;
    s.scale = std::min(lx, ly);
    // A rect turned 60 degrees about its y axis gives 0.5, right at the limit for a tap, and an
    // even scale of 2 cancels out. A zero scale gives 0 instead of a division by zero.
    s.facing = lx > 0 && ly > 0 ? std::abs(x.x * y.y - x.y * y.x) / (lx * ly) : 0;
    return s;
}

bool SeenWellEnoughToTap(const Sight& s) { return s.alpha >= 0.2f && s.facing >= 0.5f && s.scale >= 0.25f; }

GameObject* EventSystem::Raycast(Vec2 p) const {
    Graphic* hit = RaycastGraphic(p);
    return hit ? &hit->gameObject() : nullptr;
}

// Each match replaces the one before, so the walk must run to its end. A graphic that fails a test
// leaves hit alone, and the touch falls to whatever was drawn under it.
Graphic* EventSystem::RaycastGraphic(Vec2 p) const {
    Graphic* hit = nullptr;
    const Vec2 screen = world_.screen().canvasSize();
    if (std::abs(p.x) > screen.x / 2 || std::abs(p.y) > screen.y / 2) return nullptr;
    ForEachGraphic(world_, [&](const GraphicVisit& v) {
        if (!v.raycastsOpen || !v.graphic.TakesTouches()) return;
        // Not really there for the child: it neither takes the touch nor hides what is under it.
        if (!SeenWellEnoughToTap(SightOf(v.matrix, v.alpha))) return;
        Vec2 q[4];
        RectCorners(v.matrix, v.graphic.transform().rect(), q);
        if (Inside(q, p) && !JustAppeared(v.graphic, q, p)) hit = &v.graphic;
    });
    return hit;
}

// The result points into pointers_, so it goes stale once an entry is added or erased; look it up
// again after calling handlers.
EventSystem::PointerState* EventSystem::StateOf(int pointerId) {
    for (auto& s : pointers_)
        if (s.pointerId == pointerId) return &s;
    return nullptr;
}

void EventSystem::OnPointer(const PointerInput& p) {
    PointerEvent e;
    e.pointerId = p.pointerId;
    e.position = p.position;
    switch (p.phase) {
        case PointerPhase::Down: {
            std::erase_if(pointers_, [&](const PointerState& s) { return s.pointerId == p.pointerId; });
            GameObject* hit = Raycast(p.position);
            PointerState s;
            s.pointerId = p.pointerId;
            s.pressPosition = s.lastPosition = p.position;
            e.pressPosition = p.position;
            // The three searches can end on different objects: for a button in a scroll view,
            // press and click find the button and drag finds the view.
            GameObject* press = FindHandler<IPointerDownHandler>(hit);
            s.click = FindHandler<IPointerClickHandler>(hit);
            s.drag = FindHandler<IDragHandler>(hit);
            // With no down handler the click object counts as pressed, so its up handlers still
            // hear the end of the press; the down call below then has no target.
            s.press = press ? press : s.click.Get();
            s.pressUps = UpHandlersOf(s.press.Get());
            pointers_.push_back(s);
            Execute<IPointerDownHandler>(press, "pointer down", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case PointerPhase::Move: {
            PointerState* s = StateOf(p.pointerId);
            if (!s) return;
            e.pressPosition = s->pressPosition;
            e.delta = p.position - s->lastPosition;
            s->lastPosition = p.position;
            const Vec2 moved = p.position - s->pressPosition;
            // Measured from where the pointer went down, so slow moves add up: with a threshold of
            // 10, an offset of (6, 8) starts the drag. The flag stays set even if the finger comes
            // back.
            if (!s->dragging && std::hypot(moved.x, moved.y) >= dragThreshold) {
                s->dragging = true;
                // Dragging something else (a scroll view under a button) ends the press.
                if (s->drag && s->press && s->drag.Get() != s->press.Get()) {
                    // The press is cleared before its handlers hear of it, and they run from a
                    // local list, since they may change pointers_. With click reset, the later Up
                    // cannot fire one.
                    const std::vector<Handle<Component>> ups = std::move(s->pressUps);
                    s->pressUps.clear();
                    s->press.Reset();
                    s->click.Reset();
                    ExecuteUp(ups, e);
                    s = StateOf(p.pointerId);
                    if (!s) return;
                }
            }
            e.dragging = s->dragging;
            // An object that is both pressed and dragged, such as a slider, follows from the first
            // move; another waits for the threshold.
            if (GameObject* drag = s->drag.Get(); drag && (s->dragging || drag == s->press.Get()))
                Execute<IDragHandler>(drag, "drag", [&](IDragHandler& h) { h.OnDrag(e); });
            break;
        }
        case PointerPhase::Up: {
            PointerState* found = StateOf(p.pointerId);
            if (!found) return;
            // Copied and erased before any handler runs, so a handler that changes pointers_
            // cannot pull the state away.
            const PointerState s = *found;
            std::erase_if(pointers_, [&](const PointerState& x) { return x.pointerId == p.pointerId; });
            e.pressPosition = s.pressPosition;
            const double upAt = world_.time().unscaledTime;
            // What the finger left: the next tap's reference, taken before this one acts.
            std::unordered_set<const Graphic*> seenNow = InSight();
            e.delta = p.position - s.lastPosition;
            e.dragging = s.dragging;
            ExecuteUp(s.pressUps, e);
            if (GameObject* click = s.click.Get()) {
                // A fresh hit test, made after the up handlers: lifting over a child such as the
                // button's label still climbs to the same object, while lifting elsewhere gives no
                // click.
                Graphic* over = RaycastGraphic(p.position);
                if (over && FindHandler<IPointerClickHandler>(&over->gameObject()) == click) {
                    const Handle<GameObject> target(click);
                    clicked.Invoke(*click, *over, p.position);
                    if (target)
                        Execute<IPointerClickHandler>(target.Get(), "pointer click",
                                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
                }
            }
            // Stored last, so the hit test above is still judged against the tap before this one.
            lastUp_ = upAt;
            lastUpAt_ = p.position;
            seenAtLastUp_ = std::move(seenNow);
            break;
        }
    }
}

}  // namespace engine::ui
