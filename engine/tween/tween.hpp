#pragma once
// Tween: a weak handle to one running tween. It reads as inactive once the tween has been
// killed, has completed and been removed, or its target has been destroyed; every call on an
// inactive handle does nothing, so a stored handle is always safe to use.
//
//   DoLocalMoveY(tile, 0, 0.2f).SetEase(Ease::OutBounce).OnComplete([this] { Land(); });
//
// Options set after a tween has started take effect from the next frame; a delay or the
// relative flag set after the start has no effect.
#include <functional>
#include <memory>

#include "engine/tween/easing.hpp"

namespace engine::tween {

struct TweenState;

enum class LoopType {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // every second loop runs back from the end value to the start value
    Incremental,  // every loop begins where the last one ended and moves on by the same change
};

// What a tween animates. The tween system owns the timing; a driver reads the start value and
// turns the eased progress of the current loop into a value on the target.
class Driver {
  public:
    virtual ~Driver() = default;
    // Reads the start value when the tween starts, after its delay. A relative tween's end is
    // its start plus the value it was given.
    virtual void Capture(bool relative) = 0;
    // Sets the value at eased progress e of the current loop: 0 its start, 1 its end (back and
    // elastic curves go beyond both).
    virtual void Apply(float e) = 0;
    // Sets the exact value at the loop's end or start, so a finished tween lands exactly.
    virtual void ApplyExact(bool atEnd) = 0;
    // Moves the range on by one change (incremental loops).
    virtual void Shift() {}
    // Puts the target back at the value captured when the tween started.
    virtual void Rewind() = 0;
};

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    // The curve; out-quad until set.
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; the start value is read when the wait is over.
    Tween& SetDelay(float seconds);
    // Number of loops; -1 (or any negative count) loops for ever, 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // With false the tween stays alive when it completes, so it can be rewound and replayed.
    Tween& SetAutoKill(bool autoKill);
    // The end value becomes an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // Once, when the tween starts after its delay (again after a Rewind or Restart).
    Tween& OnStart(std::function<void()> callback);
    // Every frame the tween advances, after its value has been set.
    Tween& OnUpdate(std::function<void()> callback);
    // At the end of every loop.
    Tween& OnStepComplete(std::function<void()> callback);
    // When the last loop ends, or when the tween is completed early.
    Tween& OnComplete(std::function<void()> callback);

    void Play();
    void Pause();
    // Back to the start value and paused; the delay runs again on the next Play.
    void Rewind();
    // Rewind and play.
    void Restart();
    // Jumps to the end of the last loop (the current one when endless) and fires OnComplete.
    void Complete();
    // With complete, first completes the tween.
    void Kill(bool complete = false);

    bool IsActive() const;
    // True while running or waiting for its delay; false when paused, complete or gone.
    bool IsPlaying() const;
    bool IsComplete() const;
    int CompletedLoops() const;
    float Duration() const;

  private:
    std::shared_ptr<TweenState> Lock() const;
    std::weak_ptr<TweenState> state_;
};

}  // namespace engine::tween
