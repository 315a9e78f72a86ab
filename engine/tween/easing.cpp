/*
 * Turns an elapsed fraction into progress along a chosen curve, and converts between curves and
 * their names. Evaluate answers the two ends itself and sends values strictly between them to a
 * family function together with a Form. EaseName and ParseEase both search kNames, so one table
 * serves both directions, and no state is kept between calls. An added curve needs a case in
 * Evaluate and an entry in kNames: without them it runs linear, is named "linear" and cannot be
 * parsed.
 */
#include "engine/tween/easing.hpp"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/math.hpp"

namespace engine::tween {
namespace {

// Sets how far the back curves swing past their ends: with this value the In form dips to about
// -0.1 near t = 0.42 before it rises.
constexpr float kBack = 1.70158f;
// Larger than kBack because InOut halves the height of each half; with the factor the dip is still
// about 0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Each family is one function of t for its in, out and in-out forms.
enum class Form { In, Out, InOut };

// In and Out follow a quarter of a wave and InOut half of one: at t = 0.5 they give about 0.29,
// 0.71 and 0.5.
float Sine(Form f, float t) {
    switch (f) {
        case Form::In:
            return 1 - std::cos(t * kPi / 2);
        case Form::Out:
            return std::sin(t * kPi / 2);
        case Form::InOut:
            return -(std::cos(kPi * t) - 1) / 2;
    }
    return t;
}

// Serves the quad to quint curves, with n from 2 to 5. Out is In turned about the centre: 1 - In(1
// - t).
float Power(Form f, float t, int n) {
    switch (f) {
        case Form::In:
            return std::pow(t, static_cast<float>(n));
        case Form::Out:
            return 1 - std::pow(1 - t, static_cast<float>(n));
        case Form::InOut:
            // The factor 2^(n-1) brings the first half to 0.5 at t = 0.5, where the second half
            // takes over at 1 - 1/2. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125.
            return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                            : 1 - std::pow(-2 * t + 2, static_cast<float>(n)) / 2;
    }
    return t;
}

// The formulas do not quite meet the ends: In gives 2^-10, about 0.001, at t = 0, and Out about
// 0.999 at t = 1. Evaluate's own answers for the ends cover the gap.
float Expo(Form f, float t) {
    switch (f) {
        case Form::In:
            return std::pow(2.0f, 10 * t - 10);
        case Form::Out:
            return 1 - std::pow(2.0f, -10 * t);
        case Form::InOut:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    }
    return t;
}

// Arcs of a circle. The roots need t within [0, 1]; outside it their arguments can turn negative
// and the result is NaN.
float Circ(Form f, float t) {
    switch (f) {
        case Form::In:
            return 1 - std::sqrt(1 - t * t);
        case Form::Out:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Form::InOut:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    }
    return t;
}

float Back(Form f, float t) {
    switch (f) {
        case Form::In:
            return (kBack + 1) * t * t * t - kBack * t * t;
        // With u running from -1 to 0 this is the In form mirrored, so it climbs above 1 and then
        // settles back.
        case Form::Out: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Form::InOut: {
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
    }
    return t;
}

float Elastic(Form f, float t) {
    // One turn of the sine takes 0.3 of t with c4, and 0.225 with c5 in InOut. The offsets 0.75
    // and 1.125 are a quarter turn each, which puts the sine at -1 where the amplitude is 1: Out
    // starts at 1 * -1 + 1 = 0, and both halves of InOut meet at 0.5.
    constexpr float c4 = 2 * kPi / 3;
    constexpr float c5 = 2 * kPi / 4.5f;
    switch (f) {
        case Form::In:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Form::Out:
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        case Form::InOut:
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
    }
    return t;
}

// Four parabolas that touch 1 where they join. n1 is d1 squared, so the first one reaches 7.5625 /
// 7.5625 = 1 at t = 1 / d1.
float BounceOut(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        // Moves t to the centre of this arc, whose lowest point is 0.75. At either edge t is 0.5 /
        // d1 from the centre, which adds 0.25 and gives 1 again.
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Only the Out form has its own formula; In mirrors it, and InOut joins a half-size copy of each
// at 0.5.
float Bounce(Form f, float t) {
    switch (f) {
        case Form::In:
            return 1 - BounceOut(1 - t);
        case Form::Out:
            return BounceOut(t);
        case Form::InOut:
            return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    return t;
}

struct Entry {
    Ease ease;
    std::string_view name;
};

// The names here are what EaseName returns, while ParseEase compares them folded. Two names that
// differ only in case or separators would hide the later one from ParseEase.
constexpr Entry kNames[] = {
    {Ease::Linear, "linear"},
    {Ease::InSine, "in-sine"},
    {Ease::OutSine, "out-sine"},
    {Ease::InOutSine, "in-out-sine"},
    {Ease::InQuad, "in-quad"},
    {Ease::OutQuad, "out-quad"},
    {Ease::InOutQuad, "in-out-quad"},
    {Ease::InCubic, "in-cubic"},
    {Ease::OutCubic, "out-cubic"},
    {Ease::InOutCubic, "in-out-cubic"},
    {Ease::InQuart, "in-quart"},
    {Ease::OutQuart, "out-quart"},
    {Ease::InOutQuart, "in-out-quart"},
    {Ease::InQuint, "in-quint"},
    {Ease::OutQuint, "out-quint"},
    {Ease::InOutQuint, "in-out-quint"},
    {Ease::InExpo, "in-expo"},
    {Ease::OutExpo, "out-expo"},
    {Ease::InOutExpo, "in-out-expo"},
    {Ease::InCirc, "in-circ"},
    {Ease::OutCirc, "out-circ"},
    {Ease::InOutCirc, "in-out-circ"},
    {Ease::InBack, "in-back"},
    {Ease::OutBack, "out-back"},
    {Ease::InOutBack, "in-out-back"},
    {Ease::InElastic, "in-elastic"},
    {Ease::OutElastic, "out-elastic"},
    {Ease::InOutElastic, "in-out-elastic"},
    {Ease::InBounce, "in-bounce"},
    {Ease::OutBounce, "out-bounce"},
    {Ease::InOutBounce, "in-out-bounce"},
};

// Lower case without separators, so "out-quart", "OutQuart" and "out_quart" compare equal.
std::string Fold(std::string_view s) {
    std::string out;
    // The cast to unsigned char matters: std::tolower is undefined for a negative char other than
    // EOF.
    for (char c : s)
        if (c != '-' && c != '_' && c != ' ')
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Every curve meets 0 and 1 at its ends; answering them exactly keeps end values exact.
    if (!(t > 0)) return 0;
    // NaN fails the comparison above and so gives 0. From here on t lies strictly between 0 and 1,
    // the range the family functions rely on.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Sine(Form::In, t);
        case Ease::OutSine:
            return Sine(Form::Out, t);
        case Ease::InOutSine:
            return Sine(Form::InOut, t);
        case Ease::InQuad:
            return Power(Form::In, t, 2);
        case Ease::OutQuad:
            return Power(Form::Out, t, 2);
        case Ease::InOutQuad:
            return Power(Form::InOut, t, 2);
        case Ease::InCubic:
            return Power(Form::In, t, 3);
        case Ease::OutCubic:
            return Power(Form::Out, t, 3);
        case Ease::InOutCubic:
            return Power(Form::InOut, t, 3);
        case Ease::InQuart:
            return Power(Form::In, t, 4);
        case Ease::OutQuart:
            return Power(Form::Out, t, 4);
        case Ease::InOutQuart:
            return Power(Form::InOut, t, 4);
        case Ease::InQuint:
            return Power(Form::In, t, 5);
        case Ease::OutQuint:
            return Power(Form::Out, t, 5);
        case Ease::InOutQuint:
            return Power(Form::InOut, t, 5);
        case Ease::InExpo:
            return Expo(Form::In, t);
        case Ease::OutExpo:
            return Expo(Form::Out, t);
        case Ease::InOutExpo:
            return Expo(Form::InOut, t);
        case Ease::InCirc:
            return Circ(Form::In, t);
        case Ease::OutCirc:
            return Circ(Form::Out, t);
        case Ease::InOutCirc:
            return Circ(Form::InOut, t);
        case Ease::InBack:
            return Back(Form::In, t);
        case Ease::OutBack:
            return Back(Form::Out, t);
        case Ease::InOutBack:
            return Back(Form::InOut, t);
        case Ease::InElastic:
            return Elastic(Form::In, t);
        case Ease::OutElastic:
            return Elastic(Form::Out, t);
        case Ease::InOutElastic:
            return Elastic(Form::InOut, t);
        case Ease::InBounce:
            return Bounce(Form::In, t);
        case Ease::OutBounce:
            return Bounce(Form::Out, t);
        case Ease::InOutBounce:
            return Bounce(Form::InOut, t);
    }
    // Reached only by a value outside the cases above, which then runs linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (const Entry& e : kNames)
        if (e.ease == ease) return e.name;
    return "linear";
}

std::optional<Ease> ParseEase(std::string_view name) {
    const std::string folded = Fold(name);
    // Both sides are folded, so "Out Quart" matches "out-quart". A name that folds to nothing
    // matches no entry.
    for (const Entry& e : kNames)
        if (Fold(e.name) == folded) return e.ease;
    return std::nullopt;
}

}  // namespace engine::tween
