#include "host/automation/soak.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/pointer.hpp"
#include "engine/ui/widgets.hpp"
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
    {Soak::Action::TapNew, "tap-new", 15},
};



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
    : world_(world),
      backend_(backend),
      step_(frameStep > 0 ? frameStep : 1.0 / 60.0),
      random_(seed),
      taps_(std::make_unique<TapWatch>(world)) {}

Soak::~Soak() = default;

void Soak::Run(double seconds, const Sampler& sample) {
    sample_ = &sample;
    seconds_ = seconds;
    start_ = world_.time().unscaledTime;
    sampled_ = 0;
    if (wayIn) Enter();
    while (Played() < seconds && !fault_ && !backend_.stopRequested()) {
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
    Note("way in");
    taps_->watching = false;
    wayIn();
    taps_->watching = true;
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
    const bool allThere = std::all_of(scenesIn_.begin(), scenesIn_.end(), [&](const std::string& name) {
        const engine::Scene* scene = world_.GetScene(name);
        return scene && scene->isLoaded();
    });
    if (!allThere) {
        if (goneSince_ < 0) goneSince_ = now;
        return now - goneSince_ >= absenceAllowed;
    }
    goneSince_ = -1;
    // Bringing the child back in on the clock would hide a screen that only the back key leaves.
    return now - enteredAt_ >= reentryEvery && !LooksDead();
}

Soak::Action Soak::Pick() {
    int total = 0;
    for (const Weighted& w : kActions) total += w.weight;
    int roll = random_.Range(0, total);
    Action picked = Action::Wait;
    for (const Weighted& w : kActions) {
        if (roll < w.weight) {
            picked = w.action;
            break;
        }
        roll -= w.weight;
    }
    // On a screen that looks dead the child does not know the way out: taps, holds and waits.
    if (LooksDead() && (picked == Action::Back || picked == Action::TapThenBack || picked == Action::Restart))
        return Action::TapAnywhere;
    return picked;
}

bool Soak::LooksDead() const {
    return stuck_.UntappableFor(Played()) >= kDeadPatience; }

void Soak::Note(std::string_view what, const engine::Vec2* at) {
    std::string line(what);
    if (at) {
        line += fmt::format(" at ({:.0f}, {:.0f})", at->x, at->y);
        const auto* events = world_.GetSystem<engine::ui::EventSystem>();
        const engine::GameObject* under = events ? events->Raycast(*at) : nullptr;
        line += " on " + (under ? PathOf(*under) : std::string("nothing"));
    }
    log_.Add(Played(), std::move(line));
}

void Soak::Watch() {
    taps_->Frame();
    if (fault_) return;
    if (taps_->fault()) {
        fault_ = taps_->fault();
        return;
    }
    fault_ = stuck_.Frame(world_, Played());
}

void Soak::Play(Action action) {
    switch (action) {
        case Action::TapWidget: {
            const engine::Vec2 at = WidgetPoint();
            Note("tap-widget", &at);
            Tap(at);
            break;
        }
        case Action::TapAnywhere: {
            const engine::Vec2 at = AnyPoint();
            Note("tap-anywhere", &at);
            Tap(at);
            break;
        }
        case Action::DoubleTap: {
            const engine::Vec2 at = random_.Value() < 0.8f ? WidgetPoint() : AnyPoint();
            Note("double-tap", &at);
            Tap(at);
            Frames(random_.Range(0, 5));
            Note("double-tap, second", &at);
            Tap(at);
            break;
        }
        case Action::Drag: {
            const engine::Vec2 from = random_.Value() < 0.7f ? WidgetPoint() : AnyPoint();
            const engine::Vec2 by{random_.Range(-600.0f, 600.0f), random_.Range(-600.0f, 600.0f)};
            Note(fmt::format("drag by ({:.0f}, {:.0f})", by.x, by.y), &from);
            const int steps = random_.Range(2, 13);
            PointerDown(from);
            Frame();
            for (int i = 1; i <= steps; ++i) {
                PointerMove(
                    Lerp(from, {from.x + by.x, from.y + by.y}, static_cast<float>(i) / steps));
                Frame();
            }
            PointerUp({from.x + by.x, from.y + by.y});
            Frame();
            break;
        }
        case Action::Hold: {
            engine::Vec2 at = WidgetPoint();
            Note("hold", &at);
            PointerDown(at);
            Frame();
            for (int i = random_.Range(5, 240); i > 0; --i) {
                if (random_.Value() < 0.1f) {
                    at = {at.x + random_.Range(-8.0f, 8.0f), at.y + random_.Range(-8.0f, 8.0f)};
                    PointerMove(at);
                }
                Frame();
            }
            PointerUp(at);
            Frame();
            break;
        }
        case Action::Back:
            Note("back");
            for (int i = random_.Range(1, 4); i > 0; --i) {
                Back();
                Frames(random_.Range(0, 3));
            }
            break;
        case Action::TapThenBack: {
            const engine::Vec2 at = WidgetPoint();
            Note("tap-then-back", &at);
            Tap(at);
            Frames(random_.Range(0, 4));
            Back();
            break;
        }
        case Action::Hide:
            Note("hide");
            HiddenGap();
            break;
        case Action::HideWhileHeld: {
            const engine::Vec2 at = WidgetPoint();
            Note("hide-while-held", &at);
            PointerDown(at);
            Frame();
            HiddenGap();
            // The finger lifted while the app was away arrives with its first frames back.
            Frames(random_.Range(0, 3));
            PointerUp(at);
            Frame();
            break;
        }
        case Action::Wait: {
            const int frames = random_.Range(30, 240);
            Note(fmt::format("wait {} frames", frames));
            Frames(frames);
            break;
        }
        case Action::TapNew: {
            // As soon as a button shows, a child is on it: the moment a panel arrives.
            std::vector<const engine::ui::Graphic*> before;
            for (const Target& t : Targets()) before.push_back(t.graphic);
            for (int i = random_.Range(30, 240); i > 0 && !fault_ && !(wayIn && Strayed()); --i) {
                Frame();
                std::vector<Target> fresh;
                for (const Target& t : Targets())
                    if (std::find(before.begin(), before.end(), t.graphic) == before.end()) fresh.push_back(t);
                if (fresh.empty()) continue;
                const Target* chosen = &PickBySize(fresh);
                const engine::Vec2 at = PointIn(*chosen);
                Note("tap-new", &at);
                Tap(at);
                return;
            }
            break;
        }
        case Action::Restart:
            Note("restart");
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
    Watch();
    TakeSamples();
}

void Soak::TakeSamples() {
    const double played = Played();
    // The last action may run past the end; its seconds are not the run's.
    while (sampled_ + 1 <= played && sampled_ + 1 <= seconds_) {
        ++sampled_;
        if (!fault_) fault_ = progress_.Check(engine::paths::DataFolder());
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
    // The phone's home key: the app goes to the background, misses a stretch (the engine clamps
    // the long delta, as it does for the real clock after a stall) and comes back to the front,
    // where a game waits for the child's tap.
    world_.device().SetInBackground(true);
    Frame();
    backend_.Frame(random_.Range(0.5f, 5.0f));
    world_.device().SetInBackground(false);
    Watch();
    Frame();
}

void Soak::Tap(engine::Vec2 at) {
    PointerDown(at);
    Frame();
    PointerUp(at);
    Frame();
}

// A finger stays on the glass: every point is kept inside the canvas as it is now (a scene
// may turn the screen meanwhile).
engine::Vec2 Soak::OnGlass(engine::Vec2 p) const {
    const engine::Vec2 c = world_.screen().canvasSize();
    return {std::clamp(p.x, -c.x / 2, c.x / 2), std::clamp(p.y, -c.y / 2, c.y / 2)};
}

void Soak::PointerDown(engine::Vec2 p) { backend_.PointerDown(OnGlass(p)); }
void Soak::PointerMove(engine::Vec2 p) { backend_.PointerMove(OnGlass(p)); }
void Soak::PointerUp(engine::Vec2 p) { backend_.PointerUp(OnGlass(p)); }

void Soak::Back() {
    backend_.Key("escape");
    Frame();
}

float Soak::Area(const Target& t) {
    const engine::Vec2* q = t.corners;
    float twice = 0;
    for (int i = 0; i < 4; ++i) twice += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
    return std::abs(twice) / 2 + 1;
}

std::vector<Soak::Target> Soak::Targets() const {
    // The child aims at what it can see: widgets on the screen, not faded, turned or covered.
    std::vector<Target> live;
    const engine::Vec2 canvas = world_.screen().canvasSize();
    ForEachSeenGraphic(world_, [&](const engine::ui::GraphicVisit& v) {
        if (!v.raycastsOpen || !v.graphic.TakesTouches() || !WidgetOf(v.graphic)) return;
        if (ChildCannotSee(engine::ui::SightOf(v.matrix, v.alpha))) return;
        Target t{&v.graphic, {}};
        engine::ui::RectCorners(v.matrix, v.graphic.transform().rect(), t.corners);
        if (OnCanvas(t.corners, canvas) && ReachedAt(world_, v.graphic, OnGlass(Middle(t.corners))))
            live.push_back(t);
    });
    return live;
}

engine::Vec2 Soak::PointIn(const Target& t) {
    const float u = random_.Range(0.1f, 0.9f), v = random_.Range(0.1f, 0.9f);
    // The part of a widget hanging off the edge is out of reach.
    return OnGlass(Lerp(Lerp(t.corners[0], t.corners[1], u), Lerp(t.corners[3], t.corners[2], u), v));
}

const Soak::Target& Soak::PickBySize(const std::vector<Target>& targets) {
    // Big buttons draw more taps than small ones, though not in proportion to their area.
    float total = 0;
    for (const Target& t : targets) total += std::sqrt(Area(t));
    float pick = random_.Range(0.0f, total);
    for (const Target& t : targets) {
        if (pick < std::sqrt(Area(t))) return t;
        pick -= std::sqrt(Area(t));
    }
    return targets.back();
}

engine::Vec2 Soak::WidgetPoint() {
    const std::vector<Target> live = Targets();
    // Some taps miss on purpose: the space between buttons is where children land too.
    if (live.empty() || random_.Value() < 0.1f) return AnyPoint();
    return PointIn(PickBySize(live));
}

engine::Vec2 Soak::AnyPoint() {
    const engine::Vec2 size = world_.screen().canvasSize();
    return {random_.Range(-size.x / 2, size.x / 2), random_.Range(-size.y / 2, size.y / 2)};
}

}  // namespace host
