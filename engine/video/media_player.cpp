/*
 * Plays one video for a component by driving a Playback and turning its results into events and
 * log lines. Play opens the path when needed: a local file is ready at once, while an address
 * stays pending and Update polls it on later frames, starting it only if Play was asked for
 * meanwhile. Once playing, Update advances the clock, hands the picture to the surface and then
 * raises onEnd or onError if the step calls for it.
 */
#include "engine/video/media_player.hpp"

#include <utility>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/video/playback.hpp"
#include "engine/video/video_surface.hpp"

namespace engine::video {

struct MediaPlayer::State {
    Playback playback;
    // Play was asked for while the address was still opening.
    bool playWhenOpen = false;
};

MediaPlayer::MediaPlayer() : state_(std::make_unique<State>()) {}
MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::Open() {
    Playback& p = state_->playback;
    // Playback keeps the path it opened, so a path field changed directly is noticed here and the
    // old source replaced.
    if (p.isOpen() && p.path() == path) return true;
    std::string error;
    // The limits go in first because the open computes its deadline from the network one.
    p.SetNetworkTimeout(networkTimeout);
    p.SetReadTimeout(readTimeout);
    switch (p.Open(path, world().GetSystem<audio::AudioSystem>(), error)) {
        case Playback::Opening::Pending:
            return false;  // Update takes it from here
        case Playback::Opening::Failed:
            Fail(path.empty() ? std::string("no video given") : "cannot open " + path + ": " + error);
            return false;
        case Playback::Opening::Opened:
            break;
    }
    p.SetVolume(volume);
    return true;
}

// The flag is cleared before the event, so a Play called from an onError handler keeps its own
// request.
void MediaPlayer::Fail(const std::string& reason) {
    state_->playWhenOpen = false;
    log::Error("MediaPlayer: {}", reason);
    onError.Invoke(this, reason);
}

void MediaPlayer::SetPath(const std::string& p) {
    path = p;
    Stop();
}

void MediaPlayer::Play() {
    if (!Open()) {
        state_->playWhenOpen = state_->playback.isOpening();
        return;
    }
    Playback& p = state_->playback;
    p.SetVolume(volume);
    p.Play();
    p.Present(targetSurface.Get());
}

void MediaPlayer::Pause() {
    state_->playWhenOpen = false;
    state_->playback.Pause();
}

void MediaPlayer::Stop() {
    state_->playWhenOpen = false;
    // Only a picture of ours is taken off the surface; another player may be drawing there.
    VideoSurface* s = targetSurface.Get();
    // Worked out before Close, which resets presentedTo().
    const bool ours = s && state_->playback.presentedTo() == s;
    state_->playback.Close();
    if (ours) s->ClearFrame();
}

bool MediaPlayer::isPlaying() const {
    return state_->playback.isPlaying();
}

bool MediaPlayer::isOpening() const {
    return state_->playback.isOpening();
}

float MediaPlayer::position() const {
    const Playback& p = state_->playback;
    const double len = p.info().length;
    if (!p.isOpen() || len <= 0) return 0;
    return static_cast<float>(std::min(1.0, p.time() / len));
}

void MediaPlayer::SetPosition(float normalised) {
    if (!Open()) return;
    Playback& p = state_->playback;
    // With 500 frames at 25 per second, 1 asks for 20 s and SeekTime clamps that to the start of
    // the last frame, 19.96 s.
    p.SeekTime(static_cast<double>(std::clamp(normalised, 0.0f, 1.0f)) * p.info().length);
    p.Present(targetSurface.Get());
}

double MediaPlayer::length() const {
    return state_->playback.info().length;
}

void MediaPlayer::Awake() {
    if (autoPlay && !path.empty()) Play();
}

void MediaPlayer::Update() {
    Playback& p = state_->playback;
    if (p.isOpening()) {
        // Copied because PollOpen drops the pending open that owns this string.
        const std::string opening = p.openingPath();
        std::string error;
        const Playback::Opening outcome = p.PollOpen(error);
        if (outcome == Playback::Opening::Pending) return;
        if (outcome == Playback::Opening::Failed) {
            Fail("cannot open " + opening + ": " + error);
            return;
        }
        p.SetVolume(volume);
        if (!std::exchange(state_->playWhenOpen, false)) return;
        p.Play();
        p.Present(targetSurface.Get());
        return;  // the clock starts with the next frame, as after a Play from a button
    }
    if (!p.isPlaying()) return;
    p.SetVolume(volume);
    const Playback::Step step = p.Advance(world().time().deltaTime, loop);
    p.Present(targetSurface.Get());
    if (step == Playback::Step::Ended) onEnd.Invoke(this);
    // The stall has already ended playback, so the next Update returns early and this is raised
    // once.
    if (step == Playback::Step::Stalled) Fail(p.path() + " stopped answering");
}

void MediaPlayer::OnDisable() {
    Stop();
}

void MediaPlayer::OnDestroy() {
    state_->playback.Close();
}

}  // namespace engine::video
