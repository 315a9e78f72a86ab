#include "engine/video/decoder.hpp"
#include "tests/engine/video/fixture.hpp"

using namespace zbtest;
using engine::video::VideoDecoder;

namespace {

std::unique_ptr<VideoDecoder> OpenProbe(VideoDecoder::Audio audio = VideoDecoder::Audio::Skip) {
    std::string error;
    auto d = VideoDecoder::Open(ProbeVideo(), audio, error);
    EXPECT_TRUE(d) << error;
    return d;
}

// The probe's frames are greys four video levels apart: the centre's luma tells the frame.
int GreyIndex(const VideoDecoder& d) {
    const engine::video::Picture& p = d.picture();
    const std::uint8_t centre = p.planes[0][static_cast<std::ptrdiff_t>(p.height / 2) * p.pitches[0] + p.width / 2];
    return static_cast<int>(std::lround((centre - 16) / 4.0));
}

}  // namespace

TEST(VideoDecoder, FramesPassedOverAreDecodedButNeverConverted) {
    auto d = OpenProbe();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->DecodeTo(30));
    EXPECT_EQ(d->currentFrame(), 30);
    EXPECT_EQ(GreyIndex(*d), 30);
    EXPECT_EQ(d->framesConverted(), 1u);
    // Nothing is decoded ahead of what was asked beyond the one frame that showed it was due.
    EXPECT_LE(d->framesDecoded(), 32u);
    // Asking again for the frame on show does no work.
    EXPECT_FALSE(d->DecodeTo(30));
    EXPECT_EQ(d->framesConverted(), 1u);
}

TEST(VideoDecoder, RunsOutAtTheLastFrame) {
    auto d = OpenProbe();
    ASSERT_TRUE(d);
    d->DecodeTo(1000);
    EXPECT_EQ(d->currentFrame(), kProbeFrames - 1);
    EXPECT_TRUE(d->pictureEnded());
}

TEST(VideoDecoder, SoundComesOutAsStereoAtTheMixRateAndRestartsAtASeek) {
    auto d = OpenProbe(VideoDecoder::Audio::Decode);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->info().hasAudio);
    std::vector<std::int16_t> samples;
    const std::size_t frames = d->ReadAudio(0.5, samples);
    EXPECT_EQ(samples.size(), frames * VideoDecoder::kAudioChannels);
    EXPECT_GE(d->audioTime(), 0.5);
    EXPECT_LT(d->audioTime(), 0.6);
    d->SeekAudio(1.5);
    EXPECT_DOUBLE_EQ(d->audioTime(), 1.5);
    samples.clear();
    d->ReadAudio(10, samples);
    // What is left after the seek is the last half second, give or take the encoder's padding.
    EXPECT_NEAR(static_cast<double>(samples.size()) / VideoDecoder::kAudioChannels / VideoDecoder::kAudioRate,
                0.5, 0.05);
    EXPECT_TRUE(d->audioEnded());
}

// A picture kept while decoding goes on (as the feed's queue and the surface keep theirs) still
// shows its own frame: the decoder writes later frames elsewhere.
TEST(VideoDecoder, AKeptPictureOutlivesLaterDecoding) {
    auto d = OpenProbe();
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->DecodeTo(10));
    const engine::video::Picture kept = d->picture();
    const auto grey = [](const engine::video::Picture& p) {
        return static_cast<int>(
            std::lround((p.planes[0][static_cast<std::ptrdiff_t>(p.height / 2) * p.pitches[0] + p.width / 2] - 16) / 4.0));
    };
    for (std::int64_t f = 11; f < 40; ++f) ASSERT_TRUE(d->DecodeTo(f));
    EXPECT_EQ(GreyIndex(*d), 39);
    EXPECT_EQ(grey(kept), 10);
    EXPECT_EQ(kept.width, d->info().width);
    EXPECT_GE(kept.pitches[0], kept.width);
}
