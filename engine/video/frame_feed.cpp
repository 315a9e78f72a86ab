#include "engine/video/frame_feed.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/thread.hpp"

namespace engine::video {

namespace {

using Clock = std::chrono::steady_clock;

// How far the worker reads ahead: a few pictures (each held in the decoder's buffers) and a
// little sound.
constexpr std::size_t kQueuedPictures = 4;
constexpr double kQueuedSound = 0.5;
// A worker that filled its queues sleeps until one is down to this, then fills both again: a
// few steps per waking rather than one (each waking costs a switch and cold caches).
constexpr std::size_t kRefillPictures = kQueuedPictures / 2;
constexpr double kRefillSound = kQueuedSound / 2;
constexpr double kSoundChunk = 0.05;
// A read waiting longer than this waits on the source, not on a buffer or the disk cache.
constexpr double kReadPatience = 0.03;
// The longest one take waits for decoding: a file's picture is always worth waiting for; an
// address's only briefly, as its reads may each be slow without being stalled.
constexpr double kFileWait = 2.0;
constexpr double kAddressWait = 0.05;
// How often a waiting take looks at the worker's read again.
constexpr auto kWaitSlice = std::chrono::milliseconds(2);

}  // namespace

struct FrameFeed::Shared {
    struct Queued {
        std::uint64_t generation = 0;
        std::int64_t index = -1;
        Picture picture;
    };
    struct Chunk {
        std::uint64_t generation = 0;
        std::vector<std::int16_t> samples;
        double end = 0;  // the sound's time after the chunk
    };

    // Once the worker runs, only the worker steps it; the frame loop calls nothing on it but
    // readingFor.
    std::unique_ptr<VideoDecoder> decoder;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    std::thread worker;

    std::mutex mutex;
    std::condition_variable wake;   // for the worker: an order, or room in a queue
    std::condition_variable ready;  // for the frame loop: something new
    bool stop = false;

    // Each seek starts a generation; what the worker made for an older one is dropped.
    std::uint64_t pictureGeneration = 0;
    bool pictureSeek = false;
    std::int64_t seekFrame = 0;
    std::uint64_t pictureAnswered = 0;  // the generation the worker has started on
    bool pictureEnded = false;
    std::deque<Queued> pictures;

    std::uint64_t soundGeneration = 0;
    bool soundSeek = false;
    double soundSeekTo = 0;
    std::uint64_t soundAnswered = 0;
    bool soundEnded = false;
    std::deque<Chunk> sound;
    // Must change together with `sound`: too high a value would stop the worker reading ahead, too
    // low a one would let the queue grow.
    double soundQueued = 0;  // seconds in `sound`

    bool stalled = false;
    VideoInfo info;
    std::vector<log::HeldLines::Line> lines;

