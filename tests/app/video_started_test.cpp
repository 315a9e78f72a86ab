/*
 * Checks when a playlist entry reports that its video has started. Choosing an entry with
 * SetVideoURL arms one report, and the next Play spends it if the chosen player really starts; a
 * failure spends it without a report. Play with no entry newly chosen therefore reports nothing.
 * Local files settle within the Play call or the next frame. Videos at an address open in real
 * time, so that test runs frames against the clock with local servers on the other end.
 */
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/video_commands.hpp"
#include "tests/app/app_fixture.hpp"
#include "tests/support/local_server.hpp"

namespace apptest {
namespace {

using engine::video::MediaPlayer;
using engine::video::VideoPlayer;

const std::string kIntro = std::string(ZB_TEST_ASSETS) + "/video/intro_zumbalo.mp4";

// A playlist entry, the scene's commands and both players, as the main scene wires them.
class VideoStarted : public AppTest {
protected:
    VideoStarted() {
        commands = Make("VideoCommands")->AddComponent<VideoPlayerCommands>();
        player = Make("VideoPlayer")->AddComponent<VideoPlayer>();
        media = Make("MediaPlayer")->AddComponent<MediaPlayer>();
        commands->videoPlayer = player;
        commands->universalMediaPlayer = media;
        entry = Make("Video (0)")->AddComponent<SetVideo>();
        entry->videoPlayer = player;
        entry->universalMediaPlayer = media;
        // The listener uses the fixture's own counter, which tests reset to 0 between rows.
        entry->onVideoStarted.AddListener([this] { ++starts; });
    }
    // What the entry's button does: select, then play.
    void Tap() {
        entry->SetVideoURL();
        commands->Play();
    }
    VideoPlayerCommands* commands = nullptr;
    VideoPlayer* player = nullptr;
    MediaPlayer* media = nullptr;
    SetVideo* entry = nullptr;
    int starts = 0;
};

TEST_F(VideoStarted, RaisedOnlyWhenTheChosenPlayerReallyStarts) {
    struct Case {
        const char* name;
        bool universal;
        std::string url;
        int starts;
    };
    const Case cases[] = {
        {"engine player, a video", false, kIntro, 1},
        {"engine player, no such file", false, "/no/such/song.mp4", 0},
        {"package player, a video", true, kIntro, 1},
        {"package player, no such file", true, "/no/such/song.mp4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the video of the row before, since playing on would not count as a new start.
        commands->Stop();
        starts = 0;
        commands->useUniversal = c.universal;
        entry->url = c.url;
        Tap();
        Frame();
        EXPECT_EQ(starts, c.starts);
    }
}

TEST_F(VideoStarted, PlayingOnOrAgainIsNoNewStartButChoosingAgainIs) {
    entry->url = kIntro;
    Tap();
    world_.Advance(0.5, 0.04);
    commands->Play();  // a second tap on play
    commands->Pause();
    // Resuming after a pause is no new start either, so the count stays at 1 through all three
    // calls.
    commands->Play();
    world_.Advance(0.5, 0.04);
    EXPECT_EQ(starts, 1);
    commands->Stop();
    commands->Play();  // the view's own play button, with no entry chosen
    EXPECT_EQ(starts, 1);
    // Choosing the entry again arms a new report, even for the same address: 1 becomes 2.
    Tap();
    EXPECT_EQ(starts, 2);
}

TEST_F(VideoStarted, AFailedStartIsNotReportedByALaterPlay) {
    entry->url = "/no/such/song.mp4";
    Tap();
    EXPECT_EQ(starts, 0);
    // The player is pointed elsewhere behind the entry's back and played: not this entry's start.
    player->SetUrl(kIntro);
    commands->Play();
    // Shows that the player did start, so the zero below is not just a second failure.
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(starts, 0);
}

TEST_F(VideoStarted, AnEntryGoneBeforePlayIsSkipped) {
    entry->url = kIntro;
    entry->SetVideoURL();
    world_.Destroy(&entry->gameObject());
    // The frame completes the destruction before Play. The player already holds the address, so it
    // plays, and the commands have to pass over the entry that has gone.
    Frame();
    commands->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(starts, 0);
}

// Runs frames until `done` holds or `realLimit` real seconds pass: an address opens in real time.
template <typename Done>
void FramesUntil(engine::World& world, Done done, double realLimit) {
    // A steady clock is used so that a change of the system time cannot shorten or stretch the
    // limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimit);
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Game time is not tied to real time here: each pass adds 1/60 s, whatever it took. The
        // short sleep leaves the processor to the work that opens the video.
        world.Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(VideoStarted, AVideoAtAnAddressIsReportedOnceItHasOpenedAndPlays) {
    const std::string stream = testsupport::MatroskaCopy(kIntro);
    // An empty name means the copy could not be made; going on would serve nothing and look like a
    // player fault.
    ASSERT_FALSE(stream.empty());
    std::ifstream in(stream, std::ios::binary);
    testsupport::LocalServer serving(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        testsupport::LocalServer::After::Close);
    // This server is given no content, for the rows in which no answer comes.
    testsupport::LocalServer silent;
    auto* failed = Make("Events")->AddComponent<VideoOpenFailed>();
    int failures = 0;
    failed->onFailed.AddListener([&] { ++failures; });
    // Well under the 2 s limit below, so a player that gets no answer fails while the test is
    // still waiting.
    player->networkTimeout = media->networkTimeout = 0.5;
    Frame();
    enum class Meanwhile { Nothing, PlayAgain, Stop };
    const struct {
        const char* what;
        bool universal;
        const testsupport::LocalServer& server;
        Meanwhile meanwhile;
        int starts, failures;
    } cases[] = {
        {"engine player", false, serving, Meanwhile::Nothing, 1, 0},
        {"package player", true, serving, Meanwhile::Nothing, 1, 0},
        {"a second tap on play while it opens", false, serving, Meanwhile::PlayAgain, 1, 0},
        {"stopped while it opens", false, serving, Meanwhile::Stop, 0, 0},
        {"no answer, engine player", false, silent, Meanwhile::Nothing, 0, 1},
        {"no answer, package player", true, silent, Meanwhile::Nothing, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stop and one frame come before the counters are reset, so anything the last row still
        // had to report is not counted for this one.
        commands->Stop();
        Frame();
        starts = failures = 0;
        commands->useUniversal = c.universal;
        entry->url = c.server.Address("tcp");
        Tap();
        // No frame has run since the tap, so a start reported here would have come before the
        // video had opened.
        EXPECT_EQ(starts, 0) << "not yet: it is still opening";
        if (c.meanwhile == Meanwhile::PlayAgain) commands->Play();
        if (c.meanwhile == Meanwhile::Stop) commands->Stop();
        // Ends at the first start or failure. The stopped row expects neither, so it waits the
        // full 2 s, which shows that no late report comes.
        FramesUntil(world_, [&] { return starts + failures > 0; }, 2);
        // One more frame gives a doubled report the chance to appear, for example after the second
        // tap on play.
        Frame();
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(failures, c.failures);
    }
    // The servers are locals and go before the fixture's world, so the players are stopped while
    // their servers still exist.
    commands->Stop();
}

}  // namespace
}  // namespace apptest
