/*
 * Listens to the video's sound through a loopback mixer, which hands back the mixed samples
 * instead of needing a sound device. Each test steps the world so the player can queue sound, then
 * renders a tenth of a second and judges it by its loudest sample.
 */
#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "tests/engine/video/fixture.hpp"

using namespace zbtest;

namespace {

// Takes magnitudes, so negative swings count too; no samples give 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

class VideoSoundTest : public VideoTest {
  protected:
    // The base goes first because it makes the world the mixer is added to. A skip here keeps the
    // test body from running.
    void SetUp() override {
        VideoTest::SetUp();
        mixer = &world->AddSystem<audio::AudioSystem>(audio::AudioOutput::Loopback);
        if (!mixer->mixing()) GTEST_SKIP() << "no loopback mixer on this machine";
    }
    // A tenth of a second of the mix.
    std::vector<float> Listen() { return mixer->Render(audio::AudioSystem::kLoopbackRate / 10); }
    audio::AudioSystem* mixer = nullptr;
};

}  // namespace

TEST_F(VideoSoundTest, TheSoundTrackComesOutOfTheMixerAtTheVolume) {
    // The probe's tone peaks at an eighth of full scale.
    const struct {
        float volume, lowest, highest;
    } cases[] = {{1, 0.08f, 0.2f}, {0.5f, 0.04f, 0.1f}, {0, 0, 1e-4f}};
    for (const auto& c : cases) {
        auto* p = MakePlayer(probe);
        p->volume = c.volume;
        p->Play();
        Run(0.1);
        const float peak = Peak(Listen());
        EXPECT_GE(peak, c.lowest) << "volume " << c.volume;
        EXPECT_LE(peak, c.highest) << "volume " << c.volume;
        p->Stop();
        world->Destroy(&p->gameObject());
        world->FlushEndOfFrame();
    }
}

TEST_F(VideoSoundTest, PausingOrStoppingSilencesTheSound) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.2);
    ASSERT_GT(Peak(Listen()), 0.05f);
    p->Pause();
    // No step between Pause and listening: sound already queued has to go silent at once, not at
    // the next update.
    EXPECT_LT(Peak(Listen()), 1e-4f);
    p->Play();
    Run(0.1);
    EXPECT_GT(Peak(Listen()), 0.05f);
    p->Stop();
    EXPECT_LT(Peak(Listen()), 1e-4f);
}

TEST_F(VideoSoundTest, TheSoundGoesOnAfterASeek) {
    auto* p = MakePlayer(probe);
    p->Play();
    Run(0.1);
    Listen();
    // A seek drops what was queued and queues the sound from the new place.
    p->SetFrame(25);
    // Heard before the clock moves, so SetFrame itself must have queued the new sound.
    EXPECT_GT(Peak(Listen()), 0.05f);
    Run(0.1);
    EXPECT_GT(Peak(Listen()), 0.05f);
}
