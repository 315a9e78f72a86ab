// The app-wide music and effects volumes over each source's own settings.
#include "tests/engine/audio/audio_fixture.hpp"

namespace engine::audio::tests {
namespace {

// How a clip is played decides its kind: a looping one is music, a one-shot or a clip played once
// is an effect.
TEST_F(LoopbackTest, MusicOffSilencesLoopingClipsAndLeavesEffects) {
    AudioSource* music = NewSource("low.wav");
    music->loop = true;
    music->Play();
    const double musicAlone = Rms(Listen(0.2));
    ASSERT_GT(musicAlone, 0.05);

    audio_->SetKindVolume(SoundKind::Music, 0);
    ApplyFields();
    EXPECT_LT(Rms(Listen(0.2)), 1e-4);
    EXPECT_TRUE(music->isPlaying()) << "switched off, not stopped";
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);
    // The playing count includes sources at zero gain, the audible count leaves them out.
    EXPECT_EQ(audio_->AudibleSourceCount(), 0);

    // A one-shot from the same source is an effect: heard over the silenced music.
    music->PlayOneShot(AudioClip{"tone.wav"});
    EXPECT_GT(Rms(Listen(0.3)), 0.05);
    // 0.3 + 0.3 s outlasts the 0.5 s one-shot, so only the loop is left for the final comparison.
    Listen(0.3);  // past the one-shot's end
    EndFrame();

    audio_->SetKindVolume(SoundKind::Music, 1);
    ApplyFields();
    EXPECT_NEAR(Rms(Listen(0.2)), musicAlone, 0.01);
}

TEST_F(LoopbackTest, EffectsOffSilencesOneShotsAndClipsPlayedOnce) {
    audio_->SetKindVolume(SoundKind::Effects, 0);
    AudioSource* once = NewSource("tone.wav");
    once->Play();  // the volume of its kind holds from the first sample
    AudioSource* music = NewSource("low.wav");
    music->loop = true;
    music->Play();
    music->PlayOneShot(AudioClip{"tone.wav"});
    EXPECT_EQ(audio_->PlayingSourceCount(), 3);
    // Three voices run, but the single clip and the one-shot are effects at volume 0, which leaves
    // the loop.
    EXPECT_EQ(audio_->AudibleSourceCount(), 1);
    // Taken within the first 0.4 s, while both 0.5 s effects are still running.
    const double whileEffectsPlay = Rms(Listen(0.4));
    Listen(0.2);  // both effects are over
    EndFrame();
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);
    EXPECT_NEAR(whileEffectsPlay, Rms(Listen(0.2)), 0.005) << "only the music was heard";

    audio_->SetKindVolume(SoundKind::Music, 0);
    ApplyFields();
    EXPECT_LT(Rms(Listen(0.2)), 1e-4);
    EXPECT_EQ(audio_->AudibleSourceCount(), 0);
}

// The kind volume multiplies with the source's own volume, and a mute overrides both.
TEST_F(LoopbackTest, TheSourcesOwnMuteStillWorksInsideTheKindVolume) {
    AudioSource* music = NewSource("low.wav");
    music->loop = true;
    music->Play();
    const double full = Rms(Listen(0.2));

    struct Case {
        float kind;
        bool mute;
        float volume;
        double ratio;
    };
    // Kind 0.5 with volume 0.5 gives 0.25. The kind volume is limited to 0..1, so 3 acts as 1 and
    // -1 as 0.
    for (const Case c : {Case{0.5f, false, 1, 0.5}, Case{0.5f, false, 0.5f, 0.25}, Case{1, true, 1, 0},
                         Case{0, false, 1, 0}, Case{3, false, 1, 1}, Case{-1, false, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mute " << c.mute << " volume " << c.volume);
        audio_->SetKindVolume(SoundKind::Music, c.kind);
        music->mute = c.mute;
        music->volume = c.volume;
        ApplyFields();
        EXPECT_NEAR(Rms(Listen(0.2)) / full, c.ratio, 0.02);
        // Whatever brings the gain to zero, be it mute or kind volume, also takes the source out
        // of the audible count.
        EXPECT_EQ(audio_->AudibleSourceCount(), c.ratio > 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace engine::audio::tests
