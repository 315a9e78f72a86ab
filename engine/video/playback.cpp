#include "engine/video/playback.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/video/sound_stream.hpp"
#include "engine/video/video_surface.hpp"

namespace engine::video {

namespace {

// Sound is decoded this far ahead of the picture, in buffers of about this length.
constexpr double kSoundLead = 0.3;
constexpr double kSoundChunk = 0.05;
// Upper bound on queued buffers, for a mixer that is not draining them (a loopback not rendered).
constexpr int kMaxSoundBuffers = 24;

const VideoInfo kNothing{};

}  // namespace

Playback::Playback() = default;
Playback::~Playback() = default;

const VideoInfo& Playback::info() const {
    return decoder_ ? decoder_->info() : kNothing;
}

bool Playback::Open(const std::string& path, audio::AudioSystem* sound, std::string& error) {
    if (decoder_ && path == path_) return true;
    Close();
    if (path.empty()) {
        error = "no video given";
        return false;
    }
    const bool mixing = sound && sound->mixing();
    decoder_ =
        VideoDecoder::Open(path, mixing ? VideoDecoder::Audio::Decode : VideoDecoder::Audio::Skip, error);
    if (!decoder_) return false;
    path_ = path;
    if (decoder_->info().hasAudio) {
        sound_ = std::make_unique<SoundStream>(sound);
        sound_->SetVolume(volume_);
    }
    // The first picture is ready before playback starts.
    newPicture_ = decoder_->DecodeTo(0);
    return true;
}

void Playback::Close() {
    sound_.reset();
    decoder_.reset();
    path_.clear();
    time_ = 0;
    playing_ = paused_ = ended_ = newPicture_ = false;
    presentedTo_ = nullptr;
}

void Playback::Play() {
    if (!decoder_) return;
    if (ended_) SeekTime(0);
    playing_ = true;
    paused_ = false;
    FeedSound();
    if (sound_) sound_->Play();
}

void Playback::Pause() {
    if (!decoder_) return;
    playing_ = false;
    paused_ = true;
    if (sound_) sound_->Pause();
}

std::int64_t Playback::frame() const {
    return decoder_ ? std::max<std::int64_t>(decoder_->currentFrame(), 0) : 0;
}

std::int64_t Playback::FrameAt(double seconds) const {
    const VideoInfo& i = info();
    auto f = static_cast<std::int64_t>(std::floor(seconds * i.frameRate + 1e-6));
    if (i.frameCount > 0) f = std::min(f, i.frameCount - 1);
    return std::max<std::int64_t>(f, 0);
}

void Playback::ShowFrameAt(double seconds) {
    const std::int64_t target = FrameAt(seconds);
    if (target < decoder_->currentFrame())
        newPicture_ |= decoder_->SeekFrame(target);
    else
        newPicture_ |= decoder_->DecodeTo(target);
}

void Playback::SeekFrame(std::int64_t frame) {
    if (!decoder_) return;
    const VideoInfo& i = info();
    if (i.frameCount > 0) frame = std::min(frame, i.frameCount - 1);
    frame = std::max<std::int64_t>(frame, 0);
    time_ = static_cast<double>(frame) / i.frameRate;
    ended_ = false;
    // Forward jumps of more than a second go through the key frames rather than decode the way.
    if (frame < decoder_->currentFrame() ||
        static_cast<double>(frame - decoder_->currentFrame()) > i.frameRate)
        newPicture_ |= decoder_->SeekFrame(frame);
    else
        newPicture_ |= decoder_->DecodeTo(frame);
    RestartSound();
}

void Playback::SeekTime(double seconds) {
    if (!decoder_) return;
    const VideoInfo& i = info();
    const double last = i.frameCount > 0 ? static_cast<double>(i.frameCount - 1) / i.frameRate : 0;
    const double t = std::clamp(seconds, 0.0, std::max(last, 0.0));
    SeekFrame(FrameAt(t));
    time_ = t;
}

Playback::Step Playback::Advance(double delta, bool loop) {
    if (!decoder_ || !playing_) return Step::Running;
    if (delta <= 0) {
        // The game is paused: the picture holds, and so does the sound.
        if (sound_) sound_->Pause();
        return Step::Running;
    }
    time_ += delta;
    const VideoInfo& i = info();
    // Decoding may find the video shorter than its container said: read the length after it.
    ShowFrameAt(time_);
    const double length = i.frameCount > 0 ? i.length : 0;
    // No picture is left and the last one has had its time: a picture held past that would
    // freeze while the clock ran on.
    const bool pictureOut = decoder_->pictureEnded() &&
                            time_ >= static_cast<double>(decoder_->currentFrame() + 1) / i.frameRate;
    const bool atEnd = length > 0 ? time_ >= length || pictureOut : decoder_->pictureEnded();
    if (atEnd) {
        if (loop && length > 0) {
            time_ = time_ >= length ? std::fmod(time_, length) : 0;
            newPicture_ |= decoder_->SeekFrame(FrameAt(time_));
            if (sound_) decoder_->SeekAudio(time_);
            FeedSound();
            return Step::Looped;
        }
        if (length > 0) time_ = length;
        playing_ = false;
        ended_ = true;
        if (sound_) sound_->Flush();
        return Step::Ended;
    }
    FeedSound();
    if (sound_) sound_->Play();
    return Step::Running;
}

void Playback::FeedSound() {
    if (!sound_ || !sound_->active()) return;
    const double until = time_ + kSoundLead;
    std::vector<std::int16_t> chunk;
    while (decoder_->audioTime() < until && !decoder_->audioEnded() &&
           sound_->pendingBuffers() < kMaxSoundBuffers) {
        chunk.clear();
        if (decoder_->ReadAudio(std::min(until, decoder_->audioTime() + kSoundChunk), chunk) == 0) break;
        sound_->Queue(chunk);
    }
}

void Playback::RestartSound() {
    if (!sound_) return;
    sound_->Flush();
    decoder_->SeekAudio(time_);
    if (playing_) {
        FeedSound();
        sound_->Play();
    }
}

void Playback::Present(VideoSurface* surface) {
    if (!surface || !decoder_ || decoder_->currentFrame() < 0) return;
    if (!newPicture_ && presentedTo_ == surface) return;
    const VideoInfo& i = info();
    surface->SetFrame(decoder_->rgba().data(), i.width, i.height);
    newPicture_ = false;
    presentedTo_ = surface;
}

void Playback::SetVolume(float volume) {
    volume_ = volume;
    if (sound_) sound_->SetVolume(volume);
}

}  // namespace engine::video
