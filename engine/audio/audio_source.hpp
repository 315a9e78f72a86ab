#pragma once
// A sound source on a scene object: one clip with volume, pitch, loop and mute, plus one-shot
// sounds played over it. It takes its mixer source from the world's AudioSystem on first use
// and gives it back when destroyed.
//
// What a caller can rely on:
// - Changes to volume, pitch, loop and mute reach the mixer at the end of the frame, or at once
//   with the next operation on the source.
// - A clip change takes effect at the next Play.
// - Mute silences the source but it keeps playing: isPlaying stays true and time runs on.
// - Play on a paused source resumes it; on a playing one it starts the clip again.
// - Pause, UnPause and Stop act on the one-shots too; volume, pitch and mute apply to them.
// - The world's time scale does not slow sound: a game pause stops only what the game stops.
// - The AudioSystem's music and effects volumes scale it on top of all this: the main clip
//   counts as music while it loops, everything else as effects.
// - A disabled source, or one on an inactive object, does not play; disabling stops it.
// - playOnAwake plays the clip each time the source is enabled.
#include <vector>

#include "engine/audio/voice.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"

namespace engine::audio {

class AudioSystem;

class AudioSource final : public Component {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    AudioClip clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays the clip once over whatever this source plays, at volume * volumeScale.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);

    // The main clip or a one-shot is playing (also while muted; not while paused).
    bool isPlaying() const;
    // Seconds into the main clip. Setting it seeks; on a stopped source the next Play starts there.
    double time() const;
    void SetTime(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Used by AudioSystem.
    // Pushes field changes to the mixer and recycles the sources of finished one-shots.
    void Sync();
    enum class Heard { Any, Only };
    // Playing voices; with Heard::Only, just those at a gain above 0.
    int PlayingVoiceCount(Heard heard = Heard::Any) const;
    // The system is going away with its mixer.
    void Forget();

    // Past this many one-shots at once on one source, the oldest is cut for the new one.
    static constexpr std::size_t kMaximumOneShots = 16;

  private:
    struct OneShot {
        Voice voice;
        float volumeScale = 1;
    };

    bool CanPlay(const char* what) const;
    // Binds the source to its world's AudioSystem (or the silent fallback) and its mixer.
    void BindSystem();
    VoiceParams Params(float volumeScale, bool looping) const;
    double Now() const;
    void ReleaseAll();

    AudioSystem* system_ = nullptr;
    Voice main_;
    std::vector<OneShot> oneShots_;
    double pendingTime_ = 0;  // where the next Play from stopped starts
};

// Registers AudioSource with the reflection registry.
void RegisterAudioTypes();

}  // namespace engine::audio
