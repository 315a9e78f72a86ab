/*
 * Plain data with one app id per platform and unit-id lists that each start with one empty entry,
 * so a default list has size one, not zero.
 */
#pragma once
// The advertising identifiers of the app, a settings asset.
#include <string>
#include <vector>

struct AdsSettings {
    bool testAds = false;
    std::string AndroidId;
    std::string iOSId;
    std::vector<std::string> bannersAndroid{""};
    std::vector<std::string> banneriOS{""};
    std::vector<std::string> interstitialsAndroid{""};
    std::vector<std::string> interstitialsiOS{""};
    std::string chartBoostAndroidId;
    std::string chartBoostAndroidAppSignature;
    std::string chartBoostiOSId;
    std::string chartBoostiOSAppSignature;
};
