#pragma once
// A read-only pack of rasters made when the app is built and installed with its assets, so the
// first start after an install (or after the picture cache is dropped) reads every screen's
// pictures instead of rasterising them. Each entry is a picture cache file's bytes, compressed
// with zstd and found by the key in its header; the picture cache checks what it reads from the
// pack as it checks its own files. The pack is read with bounded reads only: a damaged index
// or entry is a log line and the picture is rasterised as if there were no pack.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

class RasterPack {
public:
    // The pack's name beside the assets (installed) or beside the program (in a build folder).
    static constexpr const char* kFileName = "pictures.pack";
    // What a pack may hold at the most; a larger count or entry is not ours.
    static constexpr std::uint32_t kMostEntries = 1u << 16;
    static constexpr std::uint32_t kLargestEntry = 64u << 20;

    // Opens the pack and reads its index; a missing, unreadable or damaged pack is empty (a
    // missing one silently: `Open` says which).
    explicit RasterPack(const std::string& file);
    ~RasterPack();
    RasterPack(const RasterPack&) = delete;
    RasterPack& operator=(const RasterPack&) = delete;

    // The pack beside the assets, else the one beside the program; null (logged) when neither
    // opens.
    static std::shared_ptr<const RasterPack> OpenShipped(const std::string& assetsFolder,
                                                         const std::string& programFolder);

    enum class Lookup { Missing, Found, Damaged };
    // The raster stored for the key, at most `most` bytes once unpacked. Damaged: `why` says how.
    Lookup Read(std::uint64_t key, std::size_t most, std::string& raster, std::string& why) const;

    bool opened() const { return fd_ >= 0; }
    std::size_t size() const { return index_.size(); }
    const std::string& file() const { return file_; }

    // Writes the rasters (picture cache files' bytes with their keys) as a pack, atomically;
    // a key given twice is kept once. False with `why` when it cannot be written.
    static bool Write(const std::string& file, std::vector<std::pair<std::uint64_t, std::string>> rasters,
                      std::string& why);

private:
    struct Entry {
        std::uint64_t key = 0, offset = 0;
        std::uint32_t packed = 0, raw = 0;
    };
    std::string file_;
    int fd_ = -1;
    std::vector<Entry> index_;  // sorted by key
};

}  // namespace engine::platform
