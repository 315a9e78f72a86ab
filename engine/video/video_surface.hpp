#pragma once
// The picture a video player draws on: a graphic that shows the player's current frame fitted
// inside its rect (letterboxed, proportions kept), or its colour while no frame has come.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/widgets.hpp"
#include "engine/video/picture.hpp"

namespace engine::platform {
class TextureCache;
struct Texture;
}  // namespace engine::platform

namespace engine::video {

class VideoSurface : public ui::Graphic {
public:
    VideoSurface();
    ~VideoSurface() override;

    // The players hand each new frame; the surface keeps the picture (sharing its planes) and
    // uploads it when it is next drawn, so a frame never drawn costs nothing.
    void SetFrame(const Picture& picture);
    void ClearFrame();
    bool hasFrame() const;
    int frameWidth() const;
    int frameHeight() const;
    // Counts frames handed in (tests).
    std::uint64_t framesReceived() const;

    void Draw(const ui::DrawContext& ctx) override;
    // The frame's texture in `cache`, uploaded when the frame is newer than it: a software
    // renderer gets the picture converted straight into the texture's own pixels, any other
    // the planes, which it converts as it draws. Null when there is no frame or no texture.
    const platform::Texture* Upload(platform::TextureCache& cache);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine::video
