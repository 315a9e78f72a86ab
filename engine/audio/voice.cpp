/*
 * Plays one clip either on a mixer source or on a silent clock, chosen in Start() and remembered
 * in mixing_. A mixed playback asks OpenAL for its state and position; a silent one works them out
 * from the anchor pair and the caller's time, so all calls must use the same clock. state_ records
 * the last command and can still say Playing after the clip has run out, which is why State()
 * looks further.
 */
#include "engine/audio/voice.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/al_error.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {

namespace {

// OpenAL holds an error until it is read, so this both tests and clears it, and one check covers
// all the calls since the last.
bool AlFailed(const char* what, const ClipData* clip) {
    const ALenum error = al::alGetError();
    if (error == AL_NO_ERROR) return false;
    log::Error("audio: {} failed for {}: {}", what, clip ? clip->path : std::string("a source"),
               AlErrorText(error));
    return true;
}

// Keeps the offset on a real frame, as OpenAL refuses one past the end: 2 s into an 88200-frame
// clip at 44100 Hz gives 88200, clamped to 88199.
ALint ToFrames(double seconds, const ClipData& clip) {
    const auto frames = static_cast<std::int64_t>(seconds * clip.sampleRate);
    return static_cast<ALint>(std::clamp<std::int64_t>(frames, 0, clip.samples - 1));
}

}  // namespace

void Voice::Start(std::shared_ptr<const ClipData> clip, const VoiceParams& params, double offset,
                  double now) {
    // Comes before clip_ and mixing_ change: OpenAL takes no new buffer on a playing source, and
    // Stop() needs the old mixing_ to know there is one to stop.
    Stop();
    clip_ = std::move(clip);
    params_ = params;
    mixing_ = false;
    if (!clip_ || !clip_->loaded) return;

    offset = std::max(0.0, offset);
    // In a 10 s clip, offset 25 starts a loop at 5 s; without looping it becomes 10, the end.
    if (offset >= clip_->length) offset = params.loop ? std::fmod(offset, clip_->length) : clip_->length;

    if (source_ != 0 && clip_->buffer != 0) {
        // Drops any earlier error, so the check after play judges these calls alone.
        al::alGetError();
        al::alSourcei(source_, AL_BUFFER, static_cast<ALint>(clip_->buffer));
        al::alSourcef(source_, AL_GAIN, params.gain);
        al::alSourcef(source_, AL_PITCH, params.pitch);
        al::alSourcei(source_, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
        // Set before play, the offset is where the playback begins.
        if (offset > 0) al::alSourcei(source_, AL_SAMPLE_OFFSET, ToFrames(offset, *clip_));
        al::alSourcePlay(source_);
        // A source the mixer refuses still keeps time, silently, so the game sees the same states.
        mixing_ = !AlFailed("starting a sound", clip_.get());
    }
    state_ = VoiceState::Playing;
    anchorOffset_ = offset;
    anchorTime_ = now;
}

void Voice::Pause(double now) {
    if (State(now) != VoiceState::Playing) {
        // The clip ran out by itself. Recording that keeps a later Resume() from starting it
        // again.
        if (state_ == VoiceState::Playing) state_ = VoiceState::Stopped;
        return;
    }
    if (mixing_) {
        al::alSourcePause(source_);
        AlFailed("pausing a sound", clip_.get());
    } else {
        // Taken while state_ is still Playing; once it is Paused, SilentPosition() returns the old
        // anchor unchanged.
        anchorOffset_ = SilentPosition(now);
        anchorTime_ = now;
    }
    state_ = VoiceState::Paused;
}

void Voice::Resume(double now) {
    if (state_ != VoiceState::Paused) return;
    if (mixing_) {
        al::alSourcePlay(source_);
        AlFailed("resuming a sound", clip_.get());
    }
    // Restarts the silent clock from now, so the time spent paused is not counted.
    anchorTime_ = now;
    state_ = VoiceState::Playing;
}

void Voice::Stop() {
    if (state_ != VoiceState::Stopped && mixing_) {
        al::alSourceStop(source_);
        AlFailed("stopping a sound", clip_.get());
    }
    state_ = VoiceState::Stopped;
}

void Voice::Apply(const VoiceParams& params, double now) {
    if (params == params_) return;
    if (!mixing_ && state_ == VoiceState::Playing) {
        // Re-anchor so the time already played keeps the pitch it was played at.
        anchorOffset_ = Time(now);
        anchorTime_ = now;
    }
    const bool pushGain = params.gain != params_.gain;
    const bool pushPitch = params.pitch != params_.pitch;
    const bool pushLoop = params.loop != params_.loop;
    params_ = params;
    if (!mixing_) return;
    if (pushGain) al::alSourcef(source_, AL_GAIN, params.gain);
    if (pushPitch) al::alSourcef(source_, AL_PITCH, params.pitch);
    if (pushLoop) al::alSourcei(source_, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    AlFailed("changing a sound", clip_.get());
}

void Voice::Seek(double seconds, double now) {
    if (State(now) == VoiceState::Stopped || !clip_) return;
    seconds = std::clamp(seconds, 0.0, clip_->length);
    if (mixing_) {
        al::alSourcei(source_, AL_SAMPLE_OFFSET, ToFrames(seconds, *clip_));
        AlFailed("seeking a sound", clip_.get());
    } else {
        anchorOffset_ = seconds;
        anchorTime_ = now;
    }
}

void Voice::Release() {
    Stop();
    if (source_ != 0) {
        // A source that still holds a buffer would keep the buffer from being freed.
        al::alSourcei(source_, AL_BUFFER, 0);
        AlFailed("releasing a sound source", clip_.get());
    }
    source_ = 0;
    mixing_ = false;
    clip_.reset();
}

void Voice::Forget() {
    source_ = 0;
    mixing_ = false;
    state_ = VoiceState::Stopped;
    clip_.reset();
}

VoiceState Voice::State(double now) const {
    if (state_ != VoiceState::Playing) return state_;
    if (mixing_) {
        ALint state = AL_STOPPED;
        al::alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return VoiceState::Playing;
        if (state == AL_PAUSED) return VoiceState::Paused;
        return VoiceState::Stopped;
    }
    // clip_ cannot be null here: Start() sets Playing only with a loaded clip, and Release() and
    // Forget() clear both together.
    if (!params_.loop && SilentPosition(now) >= clip_->length) return VoiceState::Stopped;
    return VoiceState::Playing;
}

double Voice::Time(double now) const {
    if (State(now) == VoiceState::Stopped) return 0;
    if (mixing_) {
        ALint frames = 0;
        al::alGetSourcei(source_, AL_SAMPLE_OFFSET, &frames);
        return static_cast<double>(frames) / clip_->sampleRate;
    }
    const double position = SilentPosition(now);
    return params_.loop ? std::fmod(position, clip_->length) : std::min(position, clip_->length);
}

double Voice::SilentPosition(double now) const {
    if (state_ != VoiceState::Playing) return anchorOffset_;
    // Not wrapped for loops; Time() does that. From an anchor of 1 s at pitch 2, 3 s later gives 7
    // s. A time before the anchor counts as none passed.
    return anchorOffset_ + std::max(0.0, now - anchorTime_) * params_.pitch;
}

}  // namespace engine::audio
