#pragma once
// A world with the SDK system for the ad and analytics components, and the module's types
// registered once, as the host does.
#include <memory>

#include "engine/core/device.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/sdk/main_loop.hpp"
#include "engine/sdk/offline_ads.hpp"
#include "services/register.hpp"
#include "tests/engine/sdk/sdk_fixture.hpp"

namespace zbtest {

class ServicesTest : public SdkTest {
  protected:
    void SetUp() override {
        static const bool registered = [] {
            RegisterServicesTypes();
            return true;
        }();
        (void)registered;
        SdkTest::SetUp();
        world = std::make_unique<engine::World>();
        world->CreateScene("Main");
        InstallServices(*world);
        engine::sdk::ads::AdsBackendSettings s;
        s.loadDelay = 1;
        engine::sdk::AdNetworkOf(*world).SetSettings(s);
    }
    void TearDown() override {
        world.reset();
        SdkTest::TearDown();
    }
    // Frames on the stepped clock; background work is let finish between them.
    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < std::max(frames, 1); ++i) {
            engine::sdk::WaitForBackgroundWork();
            world->Tick(1.0 / 60);
        }
    }

    std::unique_ptr<engine::World> world;
};

}  // namespace zbtest
