// Making a pack, which only the build's packer and the tests do: a file of its own, so the app
// does not carry it.
#include <zstd.h>

#include <algorithm>

#include "engine/core/atomic_file.hpp"
#include "engine/platform/raster_cache.hpp"
#include "engine/platform/raster_pack.hpp"
#include "engine/platform/raster_pack_format.hpp"

namespace engine::platform {

namespace {
using namespace pack_format;
// Slow to pack, as quick to unpack as any level: the pack is made once, read on every start.
constexpr int kLevel = 19;
}  // namespace

bool RasterPack::Write(const std::string& file, std::vector<std::pair<std::uint64_t, std::string>> rasters,
                       std::string& why) {
    std::stable_sort(rasters.begin(), rasters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rasters.erase(std::unique(rasters.begin(), rasters.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  rasters.end());
    if (rasters.size() > kMostEntries) {
        why = "more rasters than a pack holds";
        return false;
    }
    std::string index, data;
    const std::uint64_t dataStart = kHeaderBytes + rasters.size() * kEntryBytes;
    ZSTD_CCtx* context = ZSTD_createCCtx();
    if (!context) {
        why = "no memory to pack";
        return false;
    }
    for (const auto& [key, raster] : rasters) {
        if (raster.empty() || raster.size() > kLargestEntry) {
            ZSTD_freeCCtx(context);
            why = "a raster of " + std::to_string(raster.size()) + " bytes";
            return false;
        }
        std::string packed(ZSTD_compressBound(raster.size()), '\0');
        const std::size_t n = ZSTD_compressCCtx(context, packed.data(), packed.size(), raster.data(), raster.size(), kLevel);
        if (ZSTD_isError(n)) {
            ZSTD_freeCCtx(context);
            why = ZSTD_getErrorName(n);
            return false;
        }
        Put(index, key, 8);
        Put(index, dataStart + data.size(), 8);
        Put(index, n, 4);
        Put(index, raster.size(), 4);
        data.append(packed.data(), n);
    }
    ZSTD_freeCCtx(context);
    std::string bytes(kMagic, sizeof(kMagic));
    Put(bytes, rasters.size(), 4);
    Put(bytes, 0, 4);
    Put(bytes, RasterCache::Hash(index, rasters.size()), 8);
    bytes += index;
    bytes += data;
    if (!WriteFileAtomic(file, bytes)) {
        why = "it could not be written";
        return false;
    }
    return true;
}

}  // namespace engine::platform
