#pragma once
// The few device services the app asks a world for: network reachability, the vibrator and
// whether the app is in front or sent to the background.
#include "engine/core/event.hpp"

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Device {
  public:
    // A setting on the desktop (the command line and the automation driver switch it).
    void SetNetworkReachable(bool reachable);
    bool networkReachable() const { return reachable_; }
    NetworkReachability internetReachability() const;

    // The vibrator bridge. The desktop has no motor: the request goes to the app log.
    void Vibrate(long long milliseconds = 400);
    // How many requests were made (tests of callers).
    int vibrationCount() const { return vibrations_; }

    // Sent to the background (a phone's home key, a minimised window) and back. The platform and
    // the automation driver switch it; what keeps time or holds unsaved state listens, so time
    // in the background is never counted and every save is written before the app may be ended.
    void SetInBackground(bool inBackground);
    bool inBackground() const { return inBackground_; }
    // Raised with the new state on each change, never twice with the same one.
    Event<bool> backgroundChanged;

  private:
    bool reachable_ = true;
    bool inBackground_ = false;
    int vibrations_ = 0;
};

}  // namespace engine
