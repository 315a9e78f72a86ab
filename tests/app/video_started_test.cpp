#include "app/video_commands.hpp"
#include "tests/app/app_fixture.hpp"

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
    commands->Play();
    world_.Advance(0.5, 0.04);
    EXPECT_EQ(starts, 1);
    commands->Stop();
    commands->Play();  // the view's own play button, with no entry chosen
    EXPECT_EQ(starts, 1);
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
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(starts, 0);
}

TEST_F(VideoStarted, AnEntryGoneBeforePlayIsSkipped) {
    entry->url = kIntro;
    entry->SetVideoURL();
    world_.Destroy(&entry->gameObject());
    Frame();
    commands->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(starts, 0);
}

}  // namespace
}  // namespace apptest
