#pragma once
// A video's sound on the mixer: one mixer source fed with queued buffers of 16-bit stereo.
// Without a mixer (no sound system, or one that plays silently) every call does nothing.
#include <cstdint>
#include <vector>

namespace engine::audio {
class AudioSystem;
}

namespace engine::video {

class SoundStream {
  public:
    explicit SoundStream(audio::AudioSystem* system);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // A mixer source is playing this stream's buffers.
    bool active() const { return source_ != 0; }
    // Buffers queued and not yet played out.
    int pendingBuffers();
    // Queues interleaved stereo samples at the decoder's rate; playback starts on Play.
    void Queue(const std::vector<std::int16_t>& samples);
    // Plays (or keeps playing after running dry); pauses keep what is queued.
    void Play();
    void Pause();
    // Drops everything queued.
    void Flush();
    void SetVolume(float volume);

  private:
    void Recycle();

    audio::AudioSystem* system_;
    unsigned source_ = 0;
    std::vector<unsigned> freeBuffers_;
    std::vector<unsigned> allBuffers_;
    int queued_ = 0;
    float volume_ = -1;
};

}  // namespace engine::video
