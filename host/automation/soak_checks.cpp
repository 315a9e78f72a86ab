/*
 * Judges a running game by what a child could see and reach, and describes a fault in one line of
 * text. The free functions settle whether a graphic is visible, on the canvas and reachable, and
 * the watches build on them. StuckWatch is fed frame by frame and compares each picture with the
 * last, TapWatch reacts to clicks and finger-ups, and ProgressWatch compares the counts in save
 * files from one Check to the next. Positions are canvas units with zero in the middle, so the
 * edges lie at plus and minus half the size.
 */
#include "host/automation/soak_checks.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>

#include <fmt/format.h>

#include "engine/core/atomic_file.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/serial/msnrbf.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/video/media_player.hpp"
#include "engine/video/video_player.hpp"
#include "services/parents/screen_time.hpp"

namespace host {

namespace {

// What the parents' corner writes when it has erased the games' progress.
constexpr std::string_view kErasedLine = "the games' progress was erased";

// Climbs from the object to its root and returns the nearest one with an active component that
// implements I. A disabled handler is passed over, so a parent can still answer for it.
template <typename I>
const engine::GameObject* HandlerOf(const engine::GameObject* from) {
    for (const engine::GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<const I*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

}  // namespace

// Each handler kind is searched up the whole parent chain before the next is tried, so a click
// handler on a distant parent wins over a drag handler on the graphic itself. Null means that
// nothing here reacts to a finger.
const engine::GameObject* WidgetOf(const engine::ui::Graphic& g) {
    const engine::GameObject* o = HandlerOf<engine::ui::IPointerClickHandler>(&g.gameObject());
    if (!o) o = HandlerOf<engine::ui::IPointerDownHandler>(&g.gameObject());
    if (!o) o = HandlerOf<engine::ui::IDragHandler>(&g.gameObject());
    return o;
}

engine::Vec2 Middle(const engine::Vec2 q[4]) {
    return {(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
}

// Compares widgets rather than graphics: a label lying on its own button still reaches that
// button, while a panel of another widget on top blocks it. Without an event system nothing is
// reachable.
bool ReachedAt(const engine::World& world, const engine::ui::Graphic& g, engine::Vec2 at) {
    const engine::GameObject* widget = WidgetOf(g);
    if (!widget) return false;
    const auto* events = world.GetSystem<engine::ui::EventSystem>();
    const engine::ui::Graphic* top = events ? events->RaycastGraphic(at) : nullptr;
    if (!top || WidgetOf(*top) != widget) return false;
    // The first active Selectable decides, so a greyed-out button does not count as reachable. A
    // widget with only a plain handler has no such state and passes.
    for (const auto& c : widget->components())
        if (auto* s = dynamic_cast<const engine::ui::Selectable*>(c.get()); s && s->isActiveAndEnabled())
            return s->IsInteractable();
    return true;
}

namespace {

// Tells StuckWatch that a still screen has a reason. Once something is found, the remaining
// objects are still visited but skipped at once.
bool SomethingPlays(engine::World& world) {
    bool plays = false;
    world.ForEachObject(
        [&](engine::GameObject& o) {
            if (plays) return;
            for (const auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* v = dynamic_cast<engine::video::VideoPlayer*>(c.get()); v && v->isPlaying()) plays = true;
                if (auto* m = dynamic_cast<engine::video::MediaPlayer*>(c.get()); m && m->isPlaying()) plays = true;
                // A screen time rest holds the screen on purpose, so it counts as something
                // playing and is not reported as stuck.
                if (auto* t = dynamic_cast<ScreenTime*>(c.get()); t && t->state() == ScreenTime::State::Resting)
                    plays = true;
            }
        },
        false);
    return plays;
}

// Joins the names with a plus sign, as in "Main+Shop"; unnamed scenes are left out and "-" stands
// for none.
std::string LoadedScenes(const engine::World& world) {
    std::string names;
    for (const auto& scene : world.scenes())
        if (scene->isLoaded() && !scene->name().empty()) names += (names.empty() ? "" : "+") + scene->name();
    return names.empty() ? "-" : names;
}

// Folds one value into the running hash. The result depends on the order of the calls, so the same
// graphics drawn in another order give another look.
void Mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

}  // namespace

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name.str();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name.str() + "/" + path;
    return path;
}

// One failing figure is enough: a graphic at full size with alpha 0.04 is unseen, and so is an
// opaque one at scale 0.05.
bool ChildCannotSee(const engine::ui::Sight& s) {
    return s.alpha < 0.05f || s.facing < 0.3f || s.scale < 0.1f;
}

// Tests the box around the quad, so part of a widget on the canvas is enough. Touching the edge is
// not: on a canvas 1000 wide, a quad from x 500 to 600 is off and one from 499 to 600 is on.
bool OnCanvas(const engine::Vec2 q[4], engine::Vec2 size) {
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x);
        maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y);
        maxY = std::max(maxY, q[i].y);
    }
    return maxX > -size.x / 2 && minX < size.x / 2 && maxY > -size.y / 2 && minY < size.y / 2;
}

