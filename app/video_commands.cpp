/*
 * Drives playback through one of two players, the engine's VideoPlayer or the package's
 * MediaPlayer, as the useUniversal switch says. A playlist entry puts its clip or address into the
 * chosen player and announces itself to VideoPlayerCommands. The next Play starts the player, and
 * the entry's start event runs at once, or from Update when an opening address begins to play. The
 * order is therefore select, then Play. VideoEnded and VideoOpenFailed listen to the players'
 * signals and pass them on as bound events.
 */
#include "app/video_commands.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"

template <typename I>
InterfaceRef<I> FindSceneSwitch(const engine::World& world) {
    auto* commands = world.FindObjectOfType<VideoPlayerCommands>();
    if (!commands) return {};
    // Takes the first component beside the commands that implements the interface, which need not
    // be VideoPlayerCommands itself.
    for (const auto& c : commands->gameObject().components())
        if (dynamic_cast<I*>(c.get())) return InterfaceRef<I>(c.get());
    return {};
}
// The template body is only in this file, so each interface asked for elsewhere needs such a line
// or the link fails.
template InterfaceRef<IUseUniversal> FindSceneSwitch<IUseUniversal>(const engine::World&);
template InterfaceRef<IUseStreamingAssetPath> FindSceneSwitch<IUseStreamingAssetPath>(const engine::World&);

void VideoPlayerCommands::Play() {
    // With the switch on and no media player, nothing plays: there is no fallback to the engine
    // player.
    if (useUniversal) {
        if (universalMediaPlayer) universalMediaPlayer->Play();
    } else if (videoPlayer) {
        videoPlayer->Play();
    }
    // Only the first Play after a selection can start it; a later one resumes or retries.
    SetVideo* entry = awaitingStart_.Get();
    // Cleared before any test, so a resume after a pause does not run the start event again.
    awaitingStart_.Reset();
    if (!entry) return;
    const PlayerState state = State();
    if (state == PlayerState::Playing) entry->VideoStarted();
    // An address opens in the background: the start is told once it plays.
    if (state == PlayerState::Opening) openingStart_ = entry;
}

void VideoPlayerCommands::Update() {
    SetVideo* entry = openingStart_.Get();
    if (!entry) return;
    const PlayerState state = State();
    // Still opening: the entry is kept for the next frame.
    if (state == PlayerState::Opening) return;
    openingStart_.Reset();
    // An opening that ended without playing drops the entry and runs no event.
    if (state == PlayerState::Playing) entry->VideoStarted();
}

VideoPlayerCommands::PlayerState VideoPlayerCommands::State() const {
    bool playing = false, opening = false;
    if (useUniversal) {
        if (universalMediaPlayer) {
            playing = universalMediaPlayer->isPlaying();
            opening = universalMediaPlayer->isOpening();
        }
    } else if (videoPlayer) {
        playing = videoPlayer->isPlaying();
        opening = videoPlayer->isOpening();
    }
    // Playing wins if both flags are set. With no player both stay false, which gives Stopped.
    return playing ? PlayerState::Playing : opening ? PlayerState::Opening : PlayerState::Stopped;
}

void VideoPlayerCommands::Pause() {
    if (useUniversal) {
        if (universalMediaPlayer) universalMediaPlayer->Pause();
    } else if (videoPlayer) {
        videoPlayer->Pause();
    }
}

void VideoPlayerCommands::Stop() {
    if (useUniversal) {
        if (universalMediaPlayer) universalMediaPlayer->Stop();
    } else if (videoPlayer) {
        videoPlayer->Stop();
    }
}

void SetVideo::Awake() {
    useUniversal = FindSceneSwitch<IUseUniversal>(world());
    useStreamingAssetPath = FindSceneSwitch<IUseStreamingAssetPath>(world());
    commands_ = world().FindObjectOfType<VideoPlayerCommands>();
    if (!useUniversal) engine::log::Warning("{}: no VideoPlayerCommands in the loaded scenes", gameObject().Path());
}

void SetVideo::SetVideoURL() {
    // The switches are read now, so a change on the commands affects the next selection only.
    const bool universal = useUniversal && useUniversal->UseUniversal();
    const bool streaming = useStreamingAssetPath && useStreamingAssetPath->UseStreamingAssetPath();
    // Holds for either player: with the switch on, url is joined to the streaming folder,
    // otherwise it is used as it is.
    const std::string address = streaming ? engine::paths::Join(engine::paths::StreamingAssetsFolder(), url) : url;
    if (!universal) {
        if (clip) {
            // A packed clip wins over the address for the engine player.
            if (!videoPlayer) return;
            videoPlayer->SetClip(clip);
        } else {
            if (!videoPlayer) return;
            videoPlayer->SetUrl(address);
        }
    } else {
        // The package player only takes paths: a clip is never used with it.
        if (!universalMediaPlayer) return;
        universalMediaPlayer->SetPath(address);
    }
    // The returns above skip this, so an entry whose player is missing does not wait for a start.
    if (commands_) commands_->AwaitStart(*this);
}

void SetVideo::VideoStarted() {
    if (onVideoStarted.set) onVideoStarted.Invoke();
}

void VideoEnded::Start() {
    videoPlayer = world().FindObjectOfType<engine::video::VideoPlayer>();
    if (!videoPlayer) return;
    // Kept apart from the public videoPlayer, so OnDestroy unsubscribes from the very player that
    // issued the token, even if the field has changed since.
    subscribed_ = videoPlayer;
    token_ = videoPlayer->loopPointReached.Subscribe([this](engine::video::VideoPlayer* vp) { EndReached(vp); });
}

void VideoEnded::OnDestroy() {
    // The callback captured this, so it has to be removed before the component goes.
    if (subscribed_) subscribed_->loopPointReached.Unsubscribe(token_);
}

void VideoEnded::EndReached(engine::video::VideoPlayer*) {
    if (eventTrigger.set) eventTrigger.Invoke();
}

void VideoOpenFailed::Start() {
    videoPlayer = world().FindObjectOfType<engine::video::VideoPlayer>();
    if (videoPlayer) {
        subscribed_ = videoPlayer;
        token_ = videoPlayer->errorReceived.Subscribe(
            [this](engine::video::VideoPlayer* vp, const std::string& reason) { Failed(vp, reason); });
    }
    // The media player is watched too: whichever one the scene plays through, a missing file
    // goes back to the playlist.
    if (auto* media = world().FindObjectOfType<engine::video::MediaPlayer>()) {
        mediaSubscribed_ = media;
        mediaToken_ = media->onError.Subscribe(
            [this](engine::video::MediaPlayer*, const std::string& reason) { Report(reason); });
    }
}

void VideoOpenFailed::OnDestroy() {
    if (subscribed_) subscribed_->errorReceived.Unsubscribe(token_);
    if (mediaSubscribed_) mediaSubscribed_->onError.Unsubscribe(mediaToken_);
}

void VideoOpenFailed::Failed(engine::video::VideoPlayer*, const std::string& reason) { Report(reason); }

// Errors of both players end here, so the log line and the event are the same whichever one
// failed.
void VideoOpenFailed::Report(const std::string& reason) {
    engine::log::Warning("video could not be played ({}); back to the playlist", reason);
    if (onFailed.set) onFailed.Invoke();
}
