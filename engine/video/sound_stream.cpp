/*
 * Feeds sample blocks to one OpenAL source through buffers that are reused once played. Queue
 * takes a buffer from the free list, or generates one, fills it and appends it to the source;
 * Recycle later unqueues the played ones back onto that list. queued_ counts the buffers attached
 * to the source, and Play starts the source only when it is above zero. Recycle checks nothing
 * itself: its callers first test source_ and make the system's context current.
 */
#include "engine/video/sound_stream.hpp"

#include <algorithm>

#include "engine/audio/al_error.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/video/decoder.hpp"

namespace engine::video {

SoundStream::SoundStream(audio::AudioSystem* system) : system_(system) {
    if (!system_ || !system_->mixing()) return;
    source_ = system_->AcquireSource();
}

SoundStream::~SoundStream() {
    if (!source_) return;
    system_->MakeCurrent();
    audio::al::alSourceStop(source_);
    // The source goes back to the pool clean: no buffers, so the next user may attach its own.
    audio::al::alSourcei(source_, AL_BUFFER, 0);
    // OpenAL refuses to delete a buffer still attached to a source, so the detach above has to
    // come first. allBuffers_ lists free and queued buffers alike.
    if (!allBuffers_.empty()) audio::al::alDeleteBuffers(static_cast<ALsizei>(allBuffers_.size()), allBuffers_.data());
    // Gain is state of the source and would follow it to its next user.
    audio::al::alSourcef(source_, AL_GAIN, 1);
    // Reading the error clears it, so a failure during this teardown is not blamed on a later
    // call.
    audio::al::alGetError();
    system_->ReleaseSource(source_);
}

void SoundStream::Recycle() {
    ALint processed = 0;
    audio::al::alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        audio::al::alSourceUnqueueBuffers(source_, 1, &buffer);
        freeBuffers_.push_back(buffer);
        --queued_;
    }
}

int SoundStream::pendingBuffers() {
    if (!source_) return 0;
    system_->MakeCurrent();
    Recycle();
    return queued_;
}

void SoundStream::Queue(const std::vector<std::int16_t>& samples) {
    if (!source_ || samples.empty()) return;
    system_->MakeCurrent();
    Recycle();
    ALuint buffer = 0;
    if (!freeBuffers_.empty()) {
        buffer = freeBuffers_.back();
        freeBuffers_.pop_back();
    } else {
        // Drops any older error, so the check below speaks for alGenBuffers alone.
        audio::al::alGetError();
        audio::al::alGenBuffers(1, &buffer);
        if (const ALenum error = audio::al::alGetError(); error != AL_NO_ERROR) {
            log::Error("video: no sound buffer left: {}", audio::AlErrorText(error));
            return;
        }
        allBuffers_.push_back(buffer);
    }
    audio::al::alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), VideoDecoder::kAudioRate);
    audio::al::alSourceQueueBuffers(source_, 1, &buffer);
    if (const ALenum error = audio::al::alGetError(); error != AL_NO_ERROR) {
        log::Error("video: queuing sound failed: {}", audio::AlErrorText(error));
        // The buffer was not attached, so it returns to the free list and queued_ stays as it was.
        freeBuffers_.push_back(buffer);
        return;
    }
    ++queued_;
}

void SoundStream::Play() {
    if (!source_) return;
    system_->MakeCurrent();
    ALint state = 0;
    audio::al::alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A stream that ran dry stops by itself; it starts again with what is queued now.
    if (state != AL_PLAYING && queued_ > 0) audio::al::alSourcePlay(source_);
}

void SoundStream::Pause() {
    if (!source_) return;
    system_->MakeCurrent();
    ALint state = 0;
    audio::al::alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) audio::al::alSourcePause(source_);
}

void SoundStream::Flush() {
    if (!source_) return;
    system_->MakeCurrent();
    // Stopping marks every queued buffer processed, so all of them come back.
    audio::al::alSourceStop(source_);
    // This must come before the rewind: a source in its initial state reports no processed
    // buffers, so nothing could be unqueued after it.
    Recycle();
    audio::al::alSourceRewind(source_);
    queued_ = 0;
}

void SoundStream::SetVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    // volume_ starts at -1, outside the clamped range, so the first volume set on a live source
    // gets through. Later repeats are skipped: 1.5 after 1.0 clamps to 1.0 and returns here.
    if (!source_ || volume == volume_) return;
    system_->MakeCurrent();
    audio::al::alSourcef(source_, AL_GAIN, volume);
    volume_ = volume;
}

}  // namespace engine::video
