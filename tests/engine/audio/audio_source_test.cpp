/*
 * Plays AudioSource components through a loopback output and measures the rendered samples, so
 * sound is checked by how long and how loud it is instead of by ear. The LoopbackTest cases share
 * world_ and audio_: they set fields or call an operation, let Listen() render a stretch of sound,
 * then compare sounding time, RMS level, isPlaying() and the mixer's counts. A field written while
 * a source plays needs ApplyFields() or EndFrame() before its effect is measured. The AudioTest
 * cases near the end build their own worlds or call the library loader directly, because they test
 * when and how the audio libraries are opened.
 */
#include "engine/audio/openal.hpp"
#include "engine/audio/sndfile.hpp"
#include "engine/meta/registry.hpp"
#include "tests/engine/audio/audio_fixture.hpp"

namespace engine::audio::tests {
namespace {

// The 0.5 s clip should sound for 0.5 / pitch seconds: pitch 2 gives 0.25 s and pitch 0.5 gives
// 1.0 s. Listening for 1.5 s outlasts the slowest case, so each source has ended by itself when
// isPlaying() is checked again.
TEST_F(LoopbackTest, PitchSetsHowLongTheClipSounds) {
    struct Case {
        float pitch;
        double seconds;
    };
    for (const Case c : {Case{1, 0.5}, Case{2, 0.25}, Case{0.5, 1.0}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* source = NewSource();
        source->pitch = c.pitch;
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(SoundingSeconds(Listen(1.5)), c.seconds, 0.03);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(audio_->PlayingSourceCount(), 0);
        // The object is destroyed and the frame ended inside the loop, so the next pitch is
        // measured without this source in the world.
        world_.Destroy(&source->gameObject());
        EndFrame();
    }
}

TEST_F(LoopbackTest, LoopingPlaysPastTheClipsEnd) {
    AudioSource* source = NewSource();
    source->loop = true;
    source->Play();
    // 1.6 s is three whole passes of 0.5 s and 0.1 s of a fourth.
    const auto out = Listen(1.6);
    EXPECT_NEAR(SoundingSeconds(out), 1.6, 0.03);
    // The window from 1.3 s to 1.5 s lies in the third pass, so sound there can only come from
    // looping.
    EXPECT_GT(Rms(out, 0, Frames(1.3), Frames(0.2)), 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1, 0.01);  // 1.6 s into a 0.5 s loop

    // Turning the loop off lets the current pass finish and no more.
    source->loop = false;
    // The changed loop field reaches the playing sound at the end of the frame. The fourth pass is
    // 0.1 s in, which leaves 0.4 s to hear.
    EndFrame();
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.4, 0.03);
    EXPECT_FALSE(source->isPlaying());
}

// What each operation does to a source 0.2 s into its 0.5 s clip.
TEST_F(LoopbackTest, OperationsOnAPlayingSource) {
    // The lambdas capture nothing, so they convert to plain function pointers, and name goes into
    // the failure trace.
    struct Case {
        const char* name;
        void (*act)(AudioSource&);
        double soundingAfter;  // of the next second
        bool playingAfter;
    };
    // With 0.2 s already played, 0.5 s of sound afterwards means a start from the top, 0.3 s means
    // the same pass went on, and 0 means silence. Play has both outcomes: it restarts a playing or
    // stopped source but resumes a paused one.
    const Case cases[] = {
        {"Play restarts", [](AudioSource& s) { s.Play(); }, 0.5, true},
        {"Stop ends", [](AudioSource& s) { s.Stop(); }, 0.0, false},
        {"Stop then Play starts over", [](AudioSource& s) { s.Stop(), s.Play(); }, 0.5, true},
        {"Pause holds", [](AudioSource& s) { s.Pause(); }, 0.0, false},
        {"Pause then UnPause resumes", [](AudioSource& s) { s.Pause(), s.UnPause(); }, 0.3, true},
        {"Pause then Play resumes", [](AudioSource& s) { s.Pause(), s.Play(); }, 0.3, true},
        {"UnPause while playing changes nothing", [](AudioSource& s) { s.UnPause(); }, 0.3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = NewSource();
        source->Play();
        Listen(0.2);
        c.act(*source);
        // Checked before listening, because the second rendered next is long enough for even a
        // restarted clip to end.
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
        EXPECT_NEAR(SoundingSeconds(Listen(1.0)), c.soundingAfter, 0.03);
        world_.Destroy(&source->gameObject());
        EndFrame();
    }
}

TEST_F(LoopbackTest, PausedSourceKeepsItsPlaceUntilUnpaused) {
    AudioSource* source = NewSource();
    source->Play();
    Listen(0.2);
    source->Pause();
    // Exactly zero is expected here, with no tolerance: a paused source adds nothing to the
    // output.
    EXPECT_EQ(SoundingSeconds(Listen(0.5)), 0);
    EXPECT_FALSE(source->isPlaying());
    // The position is still 0.2 s although 0.5 s was rendered during the pause. The 0.3 s heard
    // after UnPause() confirms it from the sound itself.
    EXPECT_NEAR(source->time(), 0.2, 0.01);
    EXPECT_EQ(audio_->PlayingSourceCount(), 0);

    source->UnPause();
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.3, 0.03);
}

TEST_F(LoopbackTest, SeekingMovesThePlaybackAndAStoppedSourceStartsWhereSet) {
    AudioSource* source = NewSource();
    source->Play();
    // Seeking to 0.4 s in the 0.5 s clip takes effect while it plays and leaves 0.1 s to hear.
    source->SetTime(0.4);
    EXPECT_NEAR(source->time(), 0.4, 0.01);
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.1, 0.03);

