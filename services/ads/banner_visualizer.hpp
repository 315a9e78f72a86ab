#pragma once
// Shows, hides and places the banner when its menu screen is shown or hidden.
//
// Hooks stay inline so the app shell, which only looks this type up, links without us.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/meta/bound_event.hpp"

class AdsController;

class BannerVisualizer : public engine::Component {
  public:
    engine::Handle<AdsController> adsController;
    int adPosition = 0;  // the SDK's fixed positions: top 0, bottom 1, … centre 6
    engine::Handle<engine::GameObject> customPosition;
    engine::BoundEvent bannerEvent;
    engine::BoundEvent disableEvent;

    engine::BoundEvent& BannerEvent() { return bannerEvent; }
    void SetBannerEvent(const engine::BoundEvent& e) { bannerEvent = e; }

    void Awake() override { FindController(); }
    void OnEnable() override {
        if (bannerEvent.set) bannerEvent.Invoke();
    }
    void OnDisable() override {
        if (disableEvent.set) disableEvent.Invoke();
    }

    void ShowBanner();
    void HideBanner();
    void BannerFixedPosition();
    void BannerCustomPosition();

  private:
    void FindController();
};
