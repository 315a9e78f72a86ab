#include "engine/video/playback.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"
#include "engine/video/decoder_module.hpp"
#include "engine/video/frame_feed.hpp"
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

// An address being opened on its worker. The worker keeps its own share, so a playback that
// gives up on it (closed, or tired of waiting) just lets go: the worker finishes on its own,
// cancelled, and frees what it made; the decoder module keeps the thread and joins it.
struct Playback::Pending {
    std::string path;
    audio::AudioSystem* sound = nullptr;
    std::chrono::steady_clock::time_point giveUpAt;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::thread worker;
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<VideoDecoder> decoder;
    std::string error;
    // What the worker logged, written once the main loop takes the outcome.
    std::vector<log::HeldLines::Line> lines;
};

Playback::Playback() = default;
Playback::~Playback() {
    Close();
}

const VideoInfo& Playback::info() const {
    return feed_ ? feed_->info() : kNothing;
}

Playback::Opening Playback::Open(const std::string& path, audio::AudioSystem* sound, std::string& error) {
    if (feed_ && path == path_) return Opening::Opened;
    if (pending_ && pending_->path == path) return Opening::Pending;
    Close();
    if (path.empty()) {
        error = "no video given";
        return Opening::Failed;
    }
    const auto audio = sound && sound->mixing() ? VideoDecoder::Audio::Decode : VideoDecoder::Audio::Skip;
    if (!VideoDecoder::IsAddress(path)) {
        auto decoder = VideoDecoder::Open(path, audio, error);
        if (!decoder) return Opening::Failed;
        // The first picture is ready before playback starts.
        decoder->DecodeTo(0);
        Adopt(std::move(decoder), path, sound);
        return Opening::Opened;
    }
    auto p = std::make_shared<Pending>();
    p->path = path;
    p->sound = sound;
    // The worker's own bound ends its waits; this one is for waits FFmpeg cannot cut short
    // (a name lookup), after which the worker is left to finish by itself.
    p->giveUpAt =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(networkTimeout_ + 1));
    Waits waits;
    waits.openSeconds = networkTimeout_;
    waits.cancel = p->cancel;
    p->worker = StartThread([p, audio, waits] {
        log::HeldLines held;
        std::string why;
        auto decoder = VideoDecoder::Open(p->path, audio, why, waits);
        if (decoder) decoder->DecodeTo(0);
        if (decoder && decoder->stalled()) {
            decoder.reset();
            why = "no answer in time";
        }
        std::lock_guard lock(p->mutex);
        p->decoder = std::move(decoder);
        p->error = std::move(why);
        p->lines = held.Take();
        p->done = true;
    });
    pending_ = std::move(p);
    return Opening::Pending;
}

const std::string& Playback::openingPath() const {
    static const std::string kNone;
    return pending_ ? pending_->path : kNone;
}

Playback::Opening Playback::PollOpen(std::string& error) {
    if (!pending_) return feed_ ? Opening::Opened : Opening::Failed;
    Pending& p = *pending_;
    std::unique_ptr<VideoDecoder> decoder;
    std::vector<log::HeldLines::Line> lines;
    {
        std::lock_guard lock(p.mutex);
        if (!p.done) {
            if (std::chrono::steady_clock::now() < p.giveUpAt) return Opening::Pending;
            error = "no answer in time";
        } else {
            decoder = std::move(p.decoder);
            error = p.error;
            lines = std::move(p.lines);
        }
    }
    log::WriteAll(lines);
    const std::string path = p.path;
    audio::AudioSystem* sound = p.sound;
    Abandon();
    if (!decoder) return Opening::Failed;
    Adopt(std::move(decoder), path, sound);
    return Opening::Opened;
}

void Playback::Abandon() {
    if (!pending_) return;
    bool done = false;
    {
        std::lock_guard lock(pending_->mutex);
        done = pending_->done;
    }
    // A worker that has answered is joined; one still waiting is cancelled and handed to the
    // module, which joins it before it could unload.
    if (done) {
        pending_->worker.join();
    } else {
        pending_->cancel->store(true);
        KeepUntilUnload(std::move(pending_->worker), [p = pending_] {
            std::lock_guard lock(p->mutex);
            return p->done;
        });
    }
    pending_.reset();
}

void Playback::Adopt(std::unique_ptr<VideoDecoder> decoder, const std::string& path,
                     audio::AudioSystem* sound) {
    path_ = path;
    // From here on the decoder reads on a worker of its own; an address's reads are bounded so
    // a stream that stops answering ends.
    feed_ = std::make_unique<FrameFeed>(std::move(decoder), VideoDecoder::IsAddress(path) ? readTimeout_ : 0);
    if (feed_->info().hasAudio) {
        sound_ = std::make_unique<SoundStream>(sound);
        sound_->SetVolume(volume_);
    }
    newPicture_ = feed_->currentFrame() >= 0;
}

void Playback::Close() {
    Abandon();
    sound_.reset();
    feed_.reset();
    path_.clear();
    time_ = 0;
    playing_ = paused_ = ended_ = newPicture_ = false;
    presentedTo_ = nullptr;
}

