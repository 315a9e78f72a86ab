/*
 * Drives a MediaPlayer by hand-stepped time and checks its position, its end event, its errors and
 * what it leaves on the surface. Position runs from 0 to 1, so each expected value is clock time
 * over the probe's 2 s. The player opens its video on the first Play or SetPosition, and until
 * then length and position read 0.
 */
#include "tests/engine/video/fixture.hpp"

using namespace zbtest;

TEST_F(VideoTest, MediaPlayerPositionIsTheFractionPlayed) {
    auto* m = MakeMediaPlayer(probe);
    EXPECT_EQ(m->position(), 0);
    EXPECT_EQ(m->length(), 0);
    m->SetPosition(0.25f);
    EXPECT_NEAR(m->position(), 0.25, 1e-6);
    EXPECT_DOUBLE_EQ(m->length(), 2.0);
    // A quarter of 2 s is 0.5 s, and 0.5 x 25 = 12.5, so frame 12 is on show, without Play.
    EXPECT_EQ(ShownFrame(), 12);
    m->Play();
    Run(0.5);
    EXPECT_NEAR(m->position(), 0.5, 1e-4);
    EXPECT_NEAR(ShownFrame(), 25, 1);
}

TEST_F(VideoTest, MediaPlayerRaisesOnEndOnceUnlessItLoops) {
    for (const bool loop : {false, true}) {
        auto* m = MakeMediaPlayer(probe);
        m->loop = loop;
        int ends = 0;
        m->onEnd.Subscribe([&](video::MediaPlayer*) { ++ends; });
        m->Play();
        // Long enough to pass the 2 s end twice, so a looping player would have had two chances to
        // raise onEnd.
        Run(4.5);
        EXPECT_EQ(ends, loop ? 0 : 1) << loop;
        EXPECT_EQ(m->isPlaying(), loop) << loop;
        if (!loop) {
            EXPECT_FLOAT_EQ(m->position(), 1.0f);
        }
        world->Destroy(&m->gameObject());
    }
}

TEST_F(VideoTest, MediaPlayerSetPathDropsTheLoadedVideo) {
    auto* m = MakeMediaPlayer(probe);
    m->Play();
    Run(0.5);
    m->SetPath(paths::Join(paths::AssetsFolder(), "video/intro_zumbalo.mp4"));
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->position(), 0);
    EXPECT_FALSE(surface->hasFrame());
    m->Play();
    EXPECT_DOUBLE_EQ(m->length(), 5.0);
}

TEST_F(VideoTest, MediaPlayerWithABadPathLogsAndKeepsStill) {
    LogCatcher log;
    auto* m = MakeMediaPlayer("/nonexistent/song.mp4");
    m->Play();
    m->SetPosition(0.5f);
    Run(0.2);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->position(), 0);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors[0].find("/nonexistent/song.mp4"), std::string::npos);
}

TEST_F(VideoTest, AnIdlePlayerLeavesTheOtherPlayersPictureOnTheSharedSurface) {
    auto* engine = MakePlayer(probe);
    auto* package = MakeMediaPlayer("");
    // The other player never opens anything here, so its Stop, SetPath and hiding must not clear a
    // picture it did not put there.
    engine->SetFrame(20);
    package->Stop();
    package->SetPath(probe);
    package->gameObject().SetActive(false);
    ASSERT_TRUE(surface->hasFrame());
    EXPECT_EQ(ShownFrame(), 20);
}
