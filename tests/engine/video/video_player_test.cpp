/*
 * Plays the probe through a VideoPlayer on the stepped clock and checks that clock, frame number,
 * picture and events agree. The frame number is what the player claims; ShownFrame reads the grey
 * level of the drawn pixel, so comparing both catches a picture that lags behind the player.
 * Expected frames come from time x 25, with a tolerance of one where summed steps may fall just
 * short of a frame boundary. Later tests cover bad sources, changing the source, fitting the
 * picture in its rect, and the lifetime of the worker threads.
 */
#include <fstream>

#include "tests/engine/video/fixture.hpp"

using namespace zbtest;

TEST_F(VideoTest, PrepareReadsTheStreamAndShowsTheFirstPicture) {
    auto* p = MakePlayer(probe);
    ASSERT_TRUE(p->Prepare());
    EXPECT_EQ(p->frameCount(), static_cast<std::uint64_t>(kProbeFrames));
    EXPECT_DOUBLE_EQ(p->frameRate(), 25.0);
    EXPECT_DOUBLE_EQ(p->length(), 2.0);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), 0);
    EXPECT_EQ(surface->frameWidth(), 64);
    EXPECT_EQ(surface->frameHeight(), 48);
    EXPECT_EQ(ShownFrame(), 0);
}

TEST_F(VideoTest, PlayingOneSecondOnTheSteppedClockShowsTheFrameDueThen) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(1.0);
    EXPECT_NEAR(p->time(), 1.0, 1e-4);
    EXPECT_NEAR(static_cast<double>(p->frame()), 25, 1);
    EXPECT_EQ(ShownFrame(), p->frame());
    EXPECT_TRUE(p->isPlaying());
    // One picture per frame of the loop while the loop runs faster than the video.
    EXPECT_GE(surface->framesReceived(), 25u);
}

TEST_F(VideoTest, ASlowLoopConvertsOnlyThePictureDueAtEachFrame) {
    auto* p = MakePlayer(probe);
    p->Play();
    // Five steps of 0.2 s move 5 frames each, so the pictures shown are 0, 5, 10, 15, 20 and 25.
    Run(1.0, 0.2);
    // The first picture, then one per frame of the loop; the 20 frames passed over are dropped.
    EXPECT_EQ(surface->framesReceived(), 6u);
    EXPECT_EQ(p->frame(), 25);
    EXPECT_EQ(ShownFrame(), 25);
}

TEST_F(VideoTest, SetFrameLandsOnTheFrameAndClampsAtTheEnds) {
    auto* p = MakePlayer(probe);
    ASSERT_TRUE(p->Prepare());
    // In this order, so jumps go forwards, backwards across key frames and past both ends.
    const struct {
        std::int64_t asked, landed;
    } cases[] = {{kProbeFrames / 2, 25},
                 {7, 7},
                 {kProbeFrames - 1, 49},
                 {kProbeFrames, 49},
                 {kProbeFrames + 300, 49},
                 {12, 12},
                 {-3, 0}};
    for (const auto& c : cases) {
        p->SetFrame(c.asked);
        EXPECT_EQ(p->frame(), c.landed) << "asked " << c.asked;
        EXPECT_EQ(ShownFrame(), c.landed) << "asked " << c.asked;
        // A seek puts the clock at the start of the frame it landed on: frame 7 gives 0.28 s. A
        // jump past the end gives 1.96 s, not the full length of 2 s.
        EXPECT_NEAR(p->time(), static_cast<double>(c.landed) / 25.0, 1e-9) << "asked " << c.asked;
    }
}

TEST_F(VideoTest, PlaybackGoesOnFromWhereSetFrameLeftIt) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.2);
    p->SetFrame(30);
    Run(0.4);
    EXPECT_NEAR(static_cast<double>(p->frame()), 40, 1);
    EXPECT_EQ(ShownFrame(), p->frame());
}

TEST_F(VideoTest, TheEndRaisesLoopPointReachedOnceAndPlayStartsOver) {
    auto* p = MakePlayer(probe);
    int ends = 0;
    p->loopPointReached.Subscribe([&](video::VideoPlayer* vp) {
        EXPECT_EQ(vp, p);
        ++ends;
    });
    p->Play();
    Run(3.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), kProbeFrames - 1);
    // The clock stops at the length, though the last frame began at 1.96 s.
    EXPECT_DOUBLE_EQ(p->time(), 2.0);
    EXPECT_EQ(ShownFrame(), 49);
    // More time after the end must not raise the event again.
    Run(1.0);
    EXPECT_EQ(ends, 1);

    p->Play();
    EXPECT_EQ(p->frame(), 0);
    Run(0.5);
    EXPECT_NEAR(static_cast<double>(p->frame()), 12, 1);
    // With the 0.5 s before it this makes 2.5 s, past the end a second time.
    Run(2.0);
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoTest, ALoopingVideoWrapsWithoutRaisingTheEnd) {
    auto* p = MakePlayer(probe);
    p->isLooping = true;
    int ends = 0;
    p->loopPointReached.Subscribe([&](video::VideoPlayer*) { ++ends; });
    p->Play();
    // Two whole passes of 2 s leave 1.1 s, and 1.1 x 25 = 27.5 gives frame 27. The wrap has to
    // carry over the time past the end, or the clock would drift from 1.1.
    Run(5.1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->time(), 1.1, 1e-3);
    EXPECT_NEAR(static_cast<double>(p->frame()), 27, 1);
    EXPECT_EQ(ShownFrame(), p->frame());
}

