/*
 * Registers a draw layer with the platform and, on each call, draws the graphics in scene order,
 * so later ones land on top. The layer's callback holds this, so the destructor removes it while
 * the platform lives.
 */
#include "engine/ui/renderer.hpp"

#include "engine/core/errors.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/widgets.hpp"

namespace engine::ui {

UiRenderer::UiRenderer(World& world, platform::Platform& platform)
    : world_(world), platform_(platform), platformAlive_(platform.lifetime()) {
    layer_ = platform.AddDrawLayer([this](platform::Platform& p) { Draw(p); });
}

UiRenderer::~UiRenderer() {
    // The world may free the platform first.
    if (!platformAlive_.expired()) platform_.RemoveDrawLayer(layer_);
}

void UiRenderer::Draw(platform::Platform& platform) {
    drawn_ = 0;
    platform::TextureCache& textures = platform.textures();
    ForEachGraphic(world_, [&](const GraphicVisit& v) {
        // A fully faded graphic is skipped uncounted, so graphicsDrawn() can be below the number
        // visited.
        if (v.alpha <= 0) return;
        // Pictures belong to the scenes that draw them.
        textures.SetUser(v.graphic.gameObject().scene());
        Guarded("draw", [&] { v.graphic.Draw(DrawContext{platform, v.matrix, v.alpha}); });
        ++drawn_;
    });
    textures.SetUser(nullptr);
}

}  // namespace engine::ui
