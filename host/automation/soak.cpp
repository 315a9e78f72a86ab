#include "host/automation/soak.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer.hpp"
#include "host/automation/driver.hpp"

namespace host {

namespace {

struct Weighted {
    Soak::Action action;
    std::string_view name;
    int weight;
};

// Children tap far more than they do anything else, and often twice; the rarer cases still
// come up hundreds of times in a long run.
constexpr Weighted kActions[Soak::kActionCount] = {
    {Soak::Action::TapWidget, "tap-widget", 34},
    {Soak::Action::TapAnywhere, "tap-anywhere", 8},
    {Soak::Action::DoubleTap, "double-tap", 12},
    {Soak::Action::Drag, "drag", 9},
    {Soak::Action::Hold, "hold", 7},
    {Soak::Action::Back, "back", 7},
    {Soak::Action::TapThenBack, "tap-then-back", 5},
    {Soak::Action::Hide, "hide", 3},
    {Soak::Action::HideWhileHeld, "hide-while-held", 3},
    {Soak::Action::Wait, "wait", 10},
    {Soak::Action::Restart, "restart", 1},
};

bool TakesPointer(const engine::Component& c) {
    return dynamic_cast<const engine::ui::IPointerDownHandler*>(&c) ||
           dynamic_cast<const engine::ui::IPointerClickHandler*>(&c) ||
           dynamic_cast<const engine::ui::IDragHandler*>(&c);
}

engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

std::string_view Soak::NameOf(Action action) {
    for (const Weighted& w : kActions)
        if (w.action == action) return w.name;
    return "?";
}

Soak::Soak(engine::World& world, DriverBackend& backend, double frameStep, std::uint64_t seed)
    : world_(world), backend_(backend), step_(frameStep > 0 ? frameStep : 1.0 / 60.0), random_(seed) {}

void Soak::Run(double seconds, const Sampler& sample) {
    sample_ = &sample;
    start_ = world_.time().unscaledTime;
    sampled_ = 0;
    if (wayIn) Enter();
    while (Played() < seconds && !backend_.stopRequested()) {
        if (wayIn && Strayed()) Enter();
        const Action action = Pick();
        ++done_[static_cast<std::size_t>(action)];
        Play(action);
        // Mostly straight on, while the last tap's animation still plays; now and then a pause.
        const float r = random_.Value();
        Frames(r < 0.6f ? random_.Range(0, 3) : r < 0.9f ? random_.Range(3, 30) : random_.Range(30, 180));
    }
    sample_ = nullptr;
}

double Soak::Played() const {
    return world_.time().unscaledTime - start_;
}

void Soak::Enter() {
    ++entries_;
    wayIn();
    enteredAt_ = Played();
    goneSince_ = -1;
    scenesIn_.clear();
    for (const auto& scene : world_.scenes())
        if (scene->isLoaded()) scenesIn_.push_back(scene->name());
    // The way in ran frames of its own: catch the samples up.
    TakeSamples();
}

bool Soak::Strayed() {
    const double now = Played();
    if (now - enteredAt_ >= reentryEvery) return true;
    const bool allThere = std::all_of(scenesIn_.begin(), scenesIn_.end(), [&](const std::string& name) {
        const engine::Scene* scene = world_.GetScene(name);
        return scene && scene->isLoaded();
    });
    if (allThere) {
        goneSince_ = -1;
        return false;
    }
    if (goneSince_ < 0) goneSince_ = now;
    return now - goneSince_ >= absenceAllowed;
}

Soak::Action Soak::Pick() {
    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    int roll = random_.Range(0, total);
    for (const Weighted& w : kActions) {
        if (roll < w.weight) return w.action;
        roll -= w.weight;
    }
    return Action::Wait;
}

void Soak::Play(Action action) {
    switch (action) {
        case Action::TapWidget:
            Tap(WidgetPoint());
            break;
        case Action::TapAnywhere:
            Tap(AnyPoint());
            break;
        case Action::DoubleTap: {
            const engine::Vec2 at = random_.Value() < 0.8f ? WidgetPoint() : AnyPoint();
            Tap(at);
            Frames(random_.Range(0, 5));
            Tap(at);
            break;
        }
        case Action::Drag: {
            const engine::Vec2 from = random_.Value() < 0.7f ? WidgetPoint() : AnyPoint();
            const engine::Vec2 by{random_.Range(-600.0f, 600.0f), random_.Range(-600.0f, 600.0f)};
            const int steps = random_.Range(2, 13);
            backend_.PointerDown(from);
            Frame();
            for (int i = 1; i <= steps; ++i) {
                backend_.PointerMove(
                    Lerp(from, {from.x + by.x, from.y + by.y}, static_cast<float>(i) / steps));
                Frame();
            }
            backend_.PointerUp({from.x + by.x, from.y + by.y});
            Frame();
            break;
        }
        case Action::Hold: {
            engine::Vec2 at = WidgetPoint();
            backend_.PointerDown(at);
            Frame();
            for (int i = random_.Range(5, 240); i > 0; --i) {
                if (random_.Value() < 0.1f) {
                    at = {at.x + random_.Range(-8.0f, 8.0f), at.y + random_.Range(-8.0f, 8.0f)};
                    backend_.PointerMove(at);
                }
                Frame();
            }
            backend_.PointerUp(at);
            Frame();
            break;
        }
        case Action::Back:
            for (int i = random_.Range(1, 4); i > 0; --i) {
                Back();
                Frames(random_.Range(0, 3));
            }
            break;
        case Action::TapThenBack:
            Tap(WidgetPoint());
            Frames(random_.Range(0, 4));
            Back();
            break;
        case Action::Hide:
            HiddenGap();
            break;
        case Action::HideWhileHeld: {
            const engine::Vec2 at = WidgetPoint();
            backend_.PointerDown(at);
            Frame();
            HiddenGap();
            // The finger lifted while the app was away arrives with its first frames back.
            Frames(random_.Range(0, 3));
            backend_.PointerUp(at);
            Frame();
            break;
        }
        case Action::Wait:
            Frames(random_.Range(30, 240));
            break;
        case Action::Restart:
            if (const engine::SceneSource* source = world_.sceneSource()) {
                const std::string main = source->NameOf(0);
                if (!main.empty()) world_.LoadSceneNow(main, engine::LoadMode::Single);
            }
            Frame();
            break;
    }
}

void Soak::Frame() {
    backend_.Frame(step_);
    TakeSamples();
}

void Soak::TakeSamples() {
    const double played = Played();
    while (sampled_ + 1 <= played) {
        ++sampled_;
        const LiveCounts counts = CountLive(world_);
        highs_.objects = std::max(highs_.objects, counts.objects);
        highs_.components = std::max(highs_.components, counts.components);
        highs_.routines = std::max(highs_.routines, counts.routines);
        highs_.tweens = std::max(highs_.tweens, counts.tweens);
        highs_.threads = std::max(highs_.threads, counts.threads);
        if (sample_ && *sample_) (*sample_)(sampled_, counts);
    }
}

void Soak::Frames(int count) {
    for (; count > 0; --count) Frame();
}

void Soak::HiddenGap() {
    // The engine clamps the long delta, as it does for the real clock after a stall.
    backend_.Frame(random_.Range(0.5f, 5.0f));
    Frame();
}

void Soak::Tap(engine::Vec2 at) {
    backend_.PointerDown(at);
    Frame();
    backend_.PointerUp(at);
    Frame();
}

void Soak::Back() {
    backend_.Key("escape");
    Frame();
}

engine::Vec2 Soak::WidgetPoint() {
    std::vector<engine::GameObject*> live;
    world_.ForEachObject(
        [&](engine::GameObject& o) {
            for (const auto& c : o.components())
                if (c->isActiveAndEnabled() && TakesPointer(*c)) {
                    live.push_back(&o);
                    return;
                }
        },
        false);
    // Some taps miss on purpose: the space between buttons is where children land too.
    if (live.empty() || random_.Value() < 0.1f) return AnyPoint();
    engine::GameObject& o = *live[static_cast<std::size_t>(random_.Range(0, static_cast<int>(live.size())))];
    engine::Vec2 corners[4];
    engine::ui::RectCorners(o.transform().WorldMatrix(), o.transform().rect(), corners);
    const float u = random_.Range(0.1f, 0.9f), v = random_.Range(0.1f, 0.9f);
    return Lerp(Lerp(corners[0], corners[1], u), Lerp(corners[3], corners[2], u), v);
}

engine::Vec2 Soak::AnyPoint() {
    const engine::Vec2 size = world_.screen().canvasSize();
    return {random_.Range(-size.x / 2, size.x / 2), random_.Range(-size.y / 2, size.y / 2)};
}

}  // namespace host
