#include "host/options.hpp"

#include <cstdlib>

#include "engine/core/calendar.hpp"

namespace host {

const char* Usage() {
    return "usage: zumbalo [--headless] [--size WxH] [--data-dir DIR] [--seed N] [--dt SECONDS]\n"
           "               [--date YYYY-MM-DD[THH:MM]] [--scene NAME] [--script FILE]\n"
           "               [--screenshot FILE] [--link URL]\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            char* end = nullptr;
            const long w = x == std::string::npos ? 0 : std::strtol(v.c_str(), &end, 10);
            const long h = x == std::string::npos ? 0 : std::strtol(v.c_str() + x + 1, &end, 10);
            if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
                error = "--size wants WxH, like 1080x1920";
                return std::nullopt;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.seed = std::strtoull(v.c_str(), &end, 10);
            if (!end || *end) {
                error = "--seed wants a whole number";
                return std::nullopt;
            }
            o.seedGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.dt = std::strtod(v.c_str(), &end);
            if (!end || *end || o.dt <= 0 || o.dt > 1) {
                error = "--dt wants seconds between 0 and 1";
                return std::nullopt;
            }
            o.dtGiven = true;
        } else if (a == "--date") {
            if (!value(o.date)) return std::nullopt;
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
            o.links.push_back(v);
        } else {
            error = "unknown argument " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace host