    source->SetTime(0.3);  // stopped now: taken at the next Play
    // The tight tolerance is possible because no playback moves the position. It also needs double
    // precision: 0.3 rounded to a float would be off by about 1e-8 and fail.
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    source->Play();
    // Starting at 0.3 s leaves 0.2 s of the clip.
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.2, 0.03);
    // Once used, the start point is spent: the next Play is from the top.
    source->Play();
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);
}

TEST_F(LoopbackTest, MuteSilencesButKeepsPlaying) {
    // low.wav is used because the clip has to outlast all the listening here, which tone.wav with
    // its 0.5 s would not.
    AudioSource* source = NewSource("low.wav");
    source->Play();
    Listen(0.2);
    source->mute = true;
    ApplyFields();
    EXPECT_LT(Rms(Listen(0.5)), 1e-4);
    EXPECT_TRUE(source->isPlaying());
    // The 0.2 s and 0.5 s listened to make 0.7 s; the remaining 0.06 s passes in ApplyFields().
    // The position moving on shows that mute only silences the source and does not pause it.
    EXPECT_NEAR(source->time(), 0.76, 0.01);
    // A muted source still counts as playing, unlike a paused one.
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);

    source->mute = false;
    ApplyFields();
    EXPECT_GT(Rms(Listen(0.2)), 0.05);
}

