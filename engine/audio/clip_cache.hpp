#pragma once
// Sound clips decoded once and kept for the run: the file's samples as 16-bit PCM in a mixer
// buffer, with the clip's length. A clip that cannot be read is logged once and plays as
// silence.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/assets.hpp"

namespace engine::audio {

struct ClipData {
    std::string path;  // as the clip names it, under the assets folder
    // False for a missing or unreadable file: such a clip has no length and plays nothing.
    bool loaded = false;
    int channels = 0;
    int sampleRate = 0;
    std::int64_t samples = 0;  // frames, one sample per channel each
    double length = 0;         // seconds
    unsigned buffer = 0;       // the mixer's buffer; 0 without a mixer
};

// Without a mixer only the file's header is read: sources still need the clip's length.
enum class ClipDecode { Samples, HeaderOnly };

class ClipCache {
  public:
    explicit ClipCache(ClipDecode decode) : decode_(decode) {}
    ~ClipCache();
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;

    // The decoded clip, loading it on first use; null for an empty clip reference.
    std::shared_ptr<const ClipData> Get(const AudioClip& clip);
    // Frees every buffer. The mixer's context must be current and no source may hold one.
    void Clear();
    std::size_t size() const { return clips_.size(); }

    // Longer files are refused rather than decoded into memory.
    static constexpr double kMaximumSeconds = 20 * 60;

  private:
    std::shared_ptr<ClipData> Load(const std::string& clipPath, const std::string& filePath) const;

    ClipDecode decode_;
    // Keyed by the resolved file path, so a changed assets folder does not serve stale clips.
    std::unordered_map<std::string, std::shared_ptr<ClipData>> clips_;
};

}  // namespace engine::audio
