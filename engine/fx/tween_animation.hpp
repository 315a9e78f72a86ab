#pragma once
// A tween set up in scene data: the highlight of a chosen item, a pulsing button. It builds
// its tween when it starts, plays it at once when autoPlay is set, and can be played, rewound
// and restarted by buttons and bound events.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/tween/tween.hpp"

namespace engine::fx {

enum class TweenAnimationType {
    LocalMove,
    Rotate,
    Scale,
    Fade,
    Color,
    PunchPosition,
    PunchScale,
    PunchRotation,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
};

class TweenAnimation : public Component {
public:
    TweenAnimationType animationType = TweenAnimationType::Scale;
    Vec3 endValue{1.1f, 1.1f, 1};  // position, angles, scale, punch or shake strength
    float endAlpha = 1;            // Fade
    engine::Color endColor = engine::Color::White();
    float duration = 0.5f;
    float delay = 0;
    std::string ease = "OutQuad";
    int loops = 1;                 // -1 loops for ever
    tween::LoopType loopType = tween::LoopType::Yoyo;
    bool isRelative = false;
    bool autoPlay = true;
    bool autoKill = false;         // kept alive by default, so it can be replayed
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    BoundEvent onComplete;

    void Start() override;
    void OnDestroy() override;

    void DoPlay();
    void DoPause();
    void DoRewind();
    void DoRestart();
    void DoComplete();
    void DoKill();
    bool isPlaying() const { return tween_.IsPlaying(); }
    tween::Tween& tween() { return tween_; }

private:
    void Build();
    tween::Tween tween_;
    bool built_ = false;
};

}  // namespace engine::fx