bool Covers(const engine::ui::GraphicVisit& v, engine::Vec2 size) {
    const auto* image = dynamic_cast<const engine::ui::Image*>(&v.graphic);
    // The alphas multiply, so a backdrop still fading in at 0.98 hides nothing yet. Anything that
    // is not an Image does not count as a cover.
    if (!image || image->color.a * image->tint.a * v.alpha < 0.99f) return false;
    if (engine::ui::SightOf(v.matrix, v.alpha).facing < 0.999f) return false;
    engine::Vec2 q[4];
    engine::ui::RectCorners(v.matrix, v.graphic.transform().rect(), q);
    for (const engine::Vec2& p : q)
        if (std::abs(p.x) < size.x / 2 - 1 || std::abs(p.y) < size.y / 2 - 1) return false;
    return true;
}

// Walks the graphics twice: the first pass finds the last one that covers the canvas, the second
// hands over that one and all after it. With covers at index 3 and 7 of ten graphics, fn gets 7, 8
// and 9; with none, first stays 0 and fn gets them all. Both walks must visit in the same order,
// back to front.
void ForEachSeenGraphic(const engine::World& world, const std::function<void(const engine::ui::GraphicVisit&)>& fn) {
    const engine::Vec2 size = world.screen().canvasSize();
    std::size_t index = 0, first = 0;
    engine::ui::ForEachGraphic(world, [&](const engine::ui::GraphicVisit& v) {
        if (Covers(v, size)) first = index;
        ++index;
    });
    index = 0;
    engine::ui::ForEachGraphic(world, [&](const engine::ui::GraphicVisit& v) {
        if (index++ >= first) fn(v);
    });
}

// --- the action log ----------------------------------------------------------------------------

void ActionLog::Add(double at, std::string what) {
    lines_.push_back(fmt::format("{:8.2f} s  {}", at, what));
    // Lines come in one at a time, so dropping one from the front is enough to hold the log at
    // kKept.
    if (lines_.size() > kKept) lines_.pop_front();
}

std::string ActionLog::Lines() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\n";
    return text;
}

// --- stuck -------------------------------------------------------------------------------------

