/*
 * Passes banner requests on to the scene's AdsController, which FindController looks up when the
 * component wakes. Without a controller, every request is dropped.
 */
#include "services/ads/banner_visualizer.hpp"

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "services/ads/ads_controller.hpp"

void BannerVisualizer::FindController() {
    adsController = world().FindObjectOfType<AdsController>();
}

void BannerVisualizer::ShowBanner() {
    if (adsController) adsController->ShowBanner();
}

void BannerVisualizer::HideBanner() {
    if (adsController) adsController->HideBanner();
}

void BannerVisualizer::BannerFixedPosition() {
    if (adsController) adsController->BannerFixedPositionIndex(adPosition);
}

void BannerVisualizer::BannerCustomPosition() {
    if (!adsController) return;
    // A live marker wins over adPosition, and only its x and y are used; without one the fixed
    // position applies.
    if (auto* marker = customPosition.Get()) {
        const engine::Vec3 p = marker->transform().position();
        adsController->BannerCustomPosition({p.x, p.y});
    } else {
        adsController->BannerFixedPositionIndex(adPosition);
    }
}
