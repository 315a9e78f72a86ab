// The decoder module is loaded on the first open of a video. One that cannot be loaded leaves
// the app running without videos: a line in the log, and each player reports its error.
#include <fstream>

#include "engine/video/decoder_module.hpp"
#include "tests/engine/video/fixture.hpp"

using namespace zbtest;

TEST(DecoderModule, AFileThatIsNotTheModuleIsRefusedWithItsReason) {
    const std::string text = testing::TempDir() + "zb-not-a-module-" + std::to_string(::getpid()) + ".so";
    std::ofstream(text) << "not a library";
    const struct {
        const char* what;
        std::vector<std::string> files;
        std::string reason;
    } cases[] = {
        {"missing", {"/nonexistent/libzumbalo_video.so"}, "/nonexistent/libzumbalo_video.so"},
        {"not a library", {text}, text},
        {"a library without the entry point", {"libm.so.6"}, "has no zb_open_video_decoder"},
        {"nowhere to look", {}, "no place to look"},
        // Every place tried is named, not just the last.
        {"two places", {"/nonexistent/a.so", text}, "/nonexistent/a.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCatcher log;
        EXPECT_EQ(engine::video::LoadDecoderModule(c.files), nullptr);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("libzumbalo_video.so cannot be loaded"), std::string::npos)
            << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
    }
    std::remove(text.c_str());
}

// Its own program: the module is loaded once per process, and here it must not be found.
TEST_F(VideoTest, WithoutTheModuleEveryPlayerReportsItsErrorAndTheModuleIsTriedOnce) {
    setenv("ZUMBALO_VIDEO_MODULE", "/nonexistent/libzumbalo_video.so", 1);
    LogCatcher log;
    std::vector<std::string> reasons;
    for (int round = 0; round < 2; ++round) {
        auto* v = MakePlayer(probe);
        v->errorReceived.Subscribe(
            [&](video::VideoPlayer*, const std::string& why) { reasons.push_back(why); });
        auto* m = MakeMediaPlayer(probe);
        m->onError.Subscribe([&](video::MediaPlayer*, const std::string& why) { reasons.push_back(why); });
        v->Play();
        m->Play();
        Run(0.1);
        EXPECT_FALSE(v->isPlaying());
        EXPECT_FALSE(m->isPlaying());
        EXPECT_FALSE(surface->hasFrame());
        world->Destroy(&v->gameObject());
        world->Destroy(&m->gameObject());
        Run(0.1);
    }
    ASSERT_EQ(reasons.size(), 4u);
    for (const auto& why : reasons)
        EXPECT_NE(why.find("the video decoder is not available"), std::string::npos) << why;
    // One line for the module, one per failed play.
    ASSERT_EQ(log.errors.size(), 5u);
    EXPECT_NE(log.errors[0].find("/nonexistent/libzumbalo_video.so"), std::string::npos) << log.errors[0];
}