TEST_F(VideoTest, PauseHoldsTheFrameUntilPlayResumes) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.5);
    p->Pause();
    const auto frame = p->frame();
    const double time = p->time();
    // An unchanged count shows that a paused player sends no pictures at all, not even the same
    // one again.
    const auto received = surface->framesReceived();
    Run(1.0);
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), frame);
    EXPECT_DOUBLE_EQ(p->time(), time);
    EXPECT_EQ(surface->framesReceived(), received);
    EXPECT_EQ(ShownFrame(), frame);

    p->Play();
    Run(0.4);
    EXPECT_NEAR(static_cast<double>(p->frame()), static_cast<double>(frame + 10), 1);
}

TEST_F(VideoTest, AGamePausedByTimeScaleHoldsTheVideo) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.4);
    const auto frame = p->frame();
    // Only the game clock stands still. Unlike after Pause, the player still counts as playing and
    // goes on without another Play.
    world->time().timeScale = 0;
    Run(1.0);
    EXPECT_EQ(p->frame(), frame);
    EXPECT_TRUE(p->isPlaying());
    world->time().timeScale = 1;
    Run(0.4);
    EXPECT_GT(p->frame(), frame);
}

TEST_F(VideoTest, StopLetsGoAndGoesBackToTheStart) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(1.0);
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->isPrepared());
    EXPECT_EQ(p->frame(), 0);
    EXPECT_EQ(p->time(), 0);
    EXPECT_FALSE(surface->hasFrame());
    p->Play();
    // Play opens the video again and shows its first picture before any step runs.
    EXPECT_EQ(p->frame(), 0);
    EXPECT_EQ(ShownFrame(), 0);
}

TEST_F(VideoTest, ASourceThatCannotBeOpenedLogsOnceAndRaisesTheError) {
    // Written beside the probe, so it goes away with the probe's temporary folder.
    const std::string notVideo = (std::filesystem::path(probe).parent_path() / "not_a_video.mp4").string();
    std::ofstream(notVideo) << "this is text, not a video";
    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"missing file", "/nonexistent/folder/song.mp4"}, {"not a video", notVideo}, {"empty address", ""}};
    for (const auto& c : cases) {
        auto* p = MakePlayer(c.url);
        std::vector<std::string> reasons;
        p->errorReceived.Subscribe(
            [&](video::VideoPlayer*, const std::string& why) { reasons.push_back(why); });
        // A new catcher for each case, so the count of one covers this player's failure alone.
        LogCatcher log;
        p->Play();
        Run(0.2);
        ASSERT_EQ(reasons.size(), 1u) << c.what;
        ASSERT_EQ(log.errors.size(), 1u) << c.what;
        EXPECT_NE(log.errors[0].find(c.url), std::string::npos) << c.what;
        EXPECT_FALSE(p->isPlaying()) << c.what;
        EXPECT_FALSE(p->isPrepared()) << c.what;
        EXPECT_EQ(p->frameCount(), 0u) << c.what;
        world->Destroy(&p->gameObject());
    }
}

TEST_F(VideoTest, AClipIsFoundUnderTheAssetsFolder) {
    auto* p = MakePlayer("");
    p->SetClip(VideoClip{"video/intro_zumbalo.mp4"});
    EXPECT_EQ(p->source, video::VideoSource::VideoClip);
    ASSERT_TRUE(p->Prepare());
    EXPECT_EQ(p->frameCount(), 125u);
    EXPECT_EQ(surface->frameWidth(), 854);
    EXPECT_EQ(surface->frameHeight(), 480);
}

TEST_F(VideoTest, ANewSourceReplacesTheLoadedVideo) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.5);
    // Written as a field (scene data, the automation driver): the next Prepare opens it.
    p->source = video::VideoSource::VideoClip;
    p->clip = VideoClip{"video/intro_zumbalo.mp4"};
    ASSERT_TRUE(p->Prepare());
    EXPECT_EQ(p->frameCount(), 125u);
    EXPECT_EQ(p->frame(), 0);
    // Through the setter the old video is dropped at once.
    p->SetUrl(probe);
    EXPECT_FALSE(p->isPrepared());
    EXPECT_EQ(p->source, video::VideoSource::Url);
    p->Play();
    EXPECT_EQ(p->frameCount(), static_cast<std::uint64_t>(kProbeFrames));
}

