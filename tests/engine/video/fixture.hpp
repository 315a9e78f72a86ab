#pragma once
// A small headless frame with a canvas, a video surface filling a known rect, and a probe video
// made with the ffmpeg program: 64 x 48, 25 fps, 2 s, each frame a flat grey whose level gives
// its index (so a picture on screen tells which frame it is), with a 440 Hz tone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/ui.hpp"
#include "engine/video/media_player.hpp"
#include "engine/video/video_player.hpp"
#include "engine/video/video_surface.hpp"
#include "tests/support/temp_folder.hpp"

namespace zbtest {

using namespace engine;

// Made once per test process in a folder of its own, so parallel runs never share or half-read
// one; the folder goes when the process ends.
inline std::string ProbeVideo() {
    static const testsupport::TempFolder folder("zb-video-probe");
    static const std::string file = [] {
        const std::string path = folder.path() + "/probe.mp4";
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i \"color=c=black:s=64x48:r=25:d=2,format=yuv420p,"
            "geq=lum='16+N*4':cb=128:cr=128\" -f lavfi -i \"sine=frequency=440:sample_rate=44100:duration=2\" "
            "-c:v libx264 -qp 0 -g 10 -bf 2 -pix_fmt yuv420p -c:a aac -b:a 96k \"" +
            path + "\"";
        return !folder.path().empty() && std::system(command.c_str()) == 0 ? path : std::string();
    }();
    return file;
}

constexpr std::int64_t kProbeFrames = 50;

class VideoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        probe = ProbeVideo();
        ASSERT_FALSE(probe.empty()) << "the ffmpeg program could not make the probe video";
        paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world = std::make_unique<World>();
        world->CreateScene("Test");
        // 216 x 384 pixels, a fifth of the canvas: the 640 x 480 rect covers 128 x 96 pixels.
        platform::PlatformOptions o;
        o.width = 216;
        o.height = 384;
        platformSystem = &world->AddSystem<platform::Platform>(*world, o);
        world->AddSystem<ui::UiRenderer>(*world, *platformSystem);
        canvas = world->CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameObject* s = world->CreateObject("Surface", canvas);
        s->transform().SetSizeDelta({640, 480});
        surface = s->AddComponent<video::VideoSurface>();
    }
    void TearDown() override { world.reset(); }

    video::VideoPlayer* MakePlayer(const std::string& url) {
        auto* p = world->CreateObject("Player")->AddComponent<video::VideoPlayer>();
        p->url = url;
        p->targetSurface = surface;
        return p;
    }
    video::MediaPlayer* MakeMediaPlayer(const std::string& path) {
        auto* p = world->CreateObject("MediaPlayer")->AddComponent<video::MediaPlayer>();
        p->path = path;
        p->targetSurface = surface;
        return p;
    }

    // Runs the stepped clock.
    void Run(double seconds, double step = 0.02) { world->Advance(seconds, step); }

    // The RGBA pixel drawn at a canvas point.
    std::vector<std::uint8_t> PixelAt(Vec2 canvasPoint) {
        platformSystem->RenderFrame();
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(platformSystem->ReadPixels(rgba, w, h));
        const Vec2 p = platformSystem->CanvasToFrame(canvasPoint);
        const auto i =
            (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Which probe frame is on screen: its grey level is 4 steps of limited-range luma per frame.
    int ShownFrame(Vec2 at = {0, 0}) {
        const auto px = PixelAt(at);
        return static_cast<int>(std::lround(px[0] / (4.0 * 255.0 / 219.0)));
    }

    std::string probe;
    std::unique_ptr<World> world;
    platform::Platform* platformSystem = nullptr;
    GameObject* canvas = nullptr;
    video::VideoSurface* surface = nullptr;
};

// Every error line written while it lives.
class LogCatcher {
  public:
    LogCatcher() {
        id_ = log::AddListener([this](log::Level level, std::string_view text) {
            if (level == log::Level::Error) errors.emplace_back(text);
        });
    }
    ~LogCatcher() { log::RemoveListener(id_); }
    std::vector<std::string> errors;

  private:
    int id_ = 0;
};

}  // namespace zbtest
