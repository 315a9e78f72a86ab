/*
 * Turns the fields of a scene object into playback, with one main voice for the clip and a list of
 * short-lived voices for one-shots. The first sound played binds the object to its world's system,
 * which supplies decoded clips and mixer sources. From then on gain, pitch and looping are worked
 * out afresh from the fields whenever they are pushed to a voice. A start position set while
 * stopped waits here until the next start uses it up. Unbinding stops the voices and hands their
 * mixer sources back.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/codec.hpp"

namespace engine::audio {
namespace {

// Pitch is kept to a range that the mixer and the silent clock both honour.
constexpr float kMinimumPitch = 0.0f;
constexpr float kMaximumPitch = 10.0f;

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Covers an object destroyed without OnDestroy; after a first release system_ is null, so a second
// one returns at once.
AudioSource::~AudioSource() {
    ReleaseAll();
}

double AudioSource::Now() const {
    // Sound runs on unscaled time: the time scale pauses the game, not what it plays.
    return world().time().unscaledTime;
}

// Volume is clamped to 0..1 but volumeScale only from below, so volume 0.5 with scale 3 gives a
// level of 1.5. With volume 0.5, scale 0.5 and an effects volume of 0.8 the gain is 0.2. One-shots
// pass looping as false, which makes them effects even when loop is set.
VoiceParams AudioSource::Params(float volumeScale, bool looping) const {
    VoiceParams p;
    const float level = std::clamp(Finite(volume, 1), 0.0f, 1.0f) * std::max(0.0f, Finite(volumeScale, 1));
    // The app-wide switch of the kind: a looping main clip is music, the rest effects.
    const float kind = system_ ? system_->kindVolume(looping ? SoundKind::Music : SoundKind::Effects) : 1.0f;
    p.gain = mute ? 0.0f : level * kind;
    p.pitch = std::clamp(Finite(pitch, 1), kMinimumPitch, kMaximumPitch);
    p.loop = looping;
    return p;
}

bool AudioSource::CanPlay(const char* what) const {
    if (enabled() && gameObject().activeInHierarchy()) return true;
    log::Warning("audio: {} on the disabled sound source of {} is ignored", what, gameObject().name);
    return false;
}

void AudioSource::BindSystem() {
    if (system_) {
        system_->MakeCurrent();
        return;
    }
    system_ = world().GetSystem<AudioSystem>();
    if (!system_) {
        // The world's own silent mixer, so sources keep their state as with a real one.
        log::Warning("audio: this world has no AudioSystem; sound sources run silently");
        system_ = &world().AddSystem<AudioSystem>(AudioOutput::Silent);
    }
    system_->Attach(*this);
    system_->MakeCurrent();
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    BindSystem();
    const double now = Now();
    // Resuming leaves the clip field unread, so a clip changed during the pause waits for a Play
    // from stopped or playing.
    if (main_.State(now) == VoiceState::Paused) {
        UnPause();
        return;
    }
    auto data = system_->Clip(clip);
    if (!data) {
        // No clip set: as with any unset reference, the step does nothing.
        main_.Stop();
        return;
    }
    // The main voice keeps its mixer source across Stop, so one is asked for only while it has
    // none; if the pool returned 0, the next start asks again.
    if (main_.source() == 0 && system_->mixing()) main_.SetSource(system_->AcquireSource());
    main_.Start(std::move(data), Params(1, loop), pendingTime_, now);
    // The position counts once: SetTime(3) while stopped makes the next Play start at 3 s, and the
    // one after at 0.
    pendingTime_ = 0;
}

void AudioSource::Pause() {
    if (!system_) return;
    system_->MakeCurrent();
    const double now = Now();
    main_.Pause(now);
    for (auto& s : oneShots_) s.voice.Pause(now);
}

void AudioSource::UnPause() {
    if (!system_) return;
    system_->MakeCurrent();
    const double now = Now();
    // Fields may have changed while paused; the playback resumes with the current ones.
    main_.Apply(Params(1, loop), now);
    main_.Resume(now);
    for (auto& s : oneShots_) {
        s.voice.Apply(Params(s.volumeScale, false), now);
        s.voice.Resume(now);
    }
}

void AudioSource::Stop() {
    // Cleared before the system check, so a position set on a source that never played is dropped
    // too.
    pendingTime_ = 0;
    if (!system_) return;
    system_->MakeCurrent();
    main_.Stop();
    for (auto& s : oneShots_) {
        const unsigned source = s.voice.source();
        s.voice.Release();
        system_->ReleaseSource(source);
    }
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    BindSystem();
    auto data = system_->Clip(oneShot);
    if (!data || !data->loaded) return;
    const double now = Now();
    // Finished one-shots go first, so that they do not count towards the limit and cost a running
    // one its place.
    Sync();
    if (oneShots_.size() >= kMaximumOneShots) {
        // A burst of one-shots should not take every mixer source; the oldest is nearly done.
        const unsigned source = oneShots_.front().voice.source();
        oneShots_.front().voice.Release();
        system_->ReleaseSource(source);
        oneShots_.erase(oneShots_.begin());
    }
    OneShot shot;
    shot.volumeScale = std::max(0.0f, Finite(volumeScale, 1));
    if (system_->mixing()) shot.voice.SetSource(system_->AcquireSource());
    shot.voice.Start(std::move(data), Params(shot.volumeScale, false), 0, now);
    oneShots_.push_back(std::move(shot));
}

bool AudioSource::isPlaying() const {
    return PlayingVoiceCount() > 0;
}

int AudioSource::PlayingVoiceCount(Heard heard) const {
    if (!system_) return 0;
    system_->MakeCurrent();
    const double now = Now();
    auto counts = [&](const Voice& v) { return v.IsPlaying(now) && (heard == Heard::Any || v.gain() > 0); };
    int count = counts(main_) ? 1 : 0;
    for (const auto& s : oneShots_) count += counts(s.voice) ? 1 : 0;
    return count;
}

double AudioSource::time() const {
    if (!system_) return pendingTime_;
    system_->MakeCurrent();
    const double now = Now();
    if (main_.State(now) == VoiceState::Stopped) return pendingTime_;
    return main_.Time(now);
}

void AudioSource::SetTime(double seconds) {
    seconds = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (system_) {
        system_->MakeCurrent();
        const double now = Now();
        // A paused voice seeks just as a playing one does; only a stopped one leaves the position
        // for the next Play.
        if (main_.State(now) != VoiceState::Stopped) {
            main_.Seek(seconds, now);
            return;
        }
    }
    pendingTime_ = seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    ReleaseAll();
}

// Does not make the mixer current itself: the end-of-frame loop and PlayOneShot have done so
// before they call it.
void AudioSource::Sync() {
    if (!system_) return;
    const double now = Now();
    main_.Apply(Params(1, loop), now);
    // The predicate also gives the mixer source back, which works because it runs once per
    // element.
    std::erase_if(oneShots_, [&](OneShot& s) {
        if (s.voice.State(now) == VoiceState::Stopped) {
            const unsigned source = s.voice.source();
            s.voice.Release();
            system_->ReleaseSource(source);
            return true;
        }
        s.voice.Apply(Params(s.volumeScale, false), now);
        return false;
    });
}

void AudioSource::ReleaseAll() {
    if (!system_) return;
    system_->MakeCurrent();
    Stop();
    const unsigned source = main_.source();
    main_.Release();
    system_->ReleaseSource(source);
    // Without this the system would go on calling Sync through a pointer to a destroyed object.
    system_->Detach(*this);
    system_ = nullptr;
}

// Called from the system's destructor while it walks its list, so it neither detaches nor returns
// mixer sources; the system deletes those itself.
void AudioSource::Forget() {
    main_.Forget();
    for (auto& s : oneShots_) s.voice.Forget();
    oneShots_.clear();
    system_ = nullptr;
}

void RegisterAudioTypes() {
    if (!meta::Registry::Get().Find(typeid(Component))) meta::RegisterCoreTypes();
    meta::Register<AudioSource, Component>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property<bool>(
            "isPlaying", [](const AudioSource& s) { return s.isPlaying(); }, nullptr)
        .Property<double>(
            "time", [](const AudioSource& s) { return s.time(); },
            [](AudioSource& s, const double& seconds) { s.SetTime(seconds); })
        .Op("Play", &AudioSource::Play)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("Stop", &AudioSource::Stop);
}

}  // namespace engine::audio
