/*
 * Loads sound files and keeps the results by full file path. Get answers from the map or calls
 * Load, which checks the file, reads its header through libsndfile and, in Samples mode, decodes
 * it to 16-bit samples in an OpenAL buffer. A failed load still returns a clip, but leaves before
 * loaded is set to true. Buffers are freed only by Clear, which needs their context to be current.
 */
#include "engine/audio/clip_cache.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/al_error.hpp"
#include "engine/audio/sndfile.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace engine::audio {

namespace {

// Closes the file on each return path of Load once it has been opened.
struct SndFileCloser {
    void operator()(SNDFILE* f) const { sndfile::Library().close(f); }
};
using SndFile = std::unique_ptr<SNDFILE, SndFileCloser>;

std::int16_t ToPcm16(float v) {
    // Float sources (Vorbis, float WAV) may overshoot full scale slightly.
    const float clamped = std::clamp(v, -1.0f, 1.0f);
    // 0.5 gives 16383.5 and rounds to 16384; 1.2 is clamped and gives 32767. The lowest result is
    // -32767, so both directions scale alike.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

ClipCache::~ClipCache() {
    // Buffers are freed by the mixer through Clear; without a context there is nothing to free.
    clips_.clear();
}

std::shared_ptr<const ClipData> ClipCache::Get(const AudioClip& clip) {
    if (!clip) return nullptr;
    const std::string filePath = paths::Join(paths::AssetsFolder(), clip.path);
    if (auto it = clips_.find(filePath); it != clips_.end()) return it->second;
    auto data = Load(clip.path, filePath);
    // Failed loads are stored too, so a missing file is logged once rather than at each request,
    // and is not tried again until Clear.
    clips_.emplace(filePath, data);
    return data;
}

void ClipCache::Clear() {
    for (auto& [path, clip] : clips_)
        if (clip->buffer != 0) {
            al::alDeleteBuffers(1, &clip->buffer);
            // Others may still hold this clip through their shared pointer; zero tells them the
            // buffer is gone.
            clip->buffer = 0;
        }
    if (const ALenum error = al::alGetError(); error != AL_NO_ERROR)
        log::Error("audio: freeing clip buffers failed: {}", AlErrorText(error));
    clips_.clear();
}

std::shared_ptr<ClipData> ClipCache::Load(const std::string& clipPath, const std::string& filePath) const {
    auto data = std::make_shared<ClipData>();
    data->path = clipPath;

    // Opened without waiting and looked at before anything is read: a FIFO or a device in a
    // clip's place would otherwise hold the frame loop in open() or read() for ever.
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        log::Error("audio: cannot open sound clip {}: {}", filePath, std::strerror(errno));
        return data;
    }
    struct stat st {};
    // Looks at the open descriptor rather than the path, so the file checked is the one read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log::Error("audio: sound clip {} is not a regular file; not read", filePath);
        ::close(fd);
        return data;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const sndfile::Functions& sf = sndfile::Library();
    if (!sf.usable()) {
        // Why was logged when the library failed to open; the clip stays silent.
        ::close(fd);
        return data;
    }
    SF_INFO info{};
    // SF_TRUE hands the descriptor to libsndfile, which is why the returns below do not close it.
    SndFile file(sf.open_fd(fd, SFM_READ, &info, SF_TRUE));
    if (!file) {
        // There is no handle to ask after a failed open; a null one gives the error of that open.
        log::Error("audio: cannot open sound clip {}: {}", filePath, sf.strerror(nullptr));
        return data;
    }
    if (info.channels != 1 && info.channels != 2) {
        log::Error("audio: sound clip {} has {} channels; only mono and stereo play", filePath,
                   info.channels);
        return data;
    }
    // Also keeps zero out of the divisions by the rate below.
    if (info.samplerate < 1000 || info.samplerate > 384000) {
        log::Error("audio: sound clip {} has an unusable sample rate of {} Hz", filePath, info.samplerate);
        return data;
    }
    if (info.frames <= 0) {
        log::Error("audio: sound clip {} has no samples", filePath);
        return data;
    }
    // Judged from the header, before memory is reserved: a minute of stereo at 48000 Hz takes
    // 11,520,000 bytes as 16-bit samples.
    if (static_cast<double>(info.frames) / info.samplerate > kMaximumSeconds) {
        log::Error("audio: sound clip {} is longer than {} minutes and is not loaded", filePath,
                   kMaximumSeconds / 60);
        return data;
    }

    // Set before decoding, so a clip that fails later still carries its format, though not its
    // length.
    data->channels = info.channels;
    data->sampleRate = info.samplerate;
    data->samples = info.frames;

    if (decode_ == ClipDecode::Samples) {
        std::vector<std::int16_t> pcm;
        pcm.reserve(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
        sf_count_t total = 0;
        while (total < info.frames) {
            // 10000 frames are read as 4096, 4096 and 1808.
            const sf_count_t want = std::min<sf_count_t>(4096, info.frames - total);
            const sf_count_t got = sf.readf_float(file.get(), chunk.data(), want);
            // Ends the loop when the file holds less than its header claims; total would otherwise
            // stop growing.
            if (got <= 0) break;
            for (sf_count_t i = 0; i < got * info.channels; ++i)
                pcm.push_back(ToPcm16(chunk[static_cast<std::size_t>(i)]));
            total += got;
        }
        if (total == 0) {
            log::Error("audio: sound clip {} could not be decoded: {}", filePath, sf.strerror(file.get()));
            return data;
        }
        if (total < info.frames)
            log::Warning("audio: sound clip {} is cut short: {} of {} frames decoded", filePath, total,
                         info.frames);
        // The decoded count replaces the header's, so the length below matches what is heard.
        data->samples = total;

        al::alGetError();
        ALuint buffer = 0;
        al::alGenBuffers(1, &buffer);
        if (al::alGetError() != AL_NO_ERROR) {
            log::Error("audio: no mixer buffer for sound clip {}", filePath);
            return data;
        }
        const ALenum format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        // The size is in bytes: 1000 stereo frames are 2000 samples and 4000 bytes. OpenAL copies
        // them, so pcm may go at the end of this block.
        al::alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     info.samplerate);
        if (const ALenum error = al::alGetError(); error != AL_NO_ERROR) {
            log::Error("audio: the mixer refused sound clip {}: {}", filePath, AlErrorText(error));
            // Clear could not free this buffer, as the clip does not refer to it yet.
            al::alDeleteBuffers(1, &buffer);
            return data;
        }
        data->buffer = buffer;
    }

    // HeaderOnly mode arrives here without a buffer, and the clip still counts as loaded with a
    // known length: 96000 frames at 48000 Hz are 2 seconds.
    data->length = static_cast<double>(data->samples) / data->sampleRate;
    data->loaded = true;
    return data;
}

}  // namespace engine::audio