std::optional<std::string> StuckWatch::Frame(engine::World& world, double now) {
    const engine::Vec2 canvas = world.screen().canvasSize();
    bool tappable = false;
    std::size_t look = 0;
    std::vector<std::string> shown;
    ForEachSeenGraphic(world, [&](const engine::ui::GraphicVisit& v) {
        const engine::ui::Sight sight = engine::ui::SightOf(v.matrix, v.alpha);
        if (ChildCannotSee(sight)) return;
        engine::Vec2 q[4];
        engine::ui::RectCorners(v.matrix, v.graphic.transform().rect(), q);
        if (!OnCanvas(q, canvas)) return;
        // One reachable widget settles the question, so the raycast is skipped for the graphics
        // after it.
        if (!tappable && v.raycastsOpen && v.graphic.TakesTouches()) {
            // The middle of a widget hanging off the edge can lie outside the canvas, so the
            // nearest point on it is tried: on a canvas 1000 wide, x 560 becomes 500.
            const engine::Vec2 m = Middle(q);
            const engine::Vec2 at{std::clamp(m.x, -canvas.x / 2, canvas.x / 2),
                                  std::clamp(m.y, -canvas.y / 2, canvas.y / 2)};
            tappable = ReachedAt(world, v.graphic, at);
        }
        // What the child sees of it: where it is, its colour, its picture or its words.
        Mix(look, std::hash<const void*>{}(&v.graphic));
        // Whole units keep tiny jitter from passing as movement, which would put off the report
        // for as long as it lasted.
        for (const engine::Vec2& p : q) {
            Mix(look, std::hash<long>{}(std::lround(p.x)));
            Mix(look, std::hash<long>{}(std::lround(p.y)));
        }
        // Colours are compared in hundredths, with the inherited alpha included: 0.504 and 0.496
        // both give 50 and count as unchanged.
        const engine::Color c = v.graphic.color;
        for (const float f : {c.r, c.g, c.b, c.a * v.alpha})
            Mix(look, std::hash<long>{}(std::lround(f * 100)));
        if (auto* image = dynamic_cast<const engine::ui::Image*>(&v.graphic))
            Mix(look, std::hash<std::string>{}(image->sprite.path));
        if (auto* text = dynamic_cast<const engine::ui::Text*>(&v.graphic))
            Mix(look, std::hash<std::string>{}(text->text));
        if (shown.size() < 6) shown.push_back(PathOf(v.graphic.gameObject()));
    });
    // The first frame has nothing to compare with and counts as movement, so liveAt_ starts there.
    const bool moved = !looked_ || look != lastLook_;
    looked_ = true;
    lastLook_ = look;
    const bool plays = SomethingPlays(world);
    // The two clocks differ in one point: movement resets liveAt_ but not untappableSince_. During
    // an animated countdown without buttons, UntappableFor grows while DeadFor stays at 0.
    if (tappable || plays) untappableSince_ = now;
    if (tappable || moved || plays) liveAt_ = now;
    // If stuckAfter were 10 and the last live frame came at 40, the report would come with the
    // first frame at 50 or later.
    if (now - liveAt_ < stuckAfter) return std::nullopt;
    std::string seen;
    for (const std::string& s : shown) seen += (seen.empty() ? "" : ", ") + s;
    liveAt_ = now;  // one report per stretch
    return fmt::format("stuck: for {:g} s nothing the child can see takes a tap and nothing moves (scenes {}; "
                       "on the screen: {})",
                       stuckAfter, LoadedScenes(world), seen.empty() ? "nothing" : seen);
}

double StuckWatch::DeadFor(double now) const { return looked_ ? now - liveAt_ : 0; }
// Soak reads this to stop pressing the back key. It is 0 before the first Frame, so a run does not
// start out looking dead.
double StuckWatch::UntappableFor(double now) const { return looked_ ? now - untappableSince_ : 0; }

// --- invisible taps ----------------------------------------------------------------------------

TapWatch::TapWatch(engine::World& world) : world_(world) {
    // Clicks are heard only if the event system exists when the watch is made; one added later is
    // not picked up.
    if (auto* events = world_.GetSystem<engine::ui::EventSystem>())
        token_ = events->clicked.Subscribe(
            [this](engine::GameObject& o, const engine::ui::Graphic& g, engine::Vec2 at) { OnClick(o, g, at); });
    // After the event system's own listener: a click is judged against the tap before it.
    pointerToken_ = world_.input().pointer.Subscribe([this](const engine::PointerInput& p) {
        // Only a lifted finger is remembered. If this ran before OnClick for the same up, each
        // click would be measured against itself, with no time and no distance between them.
        if (p.phase != engine::PointerPhase::Up) return;
        lastUp_ = world_.time().unscaledTime;
        lastUpAt_ = p.position;
        // The screen as the finger left it: the last frame shown, not what this up opens.
        seenAtLastUp_ = shown_;
    });
}

// Both listeners hold this object's address, so they must go before it does, and the world has to
// outlive the watch. The event system is looked up again because it may be gone by now.
TapWatch::~TapWatch() {
    if (auto* events = world_.GetSystem<engine::ui::EventSystem>()) events->clicked.Unsubscribe(token_);
    world_.input().pointer.Unsubscribe(pointerToken_);
}

