#pragma once
// Another arrangement of a screen's parts for a canvas wider than tall (a landscape window, a
// tablet on its side): each listed object takes its wide position and scale there, and gets its
// own back when the canvas is tall again. A card laid out for portrait would otherwise stand
// small in the middle with empty space on either side.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class WideArrangement : public engine::Component {
  public:
    std::vector<engine::Handle<engine::GameObject>> objects;
    // One of each per object; a size of 0 by 0 keeps the object's own.
    std::vector<engine::Vec2> widePositions;
    std::vector<engine::Vec2> wideSizes;
    std::vector<float> wideScales;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

    bool wide() const { return wide_; }

  private:
    struct Tall {
        engine::Vec2 position, size, scale;
    };
    void Apply();
    bool remembered_ = false;
    bool wide_ = false;
    std::vector<Tall> tall_;
};