TEST_F(LoopbackTest, MuteAppliesAtOnceToTheNextPlay) {
    AudioSource* source = NewSource();
    source->mute = true;
    source->Play();  // no frame end between: Play itself must honour the field
    EXPECT_LT(Rms(Listen(0.3)), 1e-4);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(LoopbackTest, VolumeAndListenerVolumeScaleAmplitude) {
    AudioSource* source = NewSource("low.wav");
    // Looping keeps the tone going through the reference measurement and all eight cases, so a
    // drop in level can only come from the volumes.
    source->loop = true;
    source->Play();
    const double full = Rms(Listen(0.2));
    // The reference is the divisor of every ratio below, so a silent one must end the test here.
    ASSERT_GT(full, 0.05);

    struct Case {
        float volume;
        float listener;
        double ratio;
    };
    // The two volumes multiply, 0.5 * 0.5 giving 0.25, and each is held to the range 0 to 1:
    // volume 2 and listener volume 3 sound like 1, and volume -1 sounds like 0.
    for (const Case c : {Case{0.5f, 1, 0.5}, Case{0.25f, 1, 0.25}, Case{1, 0.5f, 0.5}, Case{0.5f, 0.5f, 0.25},
                         Case{0, 1, 0}, Case{2, 1, 1}, Case{-1, 1, 0}, Case{1, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " listener " << c.listener);
        source->volume = c.volume;
        audio_->SetListenerVolume(c.listener);
        ApplyFields();
        EXPECT_NEAR(Rms(Listen(0.2)) / full, c.ratio, 0.02);
    }
}

TEST_F(LoopbackTest, OneShotPlaysOverTheClipWithoutCuttingIt) {
    AudioSource* source = NewSource("low.wav");
    source->loop = true;
    source->Play();
    const double alone = Rms(Listen(0.2));

    source->PlayOneShot(AudioClip{"tone.wav"});
    // A one-shot counts as a playing sound of its own beside the source's clip.
    EXPECT_EQ(audio_->PlayingSourceCount(), 2);
    const auto out = Listen(1.0);
    // Two uncorrelated tones add in power: louder than either alone.
    EXPECT_GT(Rms(out, 0, 0, Frames(0.45)), alone * 1.5);
    // From 0.55 s to 0.95 s the 0.5 s one-shot is over, so the level must be back to that of the
    // loop alone.
    EXPECT_NEAR(Rms(out, 0, Frames(0.55), Frames(0.4)), alone, 0.01);
    EXPECT_TRUE(source->isPlaying());
    // The count is read after a frame end, where the finished one-shot is let go.
    EndFrame();
    EXPECT_EQ(audio_->PlayingSourceCount(), 1);

    // Finished one-shots give their mixer source back for the next ones.
    const std::size_t sources = audio_->mixerSourceCount();
    for (int i = 0; i < 5; ++i) {
        source->PlayOneShot(AudioClip{"tone.wav"});
        // 0.6 s outlasts the 0.5 s clip, so each one-shot has ended before the frame end that
        // frees its mixer source. If they were not reused, five rounds would raise the count.
        Listen(0.6);
        EndFrame();
    }
    EXPECT_EQ(audio_->mixerSourceCount(), sources);
}

TEST_F(LoopbackTest, OneShotsOverlapEachOtherAndFollowTheSource) {
    AudioSource* source = NewSource();
    source->PlayOneShot(AudioClip{"tone.wav"});
    Listen(0.25);
    source->PlayOneShot(AudioClip{"tone.wav"}, 0.5f);
    EXPECT_EQ(audio_->PlayingSourceCount(), 2);
    // The source's own clip was never started here; one-shots alone make isPlaying() true.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);  // 0.25 s left of the first, 0.5 s of the second

    source->PlayOneShot(AudioClip{"tone.wav"});
    source->Pause();
    EXPECT_EQ(SoundingSeconds(Listen(0.3)), 0);
    source->UnPause();
    // The one-shot was paused before any of it was rendered, so its full 0.5 s is still to come.
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);

    source->PlayOneShot(AudioClip{"tone.wav"});
    source->mute = true;
    ApplyFields();
    EXPECT_LT(Rms(Listen(0.3)), 1e-4);
    // Stop() ends the one-shots too, not just the source's clip.
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio_->PlayingSourceCount(), 0);
}

TEST_F(LoopbackTest, MissingClipLogsAndPlaysNothing) {
    AudioSource* source = NewSource("sounds/missing.wav");
    source->Play();
    source->PlayOneShot(AudioClip{"sounds/missing.wav"});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Listen(0.3)), 1e-6);
    // Two attempts at the same missing file, one by Play() and one by PlayOneShot(), leave a
    // single line in the log.
    EXPECT_EQ(LinesMentioning("sounds/missing.wav"), 1);

    // The source still works with a good clip afterwards.
    source->clip = AudioClip{"tone.wav"};
    source->Play();
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);
}

TEST_F(LoopbackTest, SourceAddedAtRunTimePlays) {
    // Half a second of 60 Hz frames runs first, so the sources join a world that is already going.
    world_.Advance(0.5, 1.0 / 60);
    GameObject* hud = world_.CreateObject("HUD");
    auto* fx = hud->AddComponent<AudioSource>();
    auto* music = hud->AddComponent<AudioSource>();
    music->clip = AudioClip{"low.wav"};
    // At volume 0 the music is counted as playing but adds nothing audible, so the sounding time
    // below is that of the one-shot alone.
    music->volume = 0;
    music->loop = true;
    music->Play();
    fx->PlayOneShot(AudioClip{"tone.wav"});
    EXPECT_EQ(audio_->PlayingSourceCount(), 2);
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);

    music->volume = 1;
    ApplyFields();
    // The music becomes audible without a second Play(), which shows it kept running while silent.
    EXPECT_GT(Rms(Listen(0.3)), 0.05);
}

TEST_F(LoopbackTest, PlayOnAwakePlaysWhenTheObjectIsActivated) {
    GameObject* object = world_.CreateObject("Jingle");
    // The object is inactive while the component is added, which gives the test time to set the
    // clip before activation starts it. playOnAwake is not set anywhere here, so the test also
    // relies on its default being on.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = AudioClip{"tone.wav"};
    EXPECT_FALSE(source->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);
}

