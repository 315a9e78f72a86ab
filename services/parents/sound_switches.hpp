#pragma once
// The app-wide music and sound-effects switches. Kept in the stored settings and applied to the
// world's sound when the main scene starts and whenever a grown-up flips one. Each game's own
// sound switches still work inside them.
#include "engine/core/component.hpp"

namespace engine::audio {
class AudioSystem;
}

class SoundSwitches : public engine::Component {
  public:
    // At the first frame, before any game can play; a design-time load of the scene stays as it is.
    void Start() override;

    void SetMusic(bool on);
    void SetEffects(bool on);
    bool music() const { return music_; }
    bool effects() const { return effects_; }

    // What plays now across the app, and how much of it is heard.
    int playingSounds() const;
    int audibleSounds() const;

  private:
    void Apply();
    engine::audio::AudioSystem* audio_ = nullptr;
    bool music_ = true;
    bool effects_ = true;
};
