#include "engine/video/media_player.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/video/playback.hpp"
#include "engine/video/video_surface.hpp"

namespace engine::video {

struct MediaPlayer::State {
    Playback playback;
};

MediaPlayer::MediaPlayer() : state_(std::make_unique<State>()) {}
MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::Open() {
    Playback& p = state_->playback;
    if (p.isOpen() && p.path() == path) return true;
    std::string error;
    if (!p.Open(path, world().GetSystem<audio::AudioSystem>(), error)) {
        const std::string reason =
            path.empty() ? std::string("no video given") : "cannot open " + path + ": " + error;
        log::Error("MediaPlayer: {}", reason);
        onError.Invoke(this, reason);
        return false;
    }
    p.SetVolume(volume);
    return true;
}

void MediaPlayer::SetPath(const std::string& p) {
    path = p;
    Stop();
}

void MediaPlayer::Play() {
    if (!Open()) return;
    Playback& p = state_->playback;
    p.SetVolume(volume);
    p.Play();
    p.Present(targetSurface.Get());
}

void MediaPlayer::Pause() {
    state_->playback.Pause();
}

void MediaPlayer::Stop() {
    // Only a picture of ours is taken off the surface; another player may be drawing there.
    VideoSurface* s = targetSurface.Get();
    const bool ours = s && state_->playback.presentedTo() == s;
    state_->playback.Close();
    if (ours) s->ClearFrame();
}

bool MediaPlayer::isPlaying() const {
    return state_->playback.isPlaying();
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
    if (!p.isPlaying()) return;
    p.SetVolume(volume);
    const Playback::Step step = p.Advance(world().time().deltaTime, loop);
    p.Present(targetSurface.Get());
    if (step == Playback::Step::Ended) onEnd.Invoke(this);
}

void MediaPlayer::OnDisable() {
    Stop();
}

void MediaPlayer::OnDestroy() {
    state_->playback.Close();
}

}  // namespace engine::video
