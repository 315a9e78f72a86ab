#pragma once
// The picture a video player draws on: a graphic that shows the player's current frame fitted
// inside its rect (letterboxed, proportions kept), or its colour while no frame has come.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/widgets.hpp"

namespace engine::video {

class VideoSurface : public ui::Graphic {
public:
    VideoSurface();
    ~VideoSurface() override;

    // The players hand each new frame as I420 planes (see PlaneSizes), uploaded as they are.
    void SetFrame(const std::uint8_t* i420, int width, int height);
    void ClearFrame();
    bool hasFrame() const;
    int frameWidth() const;
    int frameHeight() const;
    // Counts frames handed in (tests).
    std::uint64_t framesReceived() const;

    void Draw(const ui::DrawContext& ctx) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::video
