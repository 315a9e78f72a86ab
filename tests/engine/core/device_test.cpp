/*
 * Drives a Device by hand and reads back its state and the log lines it causes, through a listener
 * that is registered for part of the test only.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"

namespace {

// The desktop has no radio and no motor: a change of reachability and a vibration request are
// what the app log shows, once each.
TEST(Device, ReachabilityChangesAndVibrationsReachTheLog) {
    engine::Device device;
    // Done before the listener is added, so that the starting state is known and the same call
    // below is no change.
    device.SetNetworkReachable(true);
    std::vector<std::string> lines;
    const int listener = engine::log::AddListener(
        [&](engine::log::Level, std::string_view text) { lines.emplace_back(text); });
    device.SetNetworkReachable(true);
    EXPECT_TRUE(lines.empty()) << "no change, no line";
    // Two equal calls may add one line between them; with the return to reachable and the
    // vibration that makes three.
    device.SetNetworkReachable(false);
    device.SetNetworkReachable(false);
    EXPECT_EQ(device.internetReachability(), engine::NetworkReachability::NotReachable);
    device.SetNetworkReachable(true);
    EXPECT_EQ(device.internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const int before = device.vibrationCount();
    device.Vibrate(200);
    engine::log::RemoveListener(listener);
    EXPECT_EQ(device.vibrationCount(), before + 1);
    // Stops the test here if lines are missing, since the checks below index 0 to 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("network not reachable"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("network reachable"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("vibrate 200 ms"), std::string::npos) << lines[2];
}

}  // namespace
