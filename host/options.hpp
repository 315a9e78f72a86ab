#pragma once
// The command line of the app.
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    bool headless = false;
    int width = 0, height = 0;  // 0: the platform's default for the mode
    std::string dataDir;
    // Without --seed the app seeds from the operating system and logs the seed it used.
    unsigned long long seed = 0;
    bool seedGiven = false;
    double dt = 1.0 / 60.0;
    bool dtGiven = false;
    // The local date (and time) the app starts at, instead of the device's clock: runs that
    // depend on the day repeat exactly. Empty: the device's clock.
    std::string date;
    std::string scene;
    std::string script;
    std::string screenshot;
    std::vector<std::string> links;
    // Ends once the first frame is presented: start-up is timed by the whole run.
    bool exitAfterFirstFrame = false;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad argument returns nothing and fills error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();
// The version the build was made from ("1.0.0").
const char* Version();

}  // namespace host
