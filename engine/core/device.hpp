#pragma once
// The few device services the app asks a world for: network reachability and the vibrator.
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

  private:
    bool reachable_ = true;
    int vibrations_ = 0;
};

}  // namespace engine
