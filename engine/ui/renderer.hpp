#pragma once
// Draws the graphics of every loaded scene as one layer of the platform's frame.
#include <memory>

#include "engine/core/world.hpp"

namespace engine::platform {
class Platform;
}

namespace engine::ui {

class UiRenderer final : public WorldSystem {
public:
    UiRenderer(World& world, platform::Platform& platform);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws now (the platform calls this for every frame and screenshot).
    void Draw(platform::Platform& platform);
    int graphicsDrawn() const { return drawn_; }

private:
    World& world_;
    platform::Platform& platform_;
    std::weak_ptr<void> platformAlive_;
    int layer_ = 0;
    int drawn_ = 0;
};

}  // namespace engine::ui
