/*
 * Plays a world's sounds through OpenAL, which it opens late. The constructor only notes in
 * pending_ that a mixer is wanted; Clip and AcquireSource call EnsureMixer, which tries once and
 * leaves mixer_ set or null for good. Work on sources, buffers and the listener needs this
 * system's context to be current: StartMixing sets it and MakeCurrent restores it. Source names
 * circulate between AcquireSource and ReleaseSource through a free list until CloseMixer deletes
 * them. Each attached AudioSource pushes its own state at the end of the frame.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/al_error.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"

namespace engine::audio {

namespace {

std::string DeviceName(ALCdevice* device) {
    const ALCchar* name = al::alcGetString(device, ALC_DEVICE_SPECIFIER);
    return name ? std::string(name) : std::string("the sound device");
}

// A context on the device, made current; null (the device closed again) when it cannot mix.
ALCcontext* StartMixing(ALCdevice* device, const ALCint* attributes, const std::string& deviceName) {
    // Takes over the device on failure: it is closed here, so a caller that gets null must not
    // close it again.
    ALCcontext* context = al::alcCreateContext(device, attributes);
    if (context && al::alcMakeContextCurrent(context)) return context;
    log::Error("audio: {} could not start mixing; sound sources run silently", deviceName);
    if (context) al::alcDestroyContext(context);
    al::alcCloseDevice(device);
    return nullptr;
}

}  // namespace

// Exists only once both device and context are open. A source handed back is in freeSources and
// stays in allSources, so allSources is the full list to delete at the end.
struct AudioSystem::Mixer {
    Mixer(ALCdevice* d, ALCcontext* c, LPALCRENDERSAMPLESSOFT r = nullptr)
        : device(d), context(c), render(r) {}
    ALCdevice* device;
    ALCcontext* context;
    LPALCRENDERSAMPLESSOFT render;  // set on the loopback only
    std::vector<ALuint> allSources;
    std::vector<ALuint> freeSources;
    bool exhausted = false;  // logged that no source was left; reset when one comes back
};

AudioSystem::AudioSystem(AudioOutput output) : output_(output) {
    // Nothing of OpenAL is opened yet, not even the library: that waits for the first sound.
    pending_ = output != AudioOutput::Silent;
    // The decode mode has to match the output, because decoding samples also creates OpenAL
    // buffers. A silent system reads headers only and so never touches OpenAL for a clip.
    clips_ = std::make_unique<ClipCache>(pending_ ? ClipDecode::Samples : ClipDecode::HeaderOnly);
}

bool AudioSystem::EnsureMixer() {
    if (!pending_) return mixer_ != nullptr;
    // Cleared before the attempt, so a failed opening is neither retried nor logged again: later
    // calls return false from the first line.
    pending_ = false;
    const bool opened = output_ == AudioOutput::Device ? OpenDevice() : OpenLoopback();
    // The cache replaced here is still empty, since Clip calls EnsureMixer before its first
    // lookup, so no buffer is lost with it.
    if (!opened) {
        // Without a mixer clips are only measured, never decoded into buffers.
        clips_ = std::make_unique<ClipCache>(ClipDecode::HeaderOnly);
        return false;
    }
    // A volume set while the mixer was pending was only stored; this applies it.
    al::alListenerf(AL_GAIN, listenerVolume_);
    return true;
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system only in odd teardown orders; they then go silent.
    for (AudioSource* s : sources_) s->Forget();
    sources_.clear();
    CloseMixer();
}

bool AudioSystem::OpenDevice() {
    ALCdevice* device = al::alcOpenDevice(nullptr);
    if (!device) {
        log::Error("audio: no sound device could be opened; sound sources run silently");
        return false;
    }
    const std::string name = DeviceName(device);
    ALCcontext* context = StartMixing(device, nullptr, name);
    if (!context) return false;
    mixer_ = std::make_unique<Mixer>(device, context);
    log::Info("audio: playing on {}", name);
    return true;
}

bool AudioSystem::OpenLoopback() {
    // Asked with a null device because the loopback functions are needed before there is a device
    // to ask.
    if (!al::alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::Error("audio: the mixer has no loopback device (ALC_SOFT_loopback); sound sources run silently");
        return false;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al::alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        al::alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(al::alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    // The order matters: the format query runs only once the device and the function pointers are
    // known to exist.
    if (!device || !supported || !render ||
        !supported(device, kLoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        log::Error("audio: the loopback device could not be opened; sound sources run silently");
        if (device) al::alcCloseDevice(device);
        return false;
    }
    // No limiter and no HRTF: what is measured is the plain sum of the sources.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = StartMixing(device, attributes, "the loopback device");
    if (!context) return false;
    mixer_ = std::make_unique<Mixer>(device, context, render);
    return true;
}

// The order of teardown is fixed by OpenAL. Sources go first, as a buffer still attached to one
// cannot be deleted; the buffers follow while the context is current; the context is then released
// and destroyed, and the device closes last because it cannot close while it has a context.
void AudioSystem::CloseMixer() {
    if (!mixer_) {
        clips_.reset();
        return;
    }
    MakeCurrent();
    if (!mixer_->allSources.empty())
        al::alDeleteSources(static_cast<ALsizei>(mixer_->allSources.size()), mixer_->allSources.data());
    if (clips_) clips_->Clear();
    clips_.reset();
    al::alcMakeContextCurrent(nullptr);
    al::alcDestroyContext(mixer_->context);
    al::alcCloseDevice(mixer_->device);
    mixer_.reset();
}

bool AudioSystem::mixing() const {
    return mixer_ != nullptr || pending_;
}
bool AudioSystem::isLoopback() const {
    return output_ == AudioOutput::Loopback && (pending_ || (mixer_ && mixer_->render));
}

bool AudioSystem::MakeCurrent() const {
    if (!mixer_) return false;
    // Only one context is current per process; another world's system may have taken it.
    if (al::alcGetCurrentContext() != mixer_->context) al::alcMakeContextCurrent(mixer_->context);
    return true;
}

// Returns interleaved samples, so 480 frames give 960 floats, or 10 ms at 48000 Hz. A negative
// count is raised to 0 in the pending case, where the cast to size_t would otherwise make it
// enormous.
std::vector<float> AudioSystem::Render(int frames) {
    // Nothing has played yet: silence, without opening the mixer for it.
    if (isLoopback() && pending_) return std::vector<float>(static_cast<std::size_t>(std::max(frames, 0)) * kLoopbackChannels);
    if (!isLoopback()) {
        log::Error("audio: Render needs the loopback output");
        return {};
    }
    if (frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * kLoopbackChannels);
    // Past the checks above the mixer exists and has its render function. That function takes the
    // device, so no context has to be current.
    mixer_->render(mixer_->device, out.data(), frames);
    return out;
}

// An empty clip does not open the mixer, and the cache answers null for it.
std::shared_ptr<const ClipData> AudioSystem::Clip(const AudioClip& clip) {
    // Buffers belong to the context they are made in.
    if (clip) EnsureMixer();
    MakeCurrent();
    return clips_->Get(clip);
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!MakeCurrent()) return;
    al::alListenerf(AL_GAIN, listenerVolume_);
    if (const ALenum error = al::alGetError(); error != AL_NO_ERROR)
        log::Error("audio: setting the listener volume failed: {}", AlErrorText(error));
}

void AudioSystem::SetKindVolume(SoundKind kind, float volume) {
    // NaN would pass through clamp unchanged, so a value that is not finite counts as full volume.
    // 1.5 becomes 1, -0.2 becomes 0 and NaN becomes 1.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    (kind == SoundKind::Music ? musicVolume_ : effectsVolume_) = v;
}

int AudioSystem::PlayingSourceCount() const {
    int count = 0;
    // Counts voices, not AudioSource objects: one object playing its main clip and two one-shots
    // adds 3.
    for (const AudioSource* s : sources_) count += s->PlayingVoiceCount();
    return count;
}

int AudioSystem::AudibleSourceCount() const {
    int count = 0;
    for (const AudioSource* s : sources_) count += s->PlayingVoiceCount(AudioSource::Heard::Only);
    return count;
}

std::size_t AudioSystem::mixerSourceCount() const {
    return mixer_ ? mixer_->allSources.size() : 0;
}

// Sync runs without a mixer too, since the result of MakeCurrent is ignored. It must not attach or
// detach sources, which would change the list during this loop.
void AudioSystem::OnEndOfFrame() {
    MakeCurrent();
    for (AudioSource* s : sources_) s->Sync();
}

unsigned AudioSystem::AcquireSource() {
    EnsureMixer();
    if (!MakeCurrent()) return 0;
    // The source released last is reused first. Neither this path nor ReleaseSource resets it, so
    // it arrives with the settings its last user left, on top of the set-up done once below.
    if (!mixer_->freeSources.empty()) {
        const ALuint source = mixer_->freeSources.back();
        mixer_->freeSources.pop_back();
        return source;
    }
    // Drops any earlier error, so that the check below reports on alGenSources alone.
    al::alGetError();
    ALuint source = 0;
    al::alGenSources(1, &source);
    if (al::alGetError() != AL_NO_ERROR || source == 0) {
        // Logged once per shortage: the flag holds back further lines until ReleaseSource returns
        // a source.
        if (!mixer_->exhausted)
            log::Error("audio: the mixer has no sound source left ({} in use); further sounds play silently",
                       mixer_->allSources.size());
        mixer_->exhausted = true;
        return 0;
    }
    // Sound here is flat: every source sits on the listener, so nothing is panned or attenuated.
    al::alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al::alSource3f(source, AL_POSITION, 0, 0, 0);
    al::alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    // A failed set-up is only logged; the source is still recorded and handed out.
    if (const ALenum error = al::alGetError(); error != AL_NO_ERROR)
        log::Error("audio: setting up a sound source failed: {}", AlErrorText(error));
    mixer_->allSources.push_back(source);
    return source;
}

// Source 0 stands for silent playback and is ignored, as is any release after the mixer has
// closed. Release each acquired source once: a second release would list it twice and let two
// voices share it.
void AudioSystem::ReleaseSource(unsigned source) {
    if (!mixer_ || source == 0) return;
    mixer_->freeSources.push_back(source);
    mixer_->exhausted = false;
}

void AudioSystem::Attach(AudioSource& source) {
    // Attaching again changes nothing; a duplicate would be synced twice a frame and counted
    // twice.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Detach(AudioSource& source) {
    std::erase(sources_, &source);
}

}  // namespace engine::audio