TEST_F(LoopbackTest, DeactivatingStopsAndAnInactiveSourceDoesNotPlay) {
    AudioSource* source = NewSource("low.wav");
    source->Play();
    source->PlayOneShot(AudioClip{"tone.wav"});
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Listen(0.3)), 1e-4);

    source->Play();
    source->PlayOneShot(AudioClip{"tone.wav"});
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Rms(Listen(0.3)), 1e-4);
    // Play() and PlayOneShot() on the inactive source must each leave a line, hence at least two.
    EXPECT_GE(LinesMentioning("disabled sound source"), 2);

    // The component is disabled before its object is activated again, so the last refusal comes
    // from the component's own switch and not from the object's.
    source->SetEnabled(false);
    source->gameObject().SetActive(true);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(LoopbackTest, DestroyedSourceIsSilencedAndItsMixerSourceReused) {
    AudioSource* source = NewSource("low.wav");
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip{"tone.wav"});
    const std::size_t sources = audio_->mixerSourceCount();
    // Only the component is destroyed, not its object, and the frame end completes it. As the clip
    // loops, the silence afterwards cannot come from the clip running out.
    world_.Destroy(source);
    EndFrame();
    EXPECT_LT(Rms(Listen(0.3)), 1e-4);
    EXPECT_EQ(audio_->PlayingSourceCount(), 0);

    AudioSource* next = NewSource("low.wav");
    next->Play();
    next->PlayOneShot(AudioClip{"tone.wav"});
    // The clip and the one-shot of the new source fit into the mixer sources given back, so the
    // total does not grow.
    EXPECT_EQ(audio_->mixerSourceCount(), sources);
    EXPECT_GT(Rms(Listen(0.3)), 0.05);
}

TEST_F(LoopbackTest, TimeScaleDoesNotTouchSound) {
    AudioSource* source = NewSource("low.wav");
    source->Play();
    // With a time scale of 0 game time stands still during the following half second, yet the
    // source must still be playing and audible.
    world_.time().timeScale = 0;
    world_.Advance(0.5, 1.0 / 60);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Rms(Listen(0.2)), 0.05);
}

TEST_F(LoopbackTest, SourcesOfDifferentWorldsDoNotMeet) {
    // Each world mixes on its own device; using one must not send the other's calls astray.
    World other;
    auto& otherAudio = other.AddSystem<AudioSystem>(AudioOutput::Loopback);
    ASSERT_TRUE(otherAudio.isLoopback());
    other.CreateScene("Other");
    auto* far = other.CreateObject("Far")->AddComponent<AudioSource>();
    far->clip = AudioClip{"low.wav"};
    far->playOnAwake = false;

    AudioSource* near = NewSource();
    // The two Play() calls follow each other directly with no rendering between, so a call sent to
    // the wrong device would show in the sounding times below.
    near->Play();
    far->Play();
    EXPECT_NEAR(SoundingSeconds(Listen(1.0)), 0.5, 0.03);
    // kLoopbackRate frames are one second. far still sounds for all of it, although world_ has
    // already rendered a second of its own.
    EXPECT_NEAR(SoundingSeconds(otherAudio.Render(AudioSystem::kLoopbackRate)), 1.0, 0.03);
    EXPECT_EQ(audio_->PlayingSourceCount(), 0);
    EXPECT_EQ(otherAudio.PlayingSourceCount(), 1);
}

TEST_F(LoopbackTest, OperationsAndFieldsByName) {
    RegisterAudioTypes();
    AudioSource* source = NewSource();
    ASSERT_NE(source->type(), nullptr);
    EXPECT_EQ(source->type()->name, "AudioSource");
    for (const char* field : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "isPlaying", "time"})
        EXPECT_NE(source->type()->FindField(field), nullptr) << field;

    // Values travel as JSON text, so a string field needs its quotes inside the C++ string.
    EXPECT_TRUE(meta::SetFieldJson(*source, "clip", "\"low.wav\""));
    EXPECT_TRUE(meta::Invoke(*source, "Play"));
    EXPECT_EQ(meta::GetFieldJson(*source, "isPlaying"), "true");
    Listen(0.25);
    const std::optional<std::string> time = meta::GetFieldJson(*source, "time");
    // The position comes back as optional text; the assertion guards the dereference below.
    ASSERT_TRUE(time);
    EXPECT_NEAR(std::stod(*time), 0.25, 0.01);

    EXPECT_TRUE(meta::Invoke(*source, "Pause"));
    EXPECT_TRUE(meta::Invoke(*source, "UnPause"));
    EXPECT_TRUE(meta::SetFieldJson(*source, "mute", "true"));
    ApplyFields();
    EXPECT_LT(Rms(Listen(0.2)), 1e-4);
    EXPECT_TRUE(meta::Invoke(*source, "Stop"));
    EXPECT_EQ(meta::GetFieldJson(*source, "isPlaying"), "false");
}

}  // namespace
}  // namespace engine::audio::tests

