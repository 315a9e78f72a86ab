#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "host/app.hpp"

namespace {

// The app in a window, on SDL's dummy driver: the window a desktop would show.
TEST(AppWindow, IsTitledZumbaloAndCarriesTheAppIcon) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::Options o;
    o.width = 270;
    o.height = 480;
    o.dataDir = (std::filesystem::temp_directory_path() / "zb-window-test").string();
    std::vector<std::string> problems;
    const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
        if (level != engine::log::Level::Info) problems.emplace_back(line);
    });
    {
        host::App app(o);
        SDL_Window* window = app.platform().window();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(window), "Zumbalo");
    }
    engine::log::RemoveListener(listener);
    // The icon is read from the assets; a moved or unreadable one is a warning here.
    for (const auto& p : problems) EXPECT_EQ(p.find("icon"), std::string::npos) << p;
    std::filesystem::remove_all(o.dataDir);
}

}  // namespace
