#pragma once
// Easing curves: pure functions from the elapsed fraction of a tween to its progress.
// Every curve goes from 0 at t = 0 to 1 at t = 1; back and elastic curves overshoot in between.
#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress of the curve at elapsed fraction t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

// The curve's standard name, such as "out-quart".
std::string_view EaseName(Ease ease);
// Reads "out-quart", "OutQuart" or "outquart"; empty for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine::tween
