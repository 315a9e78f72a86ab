/*
 * Keeps two on/off switches in step with the stored settings and the sound heard. Start reads
 * both, a missing one counting as on; it and the two setters end in Apply, which turns them into
 * volumes of 1 or 0.
 */
#include "services/parents/sound_switches.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/stored_settings.hpp"
#include "engine/core/world.hpp"
#include "services/parents/parents_store.hpp"

using engine::audio::AudioSystem;
using engine::audio::SoundKind;

void SoundSwitches::Start() {
    audio_ = world().GetSystem<AudioSystem>();
    music_ = world().settings().GetInt(parents::keys::kMusic, 1) != 0;
    effects_ = world().settings().GetInt(parents::keys::kEffects, 1) != 0;
    Apply();
}

void SoundSwitches::SetMusic(bool on) {
    // The setting is written just on a change, but Apply runs either way, so repeating a value
    // sends the volumes again.
    if (on != music_) world().settings().SetInt(parents::keys::kMusic, on ? 1 : 0);
    music_ = on;
    Apply();
}

void SoundSwitches::SetEffects(bool on) {
    if (on != effects_) world().settings().SetInt(parents::keys::kEffects, on ? 1 : 0);
    effects_ = on;
    Apply();
}

void SoundSwitches::Apply() {
    // Without an audio system the switches still load and save.
    if (!audio_) return;
    audio_->SetKindVolume(SoundKind::Music, music_ ? 1.0f : 0.0f);
    audio_->SetKindVolume(SoundKind::Effects, effects_ ? 1.0f : 0.0f);
    engine::log::Info("app sound: music {}, effects {}", music_ ? "on" : "off", effects_ ? "on" : "off");
}

int SoundSwitches::playingSounds() const { return audio_ ? audio_->PlayingSourceCount() : 0; }

int SoundSwitches::audibleSounds() const { return audio_ ? audio_->AudibleSourceCount() : 0; }