    void Run();
    // After a step of the decoder, under the lock. The frame loop is told once the lock is
    // let go: told under it, it would wake only to wait for the lock.
    bool reported = false;
    void Report(log::HeldLines& held) {
        info = decoder->info();
        stalled = decoder->stalled();
        for (auto& line : held.Take()) lines.push_back(std::move(line));
        reported = true;
    }
    void Unlock(std::unique_lock<std::mutex>& lock) {
        const bool tell = reported;
        reported = false;
        lock.unlock();
        if (tell) ready.notify_all();
    }
    // Waits for an order; the waiting itself lets go of the lock at once.
    void Sleep(std::unique_lock<std::mutex>& lock) {
        if (reported) ready.notify_all();
        reported = false;
        wake.wait(lock);
    }
    void PushPicture(std::uint64_t generation) {
        Queued p;
        p.generation = generation;
        p.index = decoder->currentFrame();
        p.picture = decoder->picture();
        pictures.push_back(std::move(p));
    }
    void DropPictures() { pictures.clear(); }
    void DropSound() {
        sound.clear();
        soundQueued = 0;
    }
};

void FrameFeed::Shared::Run() {
    // The decoder's lines are written by the frame loop as it takes what the worker made.
    log::HeldLines held;
    VideoDecoder& d = *decoder;
    const bool hasAudio = d.info().hasAudio;
    std::unique_lock lock(mutex);
    while (!stop) {
        if (stalled) {
            Sleep(lock);
            continue;
        }
        if (pictureSeek) {
            pictureSeek = false;
            const std::uint64_t generation = pictureGeneration;
            const std::int64_t frame = seekFrame;
            Unlock(lock);
            const bool got = d.SeekFrame(frame);
            lock.lock();
            if (generation == pictureGeneration && !pictureSeek) {
                if (got) PushPicture(generation);
                pictureAnswered = generation;
                pictureEnded = d.pictureEnded();
            }
            Report(held);
            continue;
        }
        if (soundSeek) {
            soundSeek = false;
            const std::uint64_t generation = soundGeneration;
            const double seconds = soundSeekTo;
            Unlock(lock);
            d.SeekAudio(seconds);
            lock.lock();
            if (generation == soundGeneration && !soundSeek) {
                soundAnswered = generation;
                soundEnded = d.audioEnded();
            }
            Report(held);
            continue;
        }
        const bool wantPicture = !pictureEnded && pictures.size() < kQueuedPictures;
        const bool wantSound = hasAudio && !soundEnded && soundQueued < kQueuedSound;
        if (!wantPicture && !wantSound) {
            Sleep(lock);
            continue;
        }
        if (wantPicture) {
            const std::uint64_t generation = pictureGeneration;
            Unlock(lock);
            const bool got = d.DecodeNext();
            lock.lock();
            if (generation == pictureGeneration && !pictureSeek) {
                if (got) PushPicture(generation);
                pictureEnded = d.pictureEnded();
            }
            Report(held);
        }
        if (wantSound && !stop && !stalled && !soundSeek && !pictureSeek) {
            const std::uint64_t generation = soundGeneration;
            Unlock(lock);
            Chunk chunk;
            chunk.generation = generation;
            const std::size_t frames = d.ReadAudio(d.audioTime() + kSoundChunk, chunk.samples);
            chunk.end = d.audioTime();
            const bool ended = d.audioEnded();
            lock.lock();
            if (generation == soundGeneration && !soundSeek) {
                if (frames > 0) {
                    soundQueued += static_cast<double>(frames) / VideoDecoder::kAudioRate;
                    sound.push_back(std::move(chunk));
                }
                soundEnded = ended;
            }
            Report(held);
        }
    }
}

FrameFeed::FrameFeed(std::unique_ptr<VideoDecoder> decoder, double readWait)
    : shared_(std::make_unique<Shared>()), longestWait_(readWait > 0 ? kAddressWait : kFileWait) {
    Shared& s = *shared_;
    decoder->SetReadWait(readWait, s.cancel);
    info_ = s.info = decoder->info();
    current_ = decoder->currentFrame();
    picture_ = decoder->picture();
    s.pictureEnded = decoder->pictureEnded();
    s.soundEnded = decoder->audioEnded();
    audioTime_ = decoder->audioTime();
    s.decoder = std::move(decoder);
    s.worker = StartThread([&s] { s.Run(); });
}

FrameFeed::~FrameFeed() {
    Shared& s = *shared_;
    {
        std::lock_guard lock(s.mutex);
        s.stop = true;
        // Without this the join could last as long as a read that is waiting on the network.
        s.cancel->store(true);
    }
    s.wake.notify_all();
    s.worker.join();
    log::WriteAll(s.lines);
}

// A file read 0.01 seconds old may be waited for until 2 seconds have passed in all; one that is
// 0.04 seconds old ends the wait at once.
bool FrameFeed::MayWait(double waited) const {
    return waited < longestWait_ && shared_->decoder->readingFor() < kReadPatience;
}

bool FrameFeed::TakeUpTo(std::int64_t frame) {
    Shared& s = *shared_;
    bool advanced = false, roomMade = false;
    behind_ = false;
    std::vector<log::HeldLines::Line> lines;
    {
        std::unique_lock lock(s.mutex);
        const auto start = Clock::now();
        for (;;) {
            if (s.pictureAnswered == s.pictureGeneration) {
                while (current_ < frame && !s.pictures.empty()) {
                    Shared::Queued& next = s.pictures.front();
                    // A picture that is not due yet waits, unless nothing has been shown at all.
                    if (next.index > frame && current_ >= 0) break;
                    picture_ = std::move(next.picture);
                    current_ = next.index;
                    s.pictures.pop_front();
                    advanced = true;
                    roomMade = roomMade || s.pictures.size() <= kRefillPictures;
                }
                if ((current_ >= 0 && current_ >= frame) || !s.pictures.empty() || s.pictureEnded) break;
            }
            if (s.stalled || s.stop) break;
            if (!MayWait(std::chrono::duration<double>(Clock::now() - start).count())) {
                behind_ = true;
                break;
            }
            // Waiting on the worker, whatever the queue holds; the wait lets go of the lock at
            // once, so it can be told under it.
            s.wake.notify_all();
            roomMade = false;
            s.ready.wait_for(lock, kWaitSlice);
        }
        info_ = s.info;
        lines.swap(s.lines);
    }
    // Told once the lock is let go, the worker need not wait for it on waking.
    if (roomMade) s.wake.notify_all();
    log::WriteAll(lines);
    return advanced;
}

bool FrameFeed::SeekFrame(std::int64_t frame) {
    Shared& s = *shared_;
    {
        std::lock_guard lock(s.mutex);
        ++s.pictureGeneration;
        s.pictureSeek = true;
        s.seekFrame = frame;
        s.pictureEnded = false;
        s.DropPictures();
    }
    s.wake.notify_all();
    // Lets the first picture after the seek be shown even if its index is past `frame`. If none
    // comes in time this returns false, and a later TakeUpTo picks it up.
    current_ = -1;
    return TakeUpTo(frame);
}

bool FrameFeed::pictureEnded() const {
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    return s.pictureAnswered == s.pictureGeneration && s.pictureEnded && s.pictures.empty();
}

bool FrameFeed::stalled() const {
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    return s.stalled;
}

std::size_t FrameFeed::TakeAudio(double seconds, std::vector<std::int16_t>& out) {
    Shared& s = *shared_;
    if (!info_.hasAudio) return 0;
    std::size_t appended = 0;
    bool roomMade = false;
    std::unique_lock lock(s.mutex);
    const auto start = Clock::now();
    for (;;) {
        if (s.soundAnswered == s.soundGeneration) {
            while (audioTime_ < seconds && !s.sound.empty()) {
                Shared::Chunk& chunk = s.sound.front();
                const std::size_t frames = chunk.samples.size() / VideoDecoder::kAudioChannels;
                out.insert(out.end(), chunk.samples.begin(), chunk.samples.end());
                appended += frames;
                audioTime_ = chunk.end;
                s.soundQueued -= static_cast<double>(frames) / VideoDecoder::kAudioRate;
                s.sound.pop_front();
                roomMade = roomMade || s.soundQueued <= kRefillSound;
            }
            if (audioTime_ >= seconds || (s.sound.empty() && s.soundEnded)) break;
        }
        if (s.stalled || s.stop) break;
        if (!MayWait(std::chrono::duration<double>(Clock::now() - start).count())) break;
        s.wake.notify_all();
        roomMade = false;
        s.ready.wait_for(lock, kWaitSlice);
    }
    lock.unlock();
    if (roomMade) s.wake.notify_all();
    return appended;
}

void FrameFeed::SeekAudio(double seconds) {
    Shared& s = *shared_;
    if (!info_.hasAudio) return;
    {
        std::lock_guard lock(s.mutex);
        ++s.soundGeneration;
        s.soundSeek = true;
        s.soundSeekTo = seconds;
        s.soundEnded = false;
        s.DropSound();
    }
    s.wake.notify_all();
    // Set at once, without waiting for the worker, and held at zero or above just as the decoder
    // does with its own target.
    audioTime_ = std::max(0.0, seconds);
}

bool FrameFeed::audioEnded() const {
    Shared& s = *shared_;
    if (!info_.hasAudio) return true;
    std::lock_guard lock(s.mutex);
    // The worker reaches the end ahead of the listener, so the sound is over only when the queue
    // is empty too.
    return s.soundAnswered == s.soundGeneration && s.soundEnded && s.sound.empty();
}

}  // namespace engine::video
