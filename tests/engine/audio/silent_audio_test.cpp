/*
 * Checks the playback state of sources when no sound is rendered for the test. In a silent system
 * the world's clock moves each source through its clip, so tests call Advance where the loopback
 * tests call Listen, then read isPlaying, time and the playing count. The clock is the unscaled
 * one, and pitch sets how fast the clip runs against it. The last two tests start from a world
 * without an audio system and from the host's default device.
 */
#include "tests/engine/audio/audio_fixture.hpp"

namespace engine::audio::tests {
namespace {

// Frames of 10 ms, which also bounds how late a field change can take hold.
constexpr double kStep = 1.0 / 100;

// Without a mixer, sources keep their state on the world's unscaled clock.
class SilentTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        // A fatal assertion leaves only the function it is in, so a failed base SetUp has to be
        // noticed here.
        if (HasFatalFailure()) return;
        audio_ = &world_.AddSystem<AudioSystem>(AudioOutput::Silent);
        world_.CreateScene("Test");
    }
    AudioSource* NewSource(const std::string& clip = "tone.wav") {
        auto* source = world_.CreateObject("Speaker")->AddComponent<AudioSource>();
        // Switched off so that a clip starts only when a test calls Play.
        source->playOnAwake = false;
        source->clip = AudioClip{clip};
        return source;
    }

    World world_;
    AudioSystem* audio_ = nullptr;
};

TEST_F(SilentTest, ClipEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        double ends;
    };
    // The end comes at 0.5 s / pitch: 0.25 s for pitch 2, 1.0 s for pitch 0.5.
    for (const Case c : {Case{1, 0.5}, Case{2, 0.25}, Case{0.5, 1.0}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = NewSource();
        source->pitch = c.pitch;
        source->Play();
        // Looks 50 ms before the end and, after the next Advance, 50 ms past it, five frames to
        // either side.
        world_.Advance(c.ends - 0.05, kStep);
        EXPECT_TRUE(source->isPlaying());
        // time() is a position in the clip, not elapsed time: at pitch 2, 0.2 s on the clock is
        // 0.4 s of clip.
        EXPECT_NEAR(source->time(), (c.ends - 0.05) * c.pitch, 1e-6);
        world_.Advance(0.1, kStep);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0);
        world_.Destroy(&source->gameObject());
    }
    EXPECT_FALSE(audio_->mixing());
    EXPECT_EQ(audio_->mixerSourceCount(), 0u);
}

TEST_F(SilentTest, PitchChangedMidwayTakesEffectFromThen) {
    AudioSource* source = NewSource();
    source->Play();
    world_.Advance(0.2, kStep);
    source->pitch = 2;
    world_.Advance(0.1, kStep);
    // 0.2 s at pitch 1, then 0.1 s at pitch 2; the change lands at the end of its frame.
    EXPECT_NEAR(source->time(), 0.4, kStep);
    // About 0.1 s of clip is left, and 0.06 s at pitch 2 covers 0.12 s. That is enough even if one
    // frame still ran at the old pitch.
    world_.Advance(0.06, kStep);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentTest, LoopPauseAndTimeScale) {
    AudioSource* source = NewSource();
    source->loop = true;
    source->Play();
    world_.time().timeScale = 0;  // a paused game: sound runs on
    world_.Advance(1.2, kStep);
    EXPECT_TRUE(source->isPlaying());
    // 1.2 s is two full passes of 0.5 s and 0.2 s of the third.
    EXPECT_NEAR(source->time(), 0.2, 1e-6);

    source->Pause();
    world_.Advance(1.0, kStep);
    EXPECT_FALSE(source->isPlaying());
    // A whole second went by while paused, and the position has not moved.
    EXPECT_NEAR(source->time(), 0.2, 1e-6);
    source->UnPause();
    world_.Advance(0.1, kStep);
    EXPECT_NEAR(source->time(), 0.3, 1e-6);

    source->mute = true;
    world_.Advance(0.1, kStep);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);
}

TEST_F(SilentTest, OneShotsAreCountedUntilTheyEnd) {
    AudioSource* source = NewSource();
    source->PlayOneShot(AudioClip{"tone.wav"});
    source->PlayOneShot(AudioClip{"low.wav"});
    EXPECT_EQ(audio_->PlayingSourceCount(), 2);
    // 0.6 s is past the 0.5 s tone but not the 2 s one; the 1.5 s added below makes 2.1 s and ends
    // that too.
    world_.Advance(0.6, kStep);
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);
    EXPECT_TRUE(source->isPlaying());
    world_.Advance(1.5, kStep);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentTest, ABurstOfOneShotsIsCapped) {
    AudioSource* source = NewSource();
    // The world is not advanced in between, so no one-shot can end and make room: the five extra
    // must not raise the count.
    for (std::size_t i = 0; i < AudioSource::kMaximumOneShots + 5; ++i)
        source->PlayOneShot(AudioClip{"low.wav"});
    EXPECT_EQ(audio_->PlayingSourceCount(), static_cast<int>(AudioSource::kMaximumOneShots));
}

TEST_F(AudioTest, WorldWithoutAudioSystemPlaysSilently) {
    World world;
    world.CreateScene("Test");
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip{"tone.wav"};
    // Play has to work with no audio system added; the clip then runs out on the world's clock
    // like any other.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.Advance(0.6, kStep);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LE(LinesMentioning("no AudioSystem"), 1);  // once: the world then has a silent one
}

TEST_F(AudioTest, DefaultDeviceMixesOrLogsOneError) {
    // Whether this host has a sound device is not ours to choose; both outcomes must hold up.
    World world;
    world.CreateScene("Test");
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Device);
    if (!audio.mixing()) {
        // Failing to open a device costs exactly one line at warning level or above.
        EXPECT_EQ(lines_.size(), 1u);
    }
    EXPECT_FALSE(audio.isLoopback());
    // Output can be fetched from a loopback system only, so a device one returns nothing.
    EXPECT_TRUE(audio.Render(100).empty());

    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->clip = AudioClip{"tone.wav"};
    source->Play();
    // Read straight after Play, so it holds whether the clip is being mixed or merely timed.
    EXPECT_TRUE(source->isPlaying());
}

}  // namespace
}  // namespace engine::audio::tests
