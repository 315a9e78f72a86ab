#pragma once
// One playback of a clip. With a mixer source it plays for real and its state is read back from
// the mixer; without one (no device, or no source left) it keeps the same state silently on the
// clock it is given, so callers see a clip start, run for its length and end either way.
#include <memory>

#include "engine/audio/clip_cache.hpp"

namespace engine::audio {

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool operator==(const VoiceParams&) const = default;
};

class Voice {
  public:
    // The mixer source this voice plays on; 0 plays silently.
    void SetSource(unsigned source) { source_ = source; }
    unsigned source() const { return source_; }
    const std::shared_ptr<const ClipData>& clip() const { return clip_; }
    // The gain last given to the playback.
    float gain() const { return params_.gain; }

    // Starts the clip from `offset` seconds. An unloaded clip leaves the voice stopped.
    void Start(std::shared_ptr<const ClipData> clip, const VoiceParams& params, double offset, double now);
    void Pause(double now);
    void Resume(double now);
    void Stop();
    // Pushes gain, pitch and loop to the mixer when they changed.
    void Apply(const VoiceParams& params, double now);
    void Seek(double seconds, double now);
    // Lets go of the mixer source (which the caller recycles) and stops.
    void Release();
    // The mixer has gone with its sources: stop without touching it.
    void Forget();

    VoiceState State(double now) const;
    bool IsPlaying(double now) const { return State(now) == VoiceState::Playing; }
    // Seconds into the clip; 0 when stopped.
    double Time(double now) const;

  private:
    double SilentPosition(double now) const;

    unsigned source_ = 0;
    std::shared_ptr<const ClipData> clip_;
    VoiceState state_ = VoiceState::Stopped;
    VoiceParams params_;
    bool mixing_ = false;  // this playback runs on the mixer source
    // The silent clock: the clip position at anchorTime_, advancing at the pitch while playing.
    double anchorOffset_ = 0;
    double anchorTime_ = 0;
};

}  // namespace engine::audio
