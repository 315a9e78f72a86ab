/*
 * Drives one Playback from the component's lifecycle and shows its pictures on the target surface.
 * Play and the seeks all pass through Prepare, which opens the source named by the public fields,
 * or reuses it when it is already open under the same path. An opening that stays pending is
 * finished by Update, which polls it each frame and then starts any Play that was waiting. Failed
 * openings and stalled reads end in Fail, which logs the reason and raises errorReceived.
 */
#include "engine/video/video_player.hpp"

#include <utility>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/video/playback.hpp"
#include "engine/video/video_surface.hpp"

namespace engine::video {

struct VideoPlayer::State {
    Playback playback;
    // Play was asked for while the address was still opening.
    bool playWhenOpen = false;
};

VideoPlayer::VideoPlayer() : state_(std::make_unique<State>()) {}
// Defined here because unique_ptr can delete State only where the type is complete.
VideoPlayer::~VideoPlayer() = default;

namespace {

// The file a source names: a clip lives under the assets folder, an address is used as given.
std::string PathOf(VideoSource source, const VideoClip& clip, const std::string& url) {
    // An empty clip gives an empty path, which Prepare reports as "no video given" when the
    // opening fails.
    if (source == VideoSource::VideoClip)
        return clip ? paths::Join(paths::AssetsFolder(), clip.path) : std::string();
    return url;
}

}  // namespace

void VideoPlayer::SetClip(const VideoClip& c) {
    clip = c;
    source = VideoSource::VideoClip;
    // Nothing opens here: the next Prepare, Play or seek opens the new source.
    Stop();
}

void VideoPlayer::SetUrl(const std::string& address) {
    url = address;
    source = VideoSource::Url;
    Stop();
}

bool VideoPlayer::Prepare() {
    Playback& p = state_->playback;
    const std::string path = PathOf(source, clip, url);
    // Fields written directly (scene data, the automation driver) change the source too.
    if (p.isOpen() && p.path() == path) return true;
    if (p.isOpen()) Stop();
    std::string error;
    audio::AudioSystem* sound = world().GetSystem<audio::AudioSystem>();
    // Both limits are handed over before Open; changing the fields later has no effect on a source
    // already open, since Prepare then returns early.
    p.SetNetworkTimeout(networkTimeout);
    p.SetReadTimeout(readTimeout);
    switch (p.Open(path, sound, error)) {
        case Playback::Opening::Pending:
            return false;  // Update takes it from here
        case Playback::Opening::Failed:
            Fail(path.empty() ? "no video given" : "cannot open " + path + ": " + error);
            return false;
        case Playback::Opening::Opened:
            break;
    }
    p.SetVolume(volume);
    p.Present(targetSurface.Get());
    return true;
}

void VideoPlayer::Fail(const std::string& reason) {
    // Cleared before the event is raised, so a handler that calls Play on another source can set
    // it again.
    state_->playWhenOpen = false;
    log::Error("VideoPlayer: {}", reason);
    errorReceived.Invoke(this, reason);
}

void VideoPlayer::Play() {
    if (!Prepare()) {
        // Prepare returns false for a pending opening and for a failure alike; only the pending
        // one keeps the wish to play.
        state_->playWhenOpen = state_->playback.isOpening();
        return;
    }
    state_->playback.SetVolume(volume);
    state_->playback.Play();
    state_->playback.Present(targetSurface.Get());
}

void VideoPlayer::Pause() {
    // Withdraws a Play still waiting for its source: an opening that completes afterwards shows
    // its picture without starting.
    state_->playWhenOpen = false;
    state_->playback.Pause();
}

void VideoPlayer::Stop() {
    state_->playWhenOpen = false;
    // Only a picture of ours is taken off the surface; another player may be drawing there.
    VideoSurface* s = targetSurface.Get();
    const bool ours = s && state_->playback.presentedTo() == s;
    state_->playback.Close();
    if (ours) s->ClearFrame();
}

bool VideoPlayer::isPlaying() const {
    return state_->playback.isPlaying();
}
bool VideoPlayer::isPaused() const {
    return state_->playback.isPaused();
}
bool VideoPlayer::isPrepared() const {
    return state_->playback.isOpen();
}
bool VideoPlayer::isOpening() const {
    return state_->playback.isOpening();
}
std::uint64_t VideoPlayer::frameCount() const {
    return static_cast<std::uint64_t>(state_->playback.info().frameCount);
}
double VideoPlayer::frameRate() const {
    return state_->playback.info().frameRate;
}
double VideoPlayer::length() const {
    return state_->playback.info().length;
}
std::int64_t VideoPlayer::frame() const {
    return state_->playback.frame();
}
double VideoPlayer::time() const {
    return state_->playback.time();
}

void VideoPlayer::SetFrame(std::int64_t f) {
    // A closed player is opened first. While the source is still opening, or when it fails, the
    // seek is dropped, not remembered as a Play is.
    if (!Prepare()) return;
    state_->playback.SeekFrame(f);
    state_->playback.Present(targetSurface.Get());
}

void VideoPlayer::SetTime(double seconds) {
    if (!Prepare()) return;
    state_->playback.SeekTime(seconds);
    state_->playback.Present(targetSurface.Get());
}

void VideoPlayer::Awake() {
    if (playOnAwake) Play();
}

void VideoPlayer::Update() {
    Playback& p = state_->playback;
    if (p.isOpening()) {
        const std::string path = p.openingPath();
        std::string error;
        const Playback::Opening opening = p.PollOpen(error);
        if (opening == Playback::Opening::Pending) return;
        if (opening == Playback::Opening::Failed) {
            Fail("cannot open " + path + ": " + error);
            return;
        }
        p.SetVolume(volume);
        p.Present(targetSurface.Get());
        // Reads and clears the wish in one step, so it cannot start a later opening by itself.
        if (!std::exchange(state_->playWhenOpen, false)) return;
        p.Play();
        p.Present(targetSurface.Get());
        return;  // the clock starts with the next frame, as after a Play from a button
    }
    if (!p.isPlaying()) return;
    // Applied on each playing frame, so a direct write to the volume field is heard without
    // another call.
    p.SetVolume(volume);
    const Playback::Step step = p.Advance(world().time().deltaTime, isLooping);
    // Drawn before the events below: a handler that calls Stop clears the surface, and presenting
    // afterwards could undo that.
    p.Present(targetSurface.Get());
    if (step == Playback::Step::Ended) loopPointReached.Invoke(this);
    if (step == Playback::Step::Stalled) Fail(p.path() + " stopped answering");
}

void VideoPlayer::OnDisable() {
    // A hidden player lets go of its decoder and its sound.
    Stop();
}

void VideoPlayer::OnDestroy() {
    state_->playback.Close();
}

}  // namespace engine::video
