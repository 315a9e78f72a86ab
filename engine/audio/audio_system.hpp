#pragma once
// The sound layer of a world: the mixer (the default sound device, or a loopback device whose
// output a test reads back), the clip cache, the pool of mixer sources and the listener volume.
// Added with world.AddSystem<AudioSystem>(AudioOutput::...). When no device can be opened the
// system logs one error and sources keep their state silently; nothing else changes for them.
// The mixer opens when the first sound plays: a screen that plays nothing pays nothing for it.
// A world without one gets a silent one from the first sound source that plays.
#include <memory>
#include <vector>

#include "engine/audio/clip_cache.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/world.hpp"

namespace engine::audio {

class AudioSource;

// What a playback is, for the app-wide switches: music is what a source plays in a loop, effects
// everything else (one-shots and clips played once).
enum class SoundKind { Music, Effects };

enum class AudioOutput {
    Device,    // the platform's default sound device
    Loopback,  // mixed on demand into memory through Render (tests)
    Silent,    // no mixer at all: sources only keep their state
};

class AudioSystem final : public WorldSystem {
  public:
    explicit AudioSystem(AudioOutput output = AudioOutput::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // True while a mixer runs or is waiting for the first sound; false when sources keep their
    // state silently.
    bool mixing() const;
    // Mixing into memory: the loopback output, unless opening it on the first sound failed.
    bool isLoopback() const;
    // The mixer has been opened (by the first sound played).
    bool mixerOpen() const { return mixer_ != nullptr; }

    // The loopback device's format: interleaved stereo floats at this rate.
    static constexpr int kLoopbackRate = 48000;
    static constexpr int kLoopbackChannels = 2;
    // Mixes the next `frames` frames of everything that plays. Sources advance by exactly that
    // much, whatever the world's clock does. Empty, with a log line, unless on the loopback.
    std::vector<float> Render(int frames);

    // The decoded clip (loaded on first use); null for an empty clip reference.
    std::shared_ptr<const ClipData> Clip(const AudioClip& clip);

    // The volume of everything heard, 0..1, on top of each source's own.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    // The volume of one kind of sound across the whole app, 0..1, on top of each source's own
    // volume and mute (which still work inside it). Reaches playing sources at the end of the frame.
    void SetKindVolume(SoundKind kind, float volume);
    float kindVolume(SoundKind kind) const { return kind == SoundKind::Music ? musicVolume_ : effectsVolume_; }

    // Playbacks under way now, main clips and one-shots, muted ones included; paused ones not.
    int PlayingSourceCount() const;
    // Of those, the ones heard: not muted, not at volume 0 by their source or their kind.
    int AudibleSourceCount() const;
    // Mixer sources made so far; they are recycled, so this stays at the most ever used at once.
    std::size_t mixerSourceCount() const;

    // Field changes of the frame reach the mixer here; finished one-shots give back their source.
    void OnEndOfFrame() override;

    // Used by AudioSource.
    // A mixer source, or 0 to play silently (no mixer, or the mixer has no source left).
    unsigned AcquireSource();
    void ReleaseSource(unsigned source);
    void Attach(AudioSource& source);
    void Detach(AudioSource& source);
    // Makes this system's mixer the one the next calls go to; false without a mixer.
    bool MakeCurrent() const;

  private:
    struct Mixer;
    // Opens the mixer if it waits for its first use; false when there is none.
    bool EnsureMixer();
    bool OpenDevice();
    bool OpenLoopback();
    void CloseMixer();

    AudioOutput output_;
    bool pending_ = false;  // the mixer opens on first use
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<ClipCache> clips_;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace engine::audio
