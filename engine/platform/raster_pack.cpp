#include "engine/platform/raster_pack.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/platform/raster_cache.hpp"

namespace engine::platform {

namespace {

// Layout, little-endian: the magic, the entry count, a reserved zero, a hash of the index, then
// the index (key, offset from the start of the file, packed and unpacked size, per entry,
// sorted by key) and the packed entries.
constexpr char kMagic[8] = {'Z', 'B', 'P', 'I', 'C', 'S', '0', '1'};
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 4 + 4 + 8;
constexpr std::size_t kEntryBytes = 8 + 8 + 4 + 4;
// Slow to pack, as quick to unpack as any level: the pack is made once, read on every start.
constexpr int kLevel = 19;

void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint64_t Take(const char* in, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// Reads exactly `size` bytes at `offset`; false when the file ends first or the read fails.
bool ReadAt(int fd, char* out, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

RasterPack::RasterPack(const std::string& file) : file_(file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    const char* problem = nullptr;
    struct stat st {};
    std::string header(kHeaderBytes, '\0');
    std::vector<Entry> index;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "not a file";
    } else if (!ReadAt(fd, header.data(), kHeaderBytes, 0) || std::memcmp(header.data(), kMagic, sizeof(kMagic)) != 0) {
        problem = "not a pack of pictures";
    } else {
        const auto fileBytes = static_cast<std::uint64_t>(st.st_size);
        const auto count = static_cast<std::uint32_t>(Take(header.data() + 8, 4));
        const std::uint64_t indexHash = Take(header.data() + 16, 8);
        const std::uint64_t indexBytes = std::uint64_t{count} * kEntryBytes;
        std::string bytes;
        if (count > kMostEntries || Take(header.data() + 12, 4) != 0 || kHeaderBytes + indexBytes > fileBytes) {
            problem = "cut short or of the wrong size";
        } else {
            bytes.resize(indexBytes);
            if (!ReadAt(fd, bytes.data(), bytes.size(), kHeaderBytes)) problem = "cut short or of the wrong size";
            else if (RasterCache::Hash(bytes, count) != indexHash) problem = "damaged";
        }
        for (std::uint32_t i = 0; !problem && i < count; ++i) {
            const char* p = bytes.data() + std::size_t{i} * kEntryBytes;
            Entry e{Take(p, 8), Take(p + 8, 8), static_cast<std::uint32_t>(Take(p + 16, 4)),
                    static_cast<std::uint32_t>(Take(p + 20, 4))};
            // Every entry inside the file, after the index, in key order, of a size we make.
            if (e.offset > fileBytes || e.packed > fileBytes - e.offset)
                problem = "cut short or of the wrong size";
            else if (e.offset < kHeaderBytes + indexBytes || e.packed == 0 || e.raw == 0 || e.raw > kLargestEntry ||
                     (!index.empty() && index.back().key >= e.key))
                problem = "damaged";
            else
                index.push_back(e);
        }
    }
    if (problem) {
        log::Warning("shipped pictures {} are {}; pictures are rasterised instead", file, problem);
        ::close(fd);
        return;
    }
    fd_ = fd;
    index_ = std::move(index);
}

RasterPack::~RasterPack() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<const RasterPack> RasterPack::OpenShipped(const std::string& assetsFolder,
                                                          const std::string& programFolder) {
    for (const std::string& folder : {assetsFolder, programFolder}) {
        if (folder.empty()) continue;
        const std::string file = paths::Join(folder, kFileName);
        if (!FileExists(file)) continue;
        auto pack = std::make_shared<const RasterPack>(file);
        if (!pack->opened()) return nullptr;  // logged
        log::Info("shipped pictures: {} ({} rasters)", file, pack->size());
        return pack;
    }
    log::Info("no shipped pictures beside the assets or the program; pictures are rasterised on first use");
    return nullptr;
}

RasterPack::Lookup RasterPack::Read(std::uint64_t key, std::size_t most, std::string& raster,
                                    std::string& why) const {
    const auto it = std::lower_bound(index_.begin(), index_.end(), key,
                                     [](const Entry& e, std::uint64_t k) { return e.key < k; });
    if (it == index_.end() || it->key != key) return Lookup::Missing;
    if (it->raw > most) {
        why = "larger than the picture can be";
        return Lookup::Damaged;
    }
    std::string packed(it->packed, '\0');
    if (!ReadAt(fd_, packed.data(), packed.size(), it->offset)) {
        why = "cut short";
        return Lookup::Damaged;
    }
    // The frame must say it unpacks to exactly the size the index gives before anything is
    // unpacked, and must fill it.
    const unsigned long long stated = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (stated != it->raw) {
        why = "damaged";
        return Lookup::Damaged;
    }
    raster.resize(it->raw);
    const std::size_t n = ZSTD_decompress(raster.data(), raster.size(), packed.data(), packed.size());
    if (ZSTD_isError(n) || n != raster.size()) {
        why = ZSTD_isError(n) ? std::string("damaged (") + ZSTD_getErrorName(n) + ")" : "cut short";
        raster.clear();
        return Lookup::Damaged;
    }
    return Lookup::Found;
}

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