namespace engine::audio::tests {
namespace {

// A screen that plays nothing never opens the mixer; the first sound opens it and is heard whole,
// and the listener volume set before then holds.
TEST_F(LoopbackTest, TheMixerOpensWithTheFirstSound) {
    audio_->SetListenerVolume(0.5f);
    AudioSource* source = NewSource();
    world_.Advance(0.5, 1.0 / 60);
    EXPECT_FALSE(audio_->mixerOpen());
    // mixing() is already true although the mixer is not open, and Listen() returns plain silence
    // without opening it.
    EXPECT_TRUE(audio_->mixing());
    const auto quiet = Listen(0.1);
    EXPECT_EQ(Rms(quiet), 0);
    EXPECT_FALSE(audio_->mixerOpen());

    source->Play();
    EXPECT_TRUE(audio_->mixerOpen());
    const auto out = Listen(0.6);
    EXPECT_NEAR(SoundingSeconds(out), 0.5, 0.03);
    // A second world plays the same clip at the listener volume it starts with and serves as the
    // reference. Over the same window, 0.1 s to 0.4 s, the first world must have half its level,
    // from the 0.5 set before its mixer existed.
    World other;
    other.CreateScene("Test");
    auto& loud = other.AddSystem<AudioSystem>(AudioOutput::Loopback);
    auto* speaker = other.CreateObject("Speaker")->AddComponent<AudioSource>();
    speaker->playOnAwake = false;
    speaker->clip = AudioClip{"tone.wav"};
    speaker->Play();
    const auto reference = loud.Render(static_cast<int>(0.6 * AudioSystem::kLoopbackRate));
    EXPECT_NEAR(Rms(out, 0, Frames(0.1), Frames(0.3)), Rms(reference, 0, Frames(0.1), Frames(0.3)) * 0.5, 0.02);
}

TEST_F(AudioTest, OpenAlIsOpenedByTheFirstSoundAndNotBefore) {
    // Whether the library is open is a state of the whole process, so this can only be tested when
    // no earlier test has played a sound.
    if (al::Opened()) GTEST_SKIP() << "OpenAL was opened by an earlier test of this process";
    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Loopback);
    world.CreateScene("Test");
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip{"tone.wav"};
    // What a frame of the app asks before anything plays: the library is not opened for it.
    world.Tick(1.0 / 60);
    EXPECT_TRUE(audio.isLoopback());
    EXPECT_TRUE(audio.mixing());
    const std::vector<float> silence = audio.Render(480);
    // 480 frames give 960 values, two samples for each frame.
    EXPECT_EQ(silence.size(), 960u);
    EXPECT_EQ(Rms(silence), 0);
    EXPECT_FALSE(al::Opened());

    source->Play();
    world.Tick(1.0 / 60);
    EXPECT_TRUE(al::Opened());
    EXPECT_TRUE(audio.mixerOpen());
    EXPECT_GT(Rms(audio.Render(AudioSystem::kLoopbackRate / 5)), 0.05);
}

TEST_F(AudioTest, LibsndfileIsOpenedByTheFirstClipAndNotBefore) {
    if (sndfile::Opened()) GTEST_SKIP() << "libsndfile was opened by an earlier test of this process";
    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Loopback);
    world.CreateScene("Test");
    auto* source = world.CreateObject("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip{"tone.wav"};
    // Assigning the clip and running a frame must not load the file; Play() below is what needs
    // libsndfile.
    world.Tick(1.0 / 60);
    audio.Render(480);
    EXPECT_FALSE(sndfile::Opened());

    source->Play();
    world.Tick(1.0 / 60);
    EXPECT_TRUE(sndfile::Opened());
    EXPECT_GT(Rms(audio.Render(AudioSystem::kLoopbackRate / 5)), 0.05);
}

TEST_F(AudioTest, AMissingLibsndfileIsOneErrorLine) {
    const sndfile::Functions none = sndfile::Open("libzb-no-such-sndfile.so.1");
    EXPECT_FALSE(none.usable());
    EXPECT_EQ(none.open_fd, nullptr);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("libsndfile could not be opened"), std::string::npos) << lines_[0];

    // A library without the functions is refused the same way, not half used.
    lines_.clear();
    // The OpenAL library serves as one that loads but lacks the sf_ functions, so the error must
    // name the missing function and not a failed opening.
    const sndfile::Functions wrong = sndfile::Open(al::LibraryName());
    EXPECT_FALSE(wrong.usable());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("has no sf_open_fd"), std::string::npos) << lines_[0];
}

}  // namespace
}  // namespace engine::audio::tests
