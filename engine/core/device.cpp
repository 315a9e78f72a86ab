/*
 * Holds the device state that a world reports and logs its changes; only the background switch
 * also notifies listeners.
 */
#include "engine/core/device.hpp"

#include "engine/core/log.hpp"

namespace engine {

void Device::SetNetworkReachable(bool reachable) {
    if (reachable != reachable_) log::Info("network {}", reachable ? "reachable" : "not reachable");
    reachable_ = reachable;
}

NetworkReachability Device::internetReachability() const {
    return reachable_ ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetInBackground(bool inBackground) {
    if (inBackground == inBackground_) return;
    // Stored before the event is raised, so a listener reading inBackground() sees the new state
    // and a repeated call with it returns early.
    inBackground_ = inBackground;
    log::Info("the app is {}", inBackground ? "in the background" : "in front again");
    backgroundChanged.Invoke(inBackground);
}

void Device::Vibrate(long long milliseconds) {
    ++vibrations_;
    log::Info("vibrate {} ms (no vibrator on this device)", milliseconds);
}

}  // namespace engine