void Playback::Play() {
    if (!feed_) return;
    if (ended_) SeekTime(0);
    playing_ = true;
    paused_ = false;
    FeedSound();
    if (sound_) sound_->Play();
}

void Playback::Pause() {
    if (!feed_) return;
    playing_ = false;
    paused_ = true;
    if (sound_) sound_->Pause();
}

std::int64_t Playback::frame() const {
    return feed_ ? std::max<std::int64_t>(feed_->currentFrame(), 0) : 0;
}

std::int64_t Playback::FrameAt(double seconds) const {
    const VideoInfo& i = info();
    auto f = static_cast<std::int64_t>(std::floor(seconds * i.frameRate + 1e-6));
    if (i.frameCount > 0) f = std::min(f, i.frameCount - 1);
    return std::max<std::int64_t>(f, 0);
}

void Playback::ShowFrameAt(double seconds) {
    const std::int64_t target = FrameAt(seconds);
    if (target < feed_->currentFrame())
        newPicture_ |= feed_->SeekFrame(target);
    else
        newPicture_ |= feed_->TakeUpTo(target);
}

void Playback::SeekFrame(std::int64_t frame) {
    if (!feed_) return;
    const VideoInfo& i = info();
    if (i.frameCount > 0) frame = std::min(frame, i.frameCount - 1);
    frame = std::max<std::int64_t>(frame, 0);
    time_ = static_cast<double>(frame) / i.frameRate;
    ended_ = false;
    // Forward jumps of more than a second go through the key frames rather than decode the way.
    if (frame < feed_->currentFrame() || static_cast<double>(frame - feed_->currentFrame()) > i.frameRate)
        newPicture_ |= feed_->SeekFrame(frame);
    else
        newPicture_ |= feed_->TakeUpTo(frame);
    RestartSound();
}

void Playback::SeekTime(double seconds) {
    if (!feed_) return;
    const VideoInfo& i = info();
    const double last = i.frameCount > 0 ? static_cast<double>(i.frameCount - 1) / i.frameRate : 0;
    const double t = std::clamp(seconds, 0.0, std::max(last, 0.0));
    SeekFrame(FrameAt(t));
    time_ = t;
}

Playback::Step Playback::Advance(double delta, bool loop) {
    if (!feed_ || !playing_) return Step::Running;
    if (delta <= 0) {
        // The game is paused: the picture holds, and so does the sound.
        if (sound_) sound_->Pause();
        return Step::Running;
    }
    time_ += delta;
    const VideoInfo& i = info();
    // Decoding may find the video shorter than its container said: read the length after it.
    ShowFrameAt(time_);
    if (feed_->stalled() || feed_->behind()) {
        // The source is slow (or gave up): hold here rather than run ahead of the picture and
        // the sound.
        time_ -= delta;
        if (feed_->stalled()) return Stalled();
        if (sound_) sound_->Pause();
        return Step::Running;
    }
    const double length = i.frameCount > 0 ? i.length : 0;
    // No picture is left and the last one has had its time: a picture held past that would
    // freeze while the clock ran on.
    const bool pictureOut =
        feed_->pictureEnded() && time_ >= static_cast<double>(feed_->currentFrame() + 1) / i.frameRate;
    const bool atEnd = length > 0 ? time_ >= length || pictureOut : feed_->pictureEnded();
    if (atEnd) {
        if (loop && length > 0) {
            time_ = time_ >= length ? std::fmod(time_, length) : 0;
            newPicture_ |= feed_->SeekFrame(FrameAt(time_));
            if (sound_) feed_->SeekAudio(time_);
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
    if (feed_->stalled()) return Stalled();
    if (sound_) sound_->Play();
    return Step::Running;
}

Playback::Step Playback::Stalled() {
    playing_ = false;
    if (sound_) sound_->Flush();
    return Step::Stalled;
}

void Playback::FeedSound() {
    if (!sound_ || !sound_->active()) return;
    const double until = time_ + kSoundLead;
    std::vector<std::int16_t> chunk;
    while (feed_->audioTime() < until && !feed_->audioEnded() &&
           sound_->pendingBuffers() < kMaxSoundBuffers) {
        chunk.clear();
        if (feed_->TakeAudio(std::min(until, feed_->audioTime() + kSoundChunk), chunk) == 0) break;
        sound_->Queue(chunk);
    }
}

void Playback::RestartSound() {
    if (!sound_) return;
    sound_->Flush();
    feed_->SeekAudio(time_);
    if (playing_) {
        FeedSound();
        sound_->Play();
    }
}

void Playback::Present(VideoSurface* surface) {
    if (!surface || !feed_ || feed_->currentFrame() < 0) return;
    if (!newPicture_ && presentedTo_ == surface) return;
    surface->SetFrame(feed_->picture());
    newPicture_ = false;
    presentedTo_ = surface;
}

void Playback::SetVolume(float volume) {
    volume_ = volume;
    if (sound_) sound_->SetVolume(volume);
}

}  // namespace engine::video
