#pragma once
// What a soak watches besides the live counts: faults a child meets that crash nothing.
//
// - stuck: for `stuckAfter` seconds no widget the child can see takes taps and nothing on the
//   screen moves (the rest screen and a playing video are meant to be like that);
// - invisible tap: a click reaches a widget the child could not see (its group faded out, turned
//   or scaled edge-on, off the screen, under a picture that fills the screen, or brought under
//   the finger by the tap just before, as the second tap of a double tap finds it);
// - lost progress: a best score, coin or diamond count in a save file goes down, though the
//   parents did not erase the games' progress.
//
// Each check reports its first fault as one line; the soak stops there and prints the line with
// the last actions played.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"

namespace engine {
class World;
class GameObject;
namespace ui {
class Graphic;
struct Sight;
struct GraphicVisit;
}  // namespace ui
}  // namespace engine

namespace host {

// "Scene/Parent/Object" from the scene's root.
std::string PathOf(const engine::GameObject& object);

// Too faint, too turned, too small or off the screen for a child to see: thresholds well below
// what the event system asks of a widget before it takes a tap.
bool ChildCannotSee(const engine::ui::Sight& sight);
// True when some part of the quad lies on the canvas (centred on the origin).
bool OnCanvas(const engine::Vec2 quad[4], engine::Vec2 canvasSize);

// Visits the graphics a child can see something of, in draw order: those drawn after the last
// opaque picture that fills the screen (and that picture).
void ForEachSeenGraphic(const engine::World& world,
                        const std::function<void(const engine::ui::GraphicVisit&)>& fn);

// The object whose handlers a touch on the graphic reaches, if any.
const engine::GameObject* WidgetOf(const engine::ui::Graphic& graphic);
engine::Vec2 Middle(const engine::Vec2 quad[4]);
// True when a tap at the point reaches the graphic's widget and the widget would react.
bool ReachedAt(const engine::World& world, const engine::ui::Graphic& graphic, engine::Vec2 at);

// The last actions of a soak, for the report of a fault.
class ActionLog {
  public:
    static constexpr std::size_t kKept = 20;
    void Add(double at, std::string what);
    // One action a line, oldest first.
    std::string Lines() const;

  private:
    std::deque<std::string> lines_;
};

class StuckWatch {
  public:
    double stuckAfter = 10;

    // Looks at the screen after a frame; the fault once it has been stuck long enough.
    std::optional<std::string> Frame(engine::World& world, double now);
    // How long the screen has looked dead so far (0 while something moves or can be tapped).
    double DeadFor(double now) const;
    // How long nothing on the screen could be tapped, moving or not.
    double UntappableFor(double now) const;

  private:
    double untappableSince_ = 0;
    double liveAt_ = 0;  // the last time something could be tapped, moved or played
    std::size_t lastLook_ = 0;
    bool looked_ = false;
};

class TapWatch {
  public:
    explicit TapWatch(engine::World& world);
    ~TapWatch();
    TapWatch(const TapWatch&) = delete;
    TapWatch& operator=(const TapWatch&) = delete;

    // How soon after a tap a tap at the same place is that finger's second tap, and how near.
    static constexpr double kSecondTapSeconds = 0.25;
    static constexpr float kSecondTapReach = 80;

    // Clicks while this is false (the scripted way in) are not the child's and are not held to it.
    bool watching = true;
    // Notes what the frame showed; called after every frame.
    void Frame() { shown_ = InSight(); }
    // The first click on something the child could not see, if any.
    const std::optional<std::string>& fault() const { return fault_; }
    long long clicks() const { return clicks_; }

  private:
    void OnClick(engine::GameObject& object, const engine::ui::Graphic& over, engine::Vec2 at);

    engine::World& world_;
    std::uint64_t token_ = 0;
    std::uint64_t pointerToken_ = 0;
    std::optional<std::string> fault_;
    long long clicks_ = 0;
    // What the child could see when the last tap ended.
    std::vector<const engine::ui::Graphic*> seenAtLastUp_;
    std::vector<const engine::ui::Graphic*> shown_;
    std::vector<const engine::ui::Graphic*> InSight() const;
    double lastUp_ = -1e9;
    engine::Vec2 lastUpAt_;
};

class ProgressWatch {
  public:
    ProgressWatch();
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    // Reads every save file under the folder; the fault when a count went down.
    std::optional<std::string> Check(const std::string& dataFolder);

    // The counts a save file holds, by name ("score", "diamond", "coin", "dataScore"); empty for
    // a file that is not a save file or cannot be read whole.
    static std::map<std::string, long long> CountsIn(const std::string& path);

  private:
    // file -> count name -> the last value seen
    std::map<std::string, std::map<std::string, long long>> seen_;
    std::atomic<bool> erased_ = false;  // log lines may come from any thread
    int listener_ = 0;
};

}  // namespace host
