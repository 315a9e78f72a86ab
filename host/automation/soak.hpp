#pragma once
// A long seeded run of child-like input on the stepped clock: taps (mostly on live widgets, so
// the run reaches deep into every screen), double taps, drags, fingers held down, the back key,
// the app hidden and shown again (with or without a finger down) and restarts of the main
// scene. Between actions it waits mostly a frame or two, so most taps land while something is
// still moving. The same seed plays the same run.
//
// Random taps soon find the way out of any screen (the back key, an exit button), so a soak
// that should stay on one screen is given the way in: it plays it first, again every
// `reentryEvery` seconds, and again soon after a scene it came in with has gone.
//
// Besides the live counts it watches for a stuck screen, a tap on something the child could not
// see and a saved count that goes down (soak_checks.hpp); the first such fault ends the run.
// While nothing on the screen takes taps the child keeps tapping but neither presses the back key
// nor is brought back in, so a screen that only the back key leaves is seen for what it is.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "host/automation/live_counts.hpp"
#include "host/automation/soak_checks.hpp"

namespace engine {
class World;
namespace ui {
class Graphic;
}
}  // namespace engine

namespace host {

class DriverBackend;

class Soak {
  public:
    enum class Action {
        TapWidget,    // a tap somewhere inside a live widget's rect
        TapAnywhere,  // a tap at any point of the canvas
        DoubleTap,
        Drag,
        Hold,         // a finger down over many frames, wandering a little
        Back,         // one to three back keys in a row
        TapThenBack,  // the back key right after a tap, while what it started runs
        Hide,         // the app hidden and shown again (the home button)
        HideWhileHeld,
        Wait,
        Restart,  // the main scene loaded again, as the match-3 home button does
        TapNew,   // waits for a widget to appear and taps it at once
    };
    static constexpr std::size_t kActionCount = 12;
    static std::string_view NameOf(Action action);

    // Called once per simulated second with the whole seconds played so far.
    using Sampler = std::function<void(long long second, const LiveCounts& counts)>;

    Soak(engine::World& world, DriverBackend& backend, double frameStep, std::uint64_t seed);
    ~Soak();

    // Brings the app back to the screen under test; runs its own frames.
    std::function<void()> wayIn;
    double reentryEvery = 15;
    // How long a scene the way in loaded may be gone before the way in is played again.
    double absenceAllowed = 3;

    // Plays actions until `seconds` of app time have passed, or until a fault is seen.
    void Run(double seconds, const Sampler& sample);

    // The first fault seen, if any, and the actions that led to it.
    const std::optional<std::string>& fault() const { return fault_; }
    std::string lastActions() const { return log_.Lines(); }
    // Seconds of a screen with nothing to tap after which the child no longer backs out of it:
    // it waits for what comes, as it does through a countdown.
    static constexpr double kDeadPatience = 2;
    StuckWatch& stuckWatch() { return stuck_; }

    const std::array<long long, kActionCount>& actionsDone() const { return done_; }
    long long entries() const { return entries_; }
    // The highest figure of each counter over every sample.
    const LiveCounts& highs() const { return highs_; }

  private:
    double Played() const;
    void Enter();
    // True when the way in should be played again.
    bool Strayed();
    Action Pick();
    void Play(Action action);
    // One frame of the normal step; samples when a simulated second has passed.
    void Frame();
    void TakeSamples();
    void Frames(int count);
    // One long frame, as the first frame after the app comes back from the background.
    void HiddenGap();
    void Tap(engine::Vec2 at);
    engine::Vec2 OnGlass(engine::Vec2 p) const;
    void PointerDown(engine::Vec2 p);
    void PointerMove(engine::Vec2 p);
    void PointerUp(engine::Vec2 p);
    void Back();
    // A widget graphic the child can see and the quad it covers on the screen.
    struct Target {
        const engine::ui::Graphic* graphic;
        engine::Vec2 corners[4];
    };
    std::vector<Target> Targets() const;
    engine::Vec2 PointIn(const Target& target);
    static float Area(const Target& target);
    const Target& PickBySize(const std::vector<Target>& targets);
    // A point inside a random live widget, or any point when no widget takes touches.
    engine::Vec2 WidgetPoint();
    engine::Vec2 AnyPoint();
    // Records an action for the report of a fault; `at` names what is under the finger.
    void Note(std::string_view what, const engine::Vec2* at = nullptr);
    void Watch();
    bool LooksDead() const;

    engine::World& world_;
    DriverBackend& backend_;
    double step_;
    engine::Random random_;
    const Sampler* sample_ = nullptr;
    double start_ = 0;
    double seconds_ = 0;
    long long sampled_ = 0;
    long long entries_ = 0;
    double enteredAt_ = 0;
    double goneSince_ = -1;
    std::vector<std::string> scenesIn_;
    std::array<long long, kActionCount> done_{};
    LiveCounts highs_;
    ActionLog log_;
    StuckWatch stuck_;
    std::unique_ptr<TapWatch> taps_;
    ProgressWatch progress_;
    std::optional<std::string> fault_;
};

}  // namespace host
