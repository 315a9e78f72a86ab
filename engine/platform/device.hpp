#pragma once
// The few device services the app asks for: network reachability and the vibrator.
namespace engine::platform {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

// A setting on the desktop (the command line and the automation driver switch it).
void SetNetworkReachable(bool reachable);
bool IsNetworkReachable();
NetworkReachability internetReachability();

// The vibrator bridge. The desktop has no motor: the request goes to the app log.
class Vibrator {
public:
    static void Vibrate(long long milliseconds = 400);
    // How many requests were made (tests of callers).
    static int requestCount();
};

}  // namespace engine::platform