// Lists what the child could see at this moment, by the same three tests StuckWatch uses: not
// behind a full-screen picture, not too faint, turned or small, and at least partly on the canvas.
std::vector<const engine::ui::Graphic*> TapWatch::InSight() const {
    const engine::Vec2 canvas = world_.screen().canvasSize();
    std::vector<const engine::ui::Graphic*> seen;
    ForEachSeenGraphic(world_, [&](const engine::ui::GraphicVisit& v) {
        if (ChildCannotSee(engine::ui::SightOf(v.matrix, v.alpha))) return;
        engine::Vec2 q[4];
        engine::ui::RectCorners(v.matrix, v.graphic.transform().rect(), q);
        if (OnCanvas(q, canvas)) seen.push_back(&v.graphic);
    });
    return seen;
}

void TapWatch::OnClick(engine::GameObject& object, const engine::ui::Graphic& over, engine::Vec2 at) {
    ++clicks_;
    // The click is counted even when it is not judged, as while the way in is played. The first
    // fault stays, and later clicks cannot replace it.
    if (fault_ || !watching) return;
    const engine::Vec2 canvas = world_.screen().canvasSize();
    std::optional<engine::ui::Sight> sight;
    bool onCanvas = true, uncovered = false;
    engine::Vec2 q[4]{};
    // Goes through all graphics, covered ones included, because a click on a covered one must
    // still be measured to be reported.
    engine::ui::ForEachGraphic(world_, [&](const engine::ui::GraphicVisit& v) {
        if (&v.graphic != &over) return;
        sight = engine::ui::SightOf(v.matrix, v.alpha);
        engine::ui::RectCorners(v.matrix, v.graphic.transform().rect(), q);
        onCanvas = OnCanvas(q, canvas);
    });
    if (!sight) return;  // not drawn at all: nothing to judge
    // Under a picture that fills the screen nothing of it shows.
    ForEachSeenGraphic(world_, [&](const engine::ui::GraphicVisit& v) { uncovered = uncovered || &v.graphic == &over; });
    // Either the whole graphic or the finger itself may be outside. A point exactly on the edge is
    // still inside, which matters because Soak clamps its points to the edge.
    const bool offScreen = !onCanvas || std::abs(at.x) > canvas.x / 2 || std::abs(at.y) > canvas.y / 2;
    // The second tap of a double tap on what its first tap brought under the finger: a child
    // cannot have aimed at it. A tap area filling the screen (a play field) takes any tap.
    const double now = world_.time().unscaledTime;
    bool brought = false;
    // Both must hold: soon after the last up, and close to where it was. A later or more distant
    // click is taken as aimed afresh.
    if (now - lastUp_ < kSecondTapSeconds && std::hypot(at.x - lastUpAt_.x, at.y - lastUpAt_.y) <= kSecondTapReach) {
        float w = 0, h = 0;
        // Opposite corners give the full extent of an upright rectangle whichever corner comes
        // first: (-960, -540) and (960, 540) give 1920 by 1080.
        for (int i = 0; i < 4; ++i) {
            w = std::max(w, std::abs(q[i].x - q[(i + 2) % 4].x));
            h = std::max(h, std::abs(q[i].y - q[(i + 2) % 4].y));
        }
        // The remembered graphics are only compared by address and never read, since the first tap
        // may have destroyed some of them.
        brought = !(w >= canvas.x - 1 && h >= canvas.y - 1) &&
                  std::find(seenAtLastUp_.begin(), seenAtLastUp_.end(), &over) == seenAtLastUp_.end();
    }
    if (!offScreen && uncovered && !ChildCannotSee(*sight) && !brought) return;
    fault_ = fmt::format(
        "invisible tap: a click at ({:.0f}, {:.0f}) reached {} through {}, which the child could not see "
        "({}{}; scenes {})",
        at.x, at.y, PathOf(object), PathOf(over.gameObject()),
        fmt::format("alpha {:.2f}, facing {:.2f}, scale {:.2f}{}{}", sight->alpha, sight->facing, sight->scale,
                    uncovered ? "" : ", under a picture that fills the screen",
                    brought ? fmt::format(", brought under the finger by the tap {:.2f} s before", now - lastUp_) : ""),
        offScreen ? fmt::format(", off the {:.0f}x{:.0f} screen from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", canvas.x, canvas.y, q[0].x, q[0].y, q[2].x, q[2].y) : "",
        LoadedScenes(world_));
}

