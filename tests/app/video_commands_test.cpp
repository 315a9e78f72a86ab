/*
 * Wires a playlist entry, the scene's video commands and two players, then checks which player
 * gets the video and how playback is reported. The useUniversal switch picks the package player
 * when true and the engine player when false, and it is read at the moment of each call.
 * SetVideoURL hands the address or clip to the chosen player, Play opens it, and a failure or the
 * end comes back as an event. The seek bar tests add a slider that follows playback and seeks when
 * it is released.
 */
#include <cstdlib>
#include <functional>

#include "app/track_video.hpp"
#include "app/video_commands.hpp"
#include "engine/video/video_surface.hpp"
#include "tests/app/app_fixture.hpp"

namespace apptest {
namespace {

using engine::video::MediaPlayer;
using engine::video::VideoPlayer;

const std::string kIntro = std::string(ZB_TEST_ASSETS) + "/video/intro_zumbalo.mp4";

class VideoCommands : public AppTest {
protected:
    // The commands are made before the entry because the entry looks for the scene's switches when
    // it is created. The fixture sets the entry's players but not that link.
    VideoCommands() {
        commands = Make("VideoCommands")->AddComponent<VideoPlayerCommands>();
        player = Make("VideoPlayer")->AddComponent<VideoPlayer>();
        media = Make("MediaPlayer")->AddComponent<MediaPlayer>();
        commands->videoPlayer = player;
        commands->universalMediaPlayer = media;
        entry = Make("Video (0)")->AddComponent<SetVideo>();
        entry->videoPlayer = player;
        entry->universalMediaPlayer = media;
    }
    VideoPlayerCommands* commands = nullptr;
    VideoPlayer* player = nullptr;
    MediaPlayer* media = nullptr;
    SetVideo* entry = nullptr;
};

TEST_F(VideoCommands, EntryFindsTheScenesSwitchesOnCreate) {
    ASSERT_TRUE(entry->useUniversal);
    // Changed after the entry was created: the entry must read the live switch, not a value it
    // saved.
    commands->useUniversal = true;
    EXPECT_TRUE(entry->useUniversal->UseUniversal());
}

TEST_F(VideoCommands, SelectionFollowsTheSwitchesAtTheMomentOfTheCall) {
    const std::string streamed = engine::paths::Join(engine::paths::StreamingAssetsFolder(), "videos/a.mp4");
    struct Case {
        const char* name;
        bool universal, streaming, withClip;
        std::string engineUrl, enginePath, packagePath;
    };
    // The last three columns are what each player should hold afterwards. With streaming on, the
    // bare name gets the streaming folder in front. A clip replaces the address for the engine
    // player only; the package player still takes the address.
    const Case cases[] = {
        {"engine, streaming", false, true, false, streamed, "", ""},
        {"engine, bare name", false, false, false, "videos/a.mp4", "", ""},
        {"engine, clip wins", false, true, true, "", "video/intro_zumbalo.mp4", ""},
        {"package, clip ignored", true, true, true, "", "", streamed},
        {"package, bare name", true, false, false, "", "", "videos/a.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so a value left by the row before cannot pass as this row's
        // result.
        player->url.clear();
        player->clip = {};
        media->path.clear();
        commands->useUniversal = c.universal;
        commands->useStreamingAssetPath = c.streaming;
        entry->url = "videos/a.mp4";
        entry->clip = c.withClip ? engine::VideoClip{"video/intro_zumbalo.mp4"} : engine::VideoClip{};
        entry->SetVideoURL();
        EXPECT_EQ(player->url, c.engineUrl);
        EXPECT_EQ(player->clip.path, c.enginePath);
        EXPECT_EQ(media->path, c.packagePath);
    }
}

TEST_F(VideoCommands, EmptyPlayerReferenceStopsWithoutChange) {
    // Only the entry's reference is emptied. The player itself lives on, so its address can still
    // be checked.
    entry->videoPlayer.Reset();
    entry->url = "videos/a.mp4";
    entry->SetVideoURL();
    EXPECT_EQ(player->url, "");
}

TEST_F(VideoCommands, CommandsReachOnlyTheSelectedPlayer) {
    // Both players get a playable video, so only the switch can keep one of them silent.
    player->SetUrl(kIntro);
    media->SetPath(kIntro);
    commands->useUniversal = true;
    commands->Play();
    Frame();
    EXPECT_TRUE(media->isPlaying());
    EXPECT_FALSE(player->isPlaying());
    commands->Pause();
    EXPECT_FALSE(media->isPlaying());

    commands->useUniversal = false;
    commands->Play();
    Frame();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(media->isPlaying());
    commands->Stop();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoCommands, UnopenableVideoIsLoggedAndTheEndEventIsNotRaised) {
    LogLines log;
    auto* ended = Make("Events")->AddComponent<VideoEnded>();
    int ends = 0;
    ended->eventTrigger.AddListener([&] { ++ends; });
    // The component is given no player by the test; it has found the scene's own after its first
    // frame.
    Frame();
    EXPECT_EQ(ended->videoPlayer.Get(), player);
    player->SetUrl("/no/such/video.mp4");
    commands->Play();
    // A full second of frames leaves room for an end event that comes late.
    world_.Advance(1, 0.05);
    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoCommands, AMissingFileRaisesTheFailureEventWithEitherPlayer) {
    auto* failed = Make("Events")->AddComponent<VideoOpenFailed>();
    int failures = 0;
    failed->onFailed.AddListener([&] { ++failures; });
    Frame();
    // The components stay the same for both rounds, so this also covers changing players after a
    // failure.
    for (const bool universal : {false, true}) {
        SCOPED_TRACE(universal ? "package player" : "engine player");
        failures = 0;
        commands->useUniversal = universal;
        entry->url = "/no/such/song.mp4";
        entry->SetVideoURL();
        commands->Play();
        // Counted straight after Play, with no frame between: a missing local file is reported
        // during the call itself.
        EXPECT_EQ(failures, 1);
        // A good file plays and raises nothing.
        entry->url = kIntro;
        entry->SetVideoURL();
        commands->Play();
        world_.Advance(0.2, 0.04);
        EXPECT_EQ(failures, 1);
        // Stops the good video so that it is not still playing when the next round switches
        // players.
        commands->Stop();
    }
}

TEST_F(VideoCommands, EndOfTheVideoRaisesTheBoundEventOnce) {
    auto* ended = Make("Events")->AddComponent<VideoEnded>();
    int ends = 0;
    ended->eventTrigger.AddListener([&] { ++ends; });
    Frame();
    player->SetUrl(kIntro);
    commands->Play();
    // Runs on past the end of the video in 200 steps of 0.04 s, so an end event repeated on later
    // frames would be counted.
    world_.Advance(8, 0.04);
    EXPECT_EQ(ends, 1);
}

class SeekBar : public VideoCommands {
protected:
    // The object stays off until it has both the slider and the tracker, and the frame lets the
    // tracker find its references before a test uses them.
    SeekBar() {
        auto* o = Make("SeekBar");
        o->SetActive(false);
        slider = o->AddComponent<engine::ui::Slider>();
        track = o->AddComponent<TrackVideo>();
        o->SetActive(true);
        Frame();
    }
    // One whole drag: press, move, let go. The value is a fraction of the video, from 0 to 1, and
    // the seek happens on the release.
    void Release(float value) {
        track->OnPointerDown({});
        slider->SetValue(value);
        track->OnPointerUp({});
    }
    engine::ui::Slider* slider = nullptr;
    TrackVideo* track = nullptr;
};

TEST_F(SeekBar, FindsItsPlayersAndSliderOnStart) {
    EXPECT_EQ(track->videoPlayer.Get(), player);
    EXPECT_EQ(track->universalMediaPlayer.Get(), media);
    EXPECT_EQ(track->slider.Get(), slider);
}

TEST_F(SeekBar, ReleaseSeeksTheEnginePlayerByFrames) {
    // 3000 frames: 10 s of a tiny picture at 300 frames a second.
    TempFolder folder;
    const std::string file = folder.path() + "/count.mp4";
    const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i color=c=red:s=16x16:r=300:d=10 -c:v libx264 "
                            "-pix_fmt yuv420p '" + file + "'";
    // The video is made on the spot, so a machine where the command fails skips the test.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no ffmpeg program";
    player->SetUrl(file);
    // Opens the video without playing it, so the frame count is known and no playback moves the
    // position.
    ASSERT_TRUE(player->Prepare());
    ASSERT_EQ(player->frameCount(), 3000u);

    Release(0.5f);
    // The tracker's frame is what the bar asked for, 0.5 x 3000 = 1500; the player's frame is
    // where it landed.
    EXPECT_EQ(track->frame, 1500.0f);
    EXPECT_EQ(player->frame(), 1500);
    EXPECT_FALSE(track->slide);
    // One past the last frame is asked for; the player clamps it.
    Release(1.0f);
    EXPECT_EQ(track->frame, 3000.0f);
    // Frames count from 0, so 2999 is the last of 3000.
    EXPECT_EQ(player->frame(), 2999);
}

TEST_F(SeekBar, ReleaseSetsThePackagePlayersPosition) {
    media->SetPath(kIntro);
    commands->useUniversal = true;
    commands->Play();
    Frame();
    Release(0.25f);
    // A tolerance is used because the video is playing and a seek need not land on the exact
    // fraction.
    EXPECT_NEAR(media->position(), 0.25f, 0.02f);
}

TEST_F(SeekBar, FollowsOnlyWhilePlayingAndNotDragging) {
    player->SetUrl(kIntro);
    commands->Play();
    world_.Advance(1, 0.04);
    const float playing = slider->value;
    // Without this check, a bar and a clock both stuck at 0 would satisfy the comparison below.
    EXPECT_GT(playing, 0.1f);
    EXPECT_NEAR(playing, player->time() / player->length(), 0.02);

    track->OnPointerDown({});
    // Playback is far from 0.9 at this point, so a bar that kept following would visibly leave it.
    slider->SetValue(0.9f);
    world_.Advance(0.5, 0.04);
    EXPECT_EQ(slider->value, 0.9f);  // the finger holds it
    track->OnPointerUp({});

    commands->Pause();
    Release(0.5f);
    world_.Advance(0.5, 0.04);
    EXPECT_EQ(slider->value, 0.5f);  // paused: seeks, but the bar stays
}

// The finger is on the bar when the video view goes away (the back key, the song's end). The
// drag is over then: the next song is followed, and the late release seeks nothing, so it
// cannot reopen the stopped video.
TEST_F(SeekBar, AHiddenOrSwitchedOffBarDropsItsDrag) {
    engine::GameObject* bar = &track->gameObject();
    engine::GameObject* view = Make("UIVideo");
    // With the bar under the view, hiding the view hides the bar without touching the bar's own
    // active flag, which makes it a different case from the second row.
    bar->SetParent(view, false);
    const struct {
        const char* what;
        std::function<void(bool)> show;
    } cases[] = {
        {"view hidden", [&](bool on) { view->SetActive(on); }},
        {"bar hidden", [&](bool on) { bar->SetActive(on); }},
        {"component switched off", [&](bool on) { track->SetEnabled(on); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->SetUrl(kIntro);
        commands->Play();
        world_.Advance(0.5, 0.04);
        track->OnPointerDown({});
        slider->SetValue(0.9f);
        // Stopped while the finger is still down, so a seek on the late release would have to open
        // the video again; isPrepared shows whether it did.
        commands->Stop();
        c.show(false);
        EXPECT_FALSE(track->slide);
        track->OnPointerUp({});
        EXPECT_FALSE(player->isPrepared());

        c.show(true);
        // The drag left the bar at 0.9. Starting from 0 shows that playback moves it again.
        slider->SetValue(0);
        commands->Play();
        world_.Advance(1, 0.04);
        EXPECT_NEAR(slider->value, player->time() / player->length(), 0.02);
        EXPECT_GT(slider->value, 0.1f);
        commands->Stop();
    }
}

}  // namespace
}  // namespace apptest
