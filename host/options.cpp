/*
 * Turns the command line into an Options value, or into nothing plus a one-line reason in `error`.
 * ParseOptions walks the arguments once from left to right and stops at the first bad one. --help
 * and --version only set a flag, so a mistake after them is still reported. A repeated option
 * overwrites the earlier value, except --link, which adds up.
 */
#include "host/options.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/calendar.hpp"
#include "host/automation/driver.hpp"

namespace host {
namespace {

// Digits only: strtoull alone takes "-1" (and wraps it), "" (as 0) and leading blanks.
bool ParseWhole(const std::string& text, unsigned long long max, unsigned long long& out) {
    // The largest 64-bit number has 20 digits, so longer text is refused, even when it is only
    // padded with zeros.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
    // With the full 64-bit range as `max` the comparison can't catch an overflow:
    // 99999999999999999999 comes back as the largest value, and only ERANGE tells.
    if (errno == ERANGE || n > max) return false;
    out = n;
    return true;
}

}  // namespace

const char* Usage() {
    // Static, so the pointer returned below stays valid after the call.
    static const std::string text =
        "usage: zumbalo [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--dt SECONDS]\n"
        "               [--date YYYY-MM-DD[THH:MM]] [--scene NAME] [--script FILE]\n"
        "               [--screenshot FILE] [--link URL] [--exit-after-first-frame] [--version]\n"
        "In a window, F11 toggles full screen and Escape is the phone's back key.\n"
        "environment:\n"
        "  ZUMBALO_ASSETS=FOLDER        the assets to run (default: ../share/zumbalo beside the program,\n"
        "                               or the build's assets folder)\n"
        "  ZUMBALO_VIDEO_MODULE=FILE    the video decoder module to load (default: beside the program,\n"
        "                               else in ../lib/zumbalo/decoders)\n"
        "  XDG_DATA_HOME                the data folder is XDG_DATA_HOME/zumbalo (~/.local/share/zumbalo);\n"
        "                               --data-dir DIR keeps the data, the cache and the log in DIR\n"
        "  XDG_CACHE_HOME               the picture cache is XDG_CACHE_HOME/zumbalo (~/.cache/zumbalo)\n"
        "  XDG_STATE_HOME               the log is XDG_STATE_HOME/zumbalo/zumbalo.log\n"
        "                               (~/.local/state/zumbalo)\n"
        "SIGTERM, SIGINT and SIGHUP save and end the app with status 0.\n"
        "script commands, one a line:\n" +
        AutomationDriver::CommandUsage();
    return text.c_str();
}

// ZB_VERSION comes from the project's version in CMake.
const char* Version() { return ZB_VERSION; }

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. The value is not inspected: "--scene --headless" asks for a
        // scene called "--headless". `a` still refers to the option itself, which the message
        // names.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--exit-after-first-frame") {
            o.exitAfterFirstFrame = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Splits at the first x: "1080x1920" gives 1080 and 1920, while in "1080x1920x2" the
            // second part, "1920x2", fails the digit check. Zero passes ParseWhole, so it is
            // refused separately.
            const auto x = v.find('x');
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), 8192, w) ||
                !ParseWhole(v.substr(x + 1), 8192, h) || w == 0 || h == 0) {
                error = "--size wants WxH, like 1080x1920";
                return std::nullopt;
            }
            // Both are at most 8192 here, so the narrowing to int loses nothing.
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty folder would quietly fall back to the user's real data.
            if (o.dataDir.empty()) {
                error = "--data-dir wants a folder";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseWhole(v, ~0ULL, o.seed)) {
                error = "--seed wants a whole number from 0 to 18446744073709551615";
                return std::nullopt;
            }
            // Every value is a valid seed, 0 included, so whether one was given is kept apart from
            // the number.
            o.seedGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            // `end` stops at the first character not used, so "0.5s" and "abc" leave it on a
            // letter and are refused. Empty text leaves it on the terminator, hence the separate
            // test for it. 0 is refused and 1 is accepted.
            o.dt = std::strtod(v.c_str(), &end);
            // Written so NaN fails too.
            if (v.empty() || *end || !std::isfinite(o.dt) || !(o.dt > 0 && o.dt <= 1)) {
                error = "--dt wants seconds between 0 and 1";
                return std::nullopt;
            }
            o.dtGiven = true;
        } else if (a == "--date") {
            if (!value(o.date)) return std::nullopt;
            // Parsed only to check it; the options keep the text as typed.
            if (!engine::LocalTime::Parse(o.date)) {
                error = "--date wants YYYY-MM-DD or YYYY-MM-DDTHH:MM, like 2024-05-01T09:30";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--link") {
            if (!value(v)) return std::nullopt;
            // Kept in the order given.
            o.links.push_back(v);
        } else {
            // Names must match exactly, so "--seed=5" and a bare file name end up here too.
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace host