// --- lost progress -----------------------------------------------------------------------------

ProgressWatch::ProgressWatch() {
    // The erase is recognised by its log text alone, so rewording that log line would turn a
    // wanted erase into a lost progress fault. The listener just sets a flag, which the next Check
    // acts on.
    listener_ = engine::log::AddListener([this](engine::log::Level, std::string_view line) {
        if (line.find(kErasedLine) != std::string_view::npos) erased_ = true;
    });
}

// The listener captures this object and must not outlive it.
ProgressWatch::~ProgressWatch() { engine::log::RemoveListener(listener_); }

// Returns the named counts of one save file. An extension other than these two, compared with
// case, or a file that cannot be read gives an empty map, which Check treats as no file at all.
std::map<std::string, long long> ProgressWatch::CountsIn(const std::string& path) {
    std::map<std::string, long long> counts;
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext != ".sav" && ext != ".xml") return counts;
    const std::optional<std::string> bytes = engine::ReadFile(path, 1u << 20);
    if (!bytes) return counts;
    if (ext == ".sav") {
        std::string error;
        // A record that does not parse also gives no counts, and the error text is dropped.
        if (const auto record = engine::serial::ReadInt32Record(*bytes, error))
            for (const auto& [name, value] : record->members) counts[name] = value;
        return counts;
    }
    // The closing tag must repeat the opening one. Ten digits at most keep std::stoll within
    // range; a longer number does not match and is ignored.
    static const std::regex count(R"(<(score|diamond|coin|coins)>\s*(-?\d{1,10})\s*</\1>)");
    // When a tag occurs more than once, the last one wins: a coin of 12 followed by a coin of 15
    // leaves 15.
    for (std::sregex_iterator it(bytes->begin(), bytes->end(), count), end; it != end; ++it)
        counts[(*it)[1]] = std::stoll((*it)[2]);
    return counts;
}

std::optional<std::string> ProgressWatch::Check(const std::string& dataFolder) {
    namespace fs = std::filesystem;
    if (erased_) {
        // The parents wiped the games: what comes next starts again from nothing.
        seen_.clear();
        erased_ = false;
    }
    std::map<std::string, std::map<std::string, long long>> now;
    std::error_code ec;
    // Errors go to ec instead of being thrown, so a missing folder is simply an empty scan and a
    // failed step ends the walk.
    for (fs::recursive_directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        // Entries directly in the folder have depth 0, so a/b/c/file is still read at depth 3,
        // while a/b/c/d is not entered.
        if (it.depth() > 2) it.disable_recursion_pending();
        if (!it->is_regular_file(ec)) continue;
        auto counts = CountsIn(it->path().string());
        if (!counts.empty()) now[it->path().lexically_relative(dataFolder).string()] = std::move(counts);
    }
    std::optional<std::string> fault;
    // Only a count present in both scans can go down, so the first Check, a new file and a new
    // name raise nothing. A fall from 120 to 90 is a fault; staying at 120 is not.
    for (const auto& [file, counts] : now) {
        const auto before = seen_.find(file);
        if (before == seen_.end()) continue;
        for (const auto& [name, value] : counts) {
            const auto was = before->second.find(name);
            if (!fault && was != before->second.end() && value < was->second)
                fault = fmt::format("lost progress: {} in {} went down from {} to {} without the parents' erase",
                                    name, file, was->second, value);
        }
    }
    // A file that is gone was erased; one that comes back starts again.
    seen_ = std::move(now);
    // The new scan has already become the baseline, so the same drop is not reported again by the
    // next Check.
    return fault;
}

}  // namespace host
