#pragma once
// The ads and analytics module: its types and the entry points the host calls.
#include <string>

namespace engine {
class World;
}

// Registers the ad, analytics and parents' corner components and the settings records.
void RegisterServicesTypes();

// At start-up, once the data folder is known and before the first scene loads: crash reports go
// to <dataFolder>/crashes, and what an earlier run left there is read.
void InstallCrashReporting(const std::string& dataFolder);
// Once the world has its platform and UI systems: the SDKs' main-loop queue, ad drawing and the
// interstitial's hold on touches. (The ad and analytics components add it themselves when it
// is missing; calling it early keeps the ads drawn over the UI's layer in every case.)
void InstallServices(engine::World& world);

// A dynamic link opened the app (--link URL) or reached it while running.
void DeliverIncomingLink(const std::string& url);
// A push message reached the device.
void DeliverPushMessage(const std::string& sender, const std::string& text);