TEST_F(VideoTest, TheSurfaceFitsThePictureInsideItsRectWithBarsOfItsColour) {
    surface->color = Color{1, 0, 0, 1};
    auto* p = MakePlayer(probe);
    p->SetFrame(40);
    // The 64 x 48 picture is 4:3, so both rects hold it at 640 x 480 around the centre. In the
    // first it reaches 320 to each side: x = 300 is inside, and 420 is in the bar that runs on to
    // 500. In the second it reaches 240 up and down: y = 220 is inside, and 300 is in the bar that
    // runs on to 600.
    const struct {
        Vec2 size;
        Vec2 inPicture, inBar;
    } cases[] = {
        {{1000, 480}, {300, 0}, {420, 0}},  // wider than the video: bars left and right
        {{640, 1200}, {0, 220}, {0, 300}},  // taller: bars above and below
    };
    for (const auto& c : cases) {
        surface->transform().SetSizeDelta(c.size);
        EXPECT_EQ(ShownFrame(c.inPicture), 40) << c.size.x << " x " << c.size.y;
        const auto bar = PixelAt(c.inBar);
        EXPECT_EQ(bar[0], 255);
        EXPECT_EQ(bar[1], 0);
    }
    // A new picture replaces the old one in the same texture.
    p->SetFrame(10);
    EXPECT_EQ(ShownFrame(), 10);
}

// The picture is decoded ahead on a worker; on the stepped clock every frame must still show
// exactly the picture due at its time, however the steps fall against the video's frames.
TEST_F(VideoTest, EveryFrameOfTheSteppedClockShowsThePictureDueThen) {
    // A video frame lasts 0.04 s, so these steps are half a frame, exactly one, one that drifts
    // against the boundaries, five frames, and twelve and a half.
    const double steps[] = {0.02, 0.04, 0.013, 0.2, 0.5};
    for (double step : steps) {
        SCOPED_TRACE(step);
        auto* p = MakePlayer(probe);
        p->Play();
        ASSERT_EQ(ShownFrame(), 0);
        while (p->isPlaying()) {
            world->Tick(step);
            // The tick that reaches the end stops the player; its last frame is checked after the
            // loop.
            if (!p->isPlaying()) break;
            // The small addition keeps a clock a hair under a boundary from rounding down:
            // 0.11999999 x 25 is 2.99999975, which must count as frame 3. The cap is there because
            // frame 50 does not exist.
            const auto due = std::min<std::int64_t>(
                static_cast<std::int64_t>(std::floor(p->time() * 25 + 1e-6)), kProbeFrames - 1);
            ASSERT_EQ(p->frame(), due) << "at " << p->time();
            ASSERT_EQ(ShownFrame(), due) << "at " << p->time();
        }
        EXPECT_EQ(p->frame(), kProbeFrames - 1);
        // The destroyed player gets one tick to go, so it no longer holds the shared surface when
        // the next step size starts.
        world->Destroy(&p->gameObject());
        world->Tick(0.02);
    }
}

namespace {

// Linux lists one entry in this folder for each live thread of the process.
int ThreadsOfThisProcess() {
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++count;
    return count;
}

}  // namespace

TEST_F(VideoTest, EachOpenVideoHasOneWorkerAndClosingJoinsIt) {
    // Counted after SetUp, so threads started by the platform are in the baseline. The two players
    // made next add none until they play.
    const int before = ThreadsOfThisProcess();
    auto* p = MakePlayer(probe);
    auto* m = MakeMediaPlayer(probe);
    for (int round = 0; round < 20; ++round) {
        p->Play();
        m->Play();
        Run(0.1);
        ASSERT_EQ(ThreadsOfThisProcess(), before + 2) << "round " << round;
        // Each way of letting go: stop, a seek then stop, the end of the video, hiding.
        switch (round % 4) {
            case 0:
                p->Stop();
                break;
            case 1:
                p->SetFrame(40);
                p->Stop();
                break;
            // The probe ends within this run, so Stop comes after playback has already finished.
            case 2:
                Run(2.5);
                p->Stop();
                break;
            // Hiding alone must close the video, as no Stop follows. Showing the object again lets
            // the next round play it, but must not start a worker by itself.
            case 3:
                p->gameObject().SetActive(false);
                p->gameObject().SetActive(true);
                break;
        }
        m->Stop();
        // Checked with no step in between: the workers must be joined by the time the calls
        // return, not at some later update. Over 20 rounds each way of letting go comes up five
        // times, so a thread left behind would show.
        ASSERT_EQ(ThreadsOfThisProcess(), before) << "round " << round;
    }
}
