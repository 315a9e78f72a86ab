#pragma once
// A colour gradient of colour keys and alpha keys over 0 … 1, as particle emitters use for
// colour over lifetime. Alpha keys are kept as written: values above 1 draw as full opacity.
#include <vector>

#include "engine/core/math.hpp"

namespace engine::fx {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    // Linear blend between the keys around t; the first and last keys hold beyond their times.
    Color Evaluate(float t) const;
    // Two colour keys at 0 and 1 and two alpha keys at 0 and 1.
    void SetTwoKeys(Color from, Color to, float alphaFrom, float alphaTo);
};

}  // namespace engine::fx
