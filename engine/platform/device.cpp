/*
 * Stands in for device services with two process-wide variables: a reachability flag, true until
 * switched off, and a running count of vibration requests, which are logged and not played.
 */
#include "engine/platform/device.hpp"

#include "engine/core/log.hpp"

namespace engine::platform {

namespace {
bool gReachable = true;
int gVibrations = 0;
}  // namespace

void SetNetworkReachable(bool reachable) {
    // Only a change is logged; setting the same value again stays quiet.
    if (reachable != gReachable) log::Info("network {}", reachable ? "reachable" : "not reachable");
    gReachable = reachable;
}

bool IsNetworkReachable() { return gReachable; }

NetworkReachability internetReachability() {
    return gReachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Vibrator::Vibrate(long long milliseconds) {
    ++gVibrations;
    log::Info("vibrate {} ms (no vibrator on this device)", milliseconds);
}

int Vibrator::requestCount() { return gVibrations; }

}  // namespace engine::platform
