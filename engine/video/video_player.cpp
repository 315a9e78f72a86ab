#include "engine/video/video_player.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/video/playback.hpp"
#include "engine/video/video_surface.hpp"

namespace engine::video {

struct VideoPlayer::State {
    Playback playback;
};

VideoPlayer::VideoPlayer() : state_(std::make_unique<State>()) {}
VideoPlayer::~VideoPlayer() = default;

namespace {

// The file a source names: a clip lives under the assets folder, an address is used as given.
std::string PathOf(VideoSource source, const VideoClip& clip, const std::string& url) {
    if (source == VideoSource::VideoClip)
        return clip ? paths::Join(paths::AssetsFolder(), clip.path) : std::string();
    return url;
}

}  // namespace

void VideoPlayer::SetClip(const VideoClip& c) {
    clip = c;
    source = VideoSource::VideoClip;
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
    if (!p.Open(path, sound, error)) {
        const std::string reason = path.empty() ? "no video given" : "cannot open " + path + ": " + error;
        log::Error("VideoPlayer: {}", reason);
        errorReceived.Invoke(this, reason);
        return false;
    }
    p.SetVolume(volume);
    p.Present(targetSurface.Get());
    return true;
}

void VideoPlayer::Play() {
    if (!Prepare()) return;
    state_->playback.SetVolume(volume);
    state_->playback.Play();
    state_->playback.Present(targetSurface.Get());
}

void VideoPlayer::Pause() {
    state_->playback.Pause();
}

void VideoPlayer::Stop() {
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
    if (!p.isPlaying()) return;
    p.SetVolume(volume);
    const Playback::Step step = p.Advance(world().time().deltaTime, isLooping);
    p.Present(targetSurface.Get());
    if (step == Playback::Step::Ended) loopPointReached.Invoke(this);
}

void VideoPlayer::OnDisable() {
    // A hidden player lets go of its decoder and its sound.
    Stop();
}

void VideoPlayer::OnDestroy() {
    state_->playback.Close();
}

}  // namespace engine::video
