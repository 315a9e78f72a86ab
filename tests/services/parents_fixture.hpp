#pragma once
// The parents' components in a world of their own: stored settings in the test's data folder, a
// wall clock set to a chosen moment, and the ad controller to see what it shows.
#include <memory>
#include <string>

#include "engine/core/calendar.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/stored_settings.hpp"
#include "services/ads/ads_controller.hpp"
#include "tests/services/services_fixture.hpp"

namespace zbtest {

class ParentsTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        world->UseSettingsFile(SettingsFile());
        SetClock("2024-05-01T10:00");
    }
    std::string SettingsFile() const { return engine::paths::Join(dataFolder, "settings.json"); }
    engine::StoredSettings& Store() { return world->settings(); }
    // The world's wall clock starts at this moment and runs with its frames from now on.
    void SetClock(const char* when) {
        world->SetWallClock(std::make_unique<engine::PresetWallClock>(world->time(), *engine::LocalTime::Parse(when)));
    }
    // A process that starts again: a new world, and the store read back from its file.
    void Restart(const char* when) {
        world.reset();
        world = std::make_unique<engine::World>();
        world->UseSettingsFile(SettingsFile());
        world->CreateScene("Main");
        InstallServices(*world);
        SetClock(when);
    }
    AdsController* MakeAds() {
        auto* o = world->CreateObject("Ads", nullptr, nullptr, false);
        auto* ads = o->AddComponent<AdsController>();
        ads->initializeBanner = true;
        world->Birth(*o);
        Run(1.5);  // the banner and the interstitial load
        return ads;
    }
};

}  // namespace zbtest
