/*
 * Looks up pictures by key in one compressed file that stays open as long as its object lives.
 * Construction checks the header and the whole index, and keeps the descriptor and the index only
 * when all of it holds up. A lookup then searches the index in memory, reads one packed entry at
 * its offset and unpacks it. Nothing in the object changes after construction and reads carry
 * their own offset, so a lookup does not depend on an earlier one.
 */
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
#include "engine/platform/raster_pack_format.hpp"

namespace engine::platform {

namespace {

using namespace pack_format;

// Reads exactly `size` bytes at `offset`; false when the file ends first or the read fails.
bool ReadAt(int fd, char* out, std::size_t size, std::uint64_t offset) {
    // pread may give fewer bytes than asked for, so the loop goes on from where it stopped. Zero
    // means the file ended, which fails here because bytes are still wanted.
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

// The members are set only on the last two lines, so a failure on the way leaves opened() false
// and size() zero.
RasterPack::RasterPack(const std::string& file) : file_(file) {
    // Non-blocking, so a FIFO in the pack's place is refused below instead of waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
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
        // Checked before anything is allocated: with at most 65536 entries of 24 bytes, the index
        // cannot ask for more than 1.5 MiB, nor for more than the file holds.
        if (count > kMostEntries || Take(header.data() + 12, 4) != 0 || kHeaderBytes + indexBytes > fileBytes) {
            problem = "cut short or of the wrong size";
        } else {
            bytes.resize(indexBytes);
            // The count seeds the hash, as in Write, so the hash vouches for the count as well as
            // for the index bytes.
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
        // Only a file that is absent passes the search on to the next folder; one that is there
        // but does not open ends it.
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
    // Refused before its bytes are read, so the caller's limit also bounds the memory used for
    // unpacking.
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
        // Nothing half unpacked is left in the caller's string.
        raster.clear();
        return Lookup::Damaged;
    }
    return Lookup::Found;
}

}  // namespace engine::platform
