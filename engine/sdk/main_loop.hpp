#pragma once
// Where the SDKs' background work comes back to the main loop, and the world system that
// drives them: it drains that queue, runs the ad network's clock, draws the ads over the app
// and lets a showing interstitial take every touch.
#include <functional>
#include <memory>

#include "engine/core/world.hpp"

namespace engine::sdk {

namespace ads {
class OfflineAdNetwork;
}

// Safe from any thread; runs at the next drain on the main loop.
void PostToMainLoop(std::function<void()> fn);
// Runs what is queued now (continuations that post again wait for the next drain).
void DrainMainLoop();
// Runs fn on the background worker, one job after another.
void RunInBackground(std::function<void()> fn);
// Waits until every background job has finished (tests, and before the process ends).
void WaitForBackgroundWork();

class SdkSystem final : public WorldSystem {
  public:
    explicit SdkSystem(World& world);
    ~SdkSystem() override;
    SdkSystem(const SdkSystem&) = delete;
    SdkSystem& operator=(const SdkSystem&) = delete;

    void OnAnimate() override;

    // The world's ad network.
    ads::OfflineAdNetwork& ads() { return *ads_; }

  private:
    World& world_;
    std::shared_ptr<ads::OfflineAdNetwork> ads_;
    void* platform_ = nullptr;
    std::weak_ptr<void> platformAlive_;
    int layer_ = 0;
};

// Adds the system once. The host does it at start-up; the ad and analytics components also
// call it when they wake, for worlds built without it.
SdkSystem& EnsureSdkSystem(World& world);
// The ad network of the world, adding its SdkSystem if need be.
ads::OfflineAdNetwork& AdNetworkOf(World& world);

}  // namespace engine::sdk
