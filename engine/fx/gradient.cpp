/*
 * Evaluates colour and alpha as two separate tracks, each sorted by time and blended linearly,
 * then joins them in one Color.
 */
#include "engine/fx/gradient.hpp"

#include <algorithm>

namespace engine::fx {
namespace {

// Needs at least one key, sorted by time. For keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
template <typename Key, typename Get>
auto Blend(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys.front())) {
    if (keys.size() == 1 || t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Lerp(get(keys[i - 1]), get(keys[i]), f);
        }
    return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Color::White();
    if (!colorKeys.empty()) {
        // Keys may be written in any order, so a copy is sorted; stable sorting keeps keys of
        // equal time as written.
        auto sorted = colorKeys;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        c = Blend(sorted, t, [](const GradientColorKey& k) { return k.color; });
    }
    // Alpha stored in the colour keys is ignored; without alpha keys the result is opaque.
    c.a = 1;
    if (!alphaKeys.empty()) {
        auto sorted = alphaKeys;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        c.a = Blend(sorted, t, [](const GradientAlphaKey& k) { return k.alpha; });
    }
    return c;
}

void Gradient::SetTwoKeys(Color from, Color to, float alphaFrom, float alphaTo) {
    colorKeys = {{from, 0}, {to, 1}};
    alphaKeys = {{alphaFrom, 0}, {alphaTo, 1}};
}

}  // namespace engine::fx
