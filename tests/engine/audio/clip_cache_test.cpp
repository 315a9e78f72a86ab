/*
 * Turns generated and deliberately bad files into clips through AudioSystem::Clip and checks what
 * it returns, caches and logs. WriteTone puts a file with known properties into the assets folder,
 * and the clip is compared with the same Tone. With a loopback system the clip is also played,
 * which tests its samples and not just its header; with a silent system only the description is
 * checked. Lookups that fail are repeated, and one name is looked up in two folders, to show what
 * the cache keeps.
 */
#include <fstream>

#include "tests/engine/audio/audio_fixture.hpp"

namespace engine::audio::tests {
namespace {

// The tone is both the recipe for the file and the source of the expected values.
struct FormatCase {
    const char* name;
    Tone tone;
};

// Between them the cases mix mono and stereo, three sample rates, and integer, float and Vorbis
// data.
const FormatCase kFormats[] = {
    {"mono.wav", {.seconds = 0.5, .rate = 48000, .channels = 1}},
    {"stereo.wav", {.seconds = 0.25, .rate = 44100, .channels = 2}},
    {"float.wav", {.seconds = 0.5, .rate = 48000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_FLOAT}},
    {"mono.ogg", {.seconds = 0.5, .rate = 48000, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS}},
    {"stereo.ogg",
     {.seconds = 1.0, .rate = 22050, .channels = 2, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS}},
};

TEST_F(LoopbackTest, ClipsDecodeWithTheirLengthAndPlayForIt) {
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.name);
        WriteTone(Path(c.name), c.tone);
        auto clip = audio_->Clip(AudioClip{c.name});
        ASSERT_TRUE(clip && clip->loaded);
        EXPECT_EQ(clip->channels, c.tone.channels);
        EXPECT_EQ(clip->sampleRate, c.tone.rate);
        // Samples are counted per channel: stereo.wav has 0.25 * 44100 = 11025, not twice that.
        EXPECT_EQ(clip->samples, std::lround(c.tone.seconds * c.tone.rate));
        EXPECT_NEAR(clip->length, c.tone.seconds, 1e-6);
        EXPECT_NE(clip->buffer, 0u);

        // Decoding to silence (float data read as integers unscaled) would still have a length.
        AudioSource* source = NewSource(c.name);
        source->Play();
        // Half a second more than the clip is rendered, so one that ran too long would be noticed.
        EXPECT_NEAR(SoundingSeconds(Listen(c.tone.seconds + 0.5)), c.tone.seconds, 0.03);
        world_.Destroy(&source->gameObject());
        EndFrame();
    }
    // No format may cause even a warning, neither on decoding nor on playing.
    EXPECT_TRUE(lines_.empty());
}

TEST_F(LoopbackTest, StereoClipKeepsItsChannelsAndMonoFillsBoth) {
    WriteTone(Path("left.wav"), {.channels = 2, .rightSilent = true});
    AudioSource* stereo = NewSource("left.wav");
    stereo->Play();
    auto out = Listen(0.4);
    EXPECT_GT(Rms(out, 0), 0.1);
    EXPECT_LT(Rms(out, 1), 1e-3);

    // Stopped first, so that its left channel does not add to the mono clip measured next.
    stereo->Stop();
    NewSource("tone.wav")->Play();
    out = Listen(0.4);
    EXPECT_GT(Rms(out, 0), 0.1);
    EXPECT_NEAR(Rms(out, 1), Rms(out, 0), 1e-3);
}

TEST_F(AudioTest, UnreadableClipsAreOneErrorAndSilence) {
    { std::ofstream(Path("garbage.wav"), std::ios::binary) << "RIFF....WAVEfmt this is not a sound"; }
    { std::ofstream(Path("empty.ogg"), std::ios::binary); }
    // These two are written as regular sound files and must still be refused: one has three
    // channels, the other no frames at all.
    WriteTone(Path("surround.wav"), {.channels = 3});
    WriteTone(Path("silent.wav"), {.seconds = 0});

    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Silent);
    for (const char* name : {"missing.wav", "garbage.wav", "empty.ogg", "surround.wav", "silent.wav"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the total below counts this file's lines alone.
        lines_.clear();
        auto clip = audio.Clip(AudioClip{name});
        // A failed clip is still an object, with loaded false and length 0; null is kept for an
        // empty reference.
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->loaded);
        EXPECT_EQ(clip->length, 0);
        // The cache remembers the failure, so a clip played every frame does not flood the log.
        audio.Clip(AudioClip{name});
        // Two lookups, one line: the second is answered without another report.
        EXPECT_EQ(LinesMentioning(name), 1);
        EXPECT_EQ(lines_.size(), 1u);
    }
}

TEST_F(AudioTest, EmptyReferenceIsNoClipAndNoError) {
    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Silent);
    // Null without a log line, since a source with no clip set is an ordinary state.
    EXPECT_EQ(audio.Clip(AudioClip{}), nullptr);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(AudioTest, HeaderOnlyClipsStillKnowTheirLength) {
    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Silent);
    WriteTone(Path("long.ogg"),
              {.seconds = 1.5, .rate = 44100, .channels = 2, .format = SF_FORMAT_OGG | SF_FORMAT_VORBIS});
    auto clip = audio.Clip(AudioClip{"long.ogg"});
    ASSERT_TRUE(clip && clip->loaded);
    // 1.5 s * 44100 = 66150 samples per channel.
    EXPECT_EQ(clip->samples, 66150);
    EXPECT_NEAR(clip->length, 1.5, 1e-6);
    // A silent system has no mixer to hold the samples, so the clip counts as loaded with no
    // buffer.
    EXPECT_EQ(clip->buffer, 0u);
}

TEST_F(AudioTest, SameNameInAnotherAssetsFolderIsAnotherClip) {
    World world;
    auto& audio = world.AddSystem<AudioSystem>(AudioOutput::Silent);
    EXPECT_NEAR(audio.Clip(AudioClip{"tone.wav"})->length, 0.5, 1e-6);

    // Placed inside the fixture's folder, so TearDown removes it along with the rest and also puts
    // the earlier assets folder back.
    const std::string other = Path("other");
    std::filesystem::create_directory(other);
    WriteTone(paths::Join(other, "tone.wav"), {.seconds = 0.75});
    paths::SetAssetsFolder(other);
    // A cache keyed by name alone would answer 0.5 here from the first lookup.
    EXPECT_NEAR(audio.Clip(AudioClip{"tone.wav"})->length, 0.75, 1e-6);
}

}  // namespace
}  // namespace engine::audio::tests
