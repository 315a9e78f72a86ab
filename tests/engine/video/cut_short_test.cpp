// Files that hold less than their container promises: a song copied or downloaded only in part
// (its index still lists every frame), and one whose last part is damaged. Both play to the last
// frame that decodes and end there, as a whole video ends.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/video/decoder.hpp"
#include "tests/engine/video/fixture.hpp"

using namespace zbtest;
using engine::video::VideoDecoder;

namespace {

namespace fs = std::filesystem;

// A song shipped with the app; its index sits before the pictures, so a cut copy still opens.
std::string ShippedSong() {
    std::vector<fs::path> songs;
    for (const auto& e : fs::directory_iterator(fs::path(ZB_TEST_ASSETS) / "streaming/videos"))
        if (e.path().extension() == ".mp4") songs.push_back(e.path());
    std::sort(songs.begin(), songs.end());
    return songs.empty() ? std::string() : songs.front().string();
}

enum class Damage { CutShort, ZeroedTail };

// The song with its last 55% gone (cut off, or overwritten with zeros in place).
std::string DamagedCopy(const std::string& song, Damage damage) {
    std::ifstream in(song, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::size_t kept = bytes.size() * 45 / 100;
    if (damage == Damage::CutShort)
        bytes.resize(kept);
    else
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(), '\0');
    const char* kind = damage == Damage::CutShort ? "-cut" : "-zeroed";
    const fs::path out = fs::temp_directory_path() / ("zb-damaged-" + std::to_string(getpid()) + kind + ".mp4");
    std::ofstream(out, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.string();
}

// What the file really holds: every frame decoded from the start to the end of the data.
struct Holds {
    std::int64_t frames = -1;
    double seconds = 0;
};
Holds FramesThatDecode(const std::string& file) {
    std::string error;
    auto d = VideoDecoder::Open(file, VideoDecoder::Audio::Skip, error);
    if (!d) return {};
    d->DecodeTo(1'000'000);
    return {d->currentFrame() + 1, static_cast<double>(d->currentFrame() + 1) / d->info().frameRate};
}

struct Damaged {
    const char* what;
    Damage damage;
};
const Damaged kDamages[] = {{"cut short", Damage::CutShort}, {"zeroed tail", Damage::ZeroedTail}};

}  // namespace

TEST_F(VideoTest, AFileCutShortIsAsLongAsTheFramesItHolds) {
    const std::string song = ShippedSong();
    ASSERT_FALSE(song.empty());
    const std::string cut = DamagedCopy(song, Damage::CutShort);
    auto* whole = MakePlayer(song);
    auto* p = MakePlayer(cut);
    ASSERT_TRUE(whole->Prepare());
    ASSERT_TRUE(p->Prepare());
    const std::int64_t holds = FramesThatDecode(cut).frames;
    ASSERT_GT(holds, 10);
    ASSERT_LT(holds, static_cast<std::int64_t>(whole->frameCount()) * 6 / 10);
    // Known when it opens, so the seek bar has the right scale from the start.
    EXPECT_EQ(p->frameCount(), static_cast<std::uint64_t>(holds));
    EXPECT_NEAR(p->length(), static_cast<double>(holds) / p->frameRate(), 1e-9);
    // A jump past what the file holds lands on its last frame.
    p->SetFrame(static_cast<std::int64_t>(whole->frameCount()) - 5);
    EXPECT_EQ(p->frame(), holds - 1);
    fs::remove(cut);
}

TEST_F(VideoTest, ADamagedVideoEndsAtItsLastFrameThatDecodes) {
    const std::string song = ShippedSong();
    ASSERT_FALSE(song.empty());
    for (const Damaged& c : kDamages) {
        SCOPED_TRACE(c.what);
        const std::string file = DamagedCopy(song, c.damage);
        const Holds holds = FramesThatDecode(file);
        ASSERT_GT(holds.frames, 10);
        auto* p = MakePlayer(file);
        int ends = 0;
        double endedAt = -1;
        p->loopPointReached.Subscribe([&](video::VideoPlayer*) {
            ++ends;
            endedAt = world->time().time;
        });
        const double start = world->time().time;
        p->Play();
        ASSERT_TRUE(p->isPlaying());
        Run(holds.seconds + 2, 0.1);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(p->isPlaying());
        EXPECT_NEAR(endedAt - start, holds.seconds, 0.11);
        EXPECT_EQ(p->frame(), holds.frames - 1);
        // Ended as a whole video ends: the clock at the length, and Play starts it over.
        EXPECT_NEAR(p->length(), holds.seconds, 1e-9);
        EXPECT_DOUBLE_EQ(p->time(), p->length());
        p->Play();
        EXPECT_EQ(p->frame(), 0);
        world->Destroy(&p->gameObject());
        Run(0.1);
        fs::remove(file);
    }
}

TEST_F(VideoTest, MediaPlayerEndsADamagedVideoAtItsLastFrameThatDecodes) {
    const std::string song = ShippedSong();
    ASSERT_FALSE(song.empty());
    for (const Damaged& c : kDamages) {
        SCOPED_TRACE(c.what);
        const std::string file = DamagedCopy(song, c.damage);
        const Holds holds = FramesThatDecode(file);
        ASSERT_GT(holds.frames, 10);
        auto* m = MakeMediaPlayer(file);
        int ends = 0;
        m->onEnd.Subscribe([&](video::MediaPlayer*) { ++ends; });
        m->Play();
        Run(holds.seconds + 2, 0.1);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(m->isPlaying());
        EXPECT_FLOAT_EQ(m->position(), 1.0f);
        world->Destroy(&m->gameObject());
        Run(0.1);
        fs::remove(file);
    }
}

TEST_F(VideoTest, AJumpIntoAPartThatDoesNotDecodeEndsTheVideo) {
    const std::string song = ShippedSong();
    ASSERT_FALSE(song.empty());
    const std::string file = DamagedCopy(song, Damage::ZeroedTail);
    auto* p = MakePlayer(file);
    int ends = 0;
    p->loopPointReached.Subscribe([&](video::VideoPlayer*) { ++ends; });
    p->Play();
    Run(0.5);
    // Near the end of what the container lists, deep in the zeros.
    p->SetFrame(static_cast<std::int64_t>(p->frameCount()) - 20);
    Run(0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->isPlaying());
    fs::remove(file);
}
