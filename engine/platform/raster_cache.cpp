#include "engine/platform/raster_cache.hpp"

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/thread.hpp"
#include "engine/platform/raster_pack.hpp"
#include "engine/platform/textures.hpp"

namespace engine::platform {

namespace {

// Find compares these bytes first, so a change to the layout needs a different value here; older
// files then count as not a raster and are moved aside.
constexpr char kMagic[8] = {'Z', 'B', 'R', 'A', 'S', 'T', 'E', '2'};

// Fixed-size header ahead of the pixels, written and read byte by byte in little-endian order.
// The pixels follow as runs: a count and an RGBA pixel, four bytes each. Our pictures are flat
// colours and gentle gradients, so a screen-sized one takes a few hundred kilobytes this way
// instead of eight megabytes, and reads back far faster than it rasterises.
struct Header {
    std::uint32_t width = 0, height = 0;  // of the raster, which may differ from the size asked for
    std::uint64_t key = 0;                // Key(): what the raster was made from
    std::uint64_t runs = 0;               // Hash of the run bytes, seeded with the size
};
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 4 + 4 + 8 + 8;
constexpr std::size_t kRunBytes = 8;
// A raster of a picture bigger than any screen is not ours.
constexpr std::uint32_t kLargestSide = 4096;

// The raster size a request can give. The rasteriser keeps the picture's proportions, fitting
// it inside the size asked for (0 x 0: its own size) and rounding up, so a raster is never
// larger than asked, and where the document states its size the raster's is known to a pixel.
struct Expected {
    std::uint32_t mostWidth = kLargestSide, mostHeight = kLargestSide;
    bool known = false;  // the document states its size: the raster is exactly, within a pixel
    double width = 0, height = 0;
};
std::optional<Expected> ExpectedSize(std::string_view document, int width, int height) {
    int ownW = 0, ownH = 0;
    const bool stated = TextureCache::SvgStatedSize(std::string(document.substr(0, 64u << 10)), ownW, ownH);
    Expected e;
    if (width > 0 && height > 0) {
        if (width > static_cast<int>(kLargestSide) || height > static_cast<int>(kLargestSide)) return std::nullopt;
        e.mostWidth = static_cast<std::uint32_t>(width);
        e.mostHeight = static_cast<std::uint32_t>(height);
    } else if (stated) {
        if (ownW > static_cast<int>(kLargestSide) || ownH > static_cast<int>(kLargestSide)) return std::nullopt;
        e.mostWidth = static_cast<std::uint32_t>(ownW);
        e.mostHeight = static_cast<std::uint32_t>(ownH);
    }
    if (stated) {
        const double scale = std::min(static_cast<double>(e.mostWidth) / ownW, static_cast<double>(e.mostHeight) / ownH);
        e.known = true;
        e.width = std::ceil(ownW * scale);
        e.height = std::ceil(ownH * scale);
    }
    return e;
}
bool Fits(const Expected& e, std::uint32_t w, std::uint32_t h) {
    if (w == 0 || h == 0 || w > e.mostWidth + 1 || h > e.mostHeight + 1) return false;
    return !e.known || (std::abs(w - e.width) <= 1 && std::abs(h - e.height) <= 1);
}

// Lowest byte first, so 0x0102 in four bytes becomes 02 01 00 00. Bits above the given byte count
// are dropped.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
// Reverses Put. The cast to unsigned char keeps bytes above 127 from being sign-extended over the
// higher ones. The caller must know that enough bytes are there.
std::uint64_t Take(const char* in, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

// Each hash seeds the next, so a change in the document, the path or the size changes the key. The
// size is the one asked for, such as "640x480", not the one the raster came out with.
std::uint64_t Key(std::string_view path, std::string_view document, int width, int height) {
    std::uint64_t k = RasterCache::Hash(document);
    k = RasterCache::Hash(path, k);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return RasterCache::Hash(size, k);
}

}  // namespace

namespace {

// The folder and the one above it are real folders, not links: a link could lead the writes
// and the trim's deletions out of the app's own folders.
bool NoLinkOnTheWay(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path p(folder);
    for (const fs::path& step : {p, p.parent_path()}) {
        if (step.empty()) continue;
        struct stat st {};
        if (::lstat(step.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            log::Warning("picture cache {}: {} is not a folder (a link?); nothing is kept or removed there",
                         folder, step.string());
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint64_t RasterCache::Hash(std::string_view bytes, std::uint64_t seed) {
    // FNV-1a over 8-byte words with a final mix: quick enough for a screen's worth of pixels,
    // and any flipped bit changes it.
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    // The length goes into the starting value, and a seed of 0 leaves that value as it is.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL) ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w;
        // Copied because the data may not be aligned for an 8-byte read.
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    // The tail that does not fill a word: 13 bytes are taken as one word and then five single
    // bytes.
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

std::string RasterCache::FileOf(std::string_view path, std::string_view document, int width,
                                int height) const {
    return FileOfKey(Key(path, document, width, height));
}

std::string RasterCache::FileOfKey(std::uint64_t key) const {
    return paths::Join(folder_, fmt::format("{:016x}.raster", key));
}

namespace {

// Checks a raster file's bytes against what the request can give and the key it was made for,
// and decodes its runs into a surface (from `allocate` where it gives one). Null either with
// `problem` set, or without when no surface could be had.
SDL_Surface* Decode(std::string_view bytes, const Expected& expected, std::uint64_t key,
                    const RasterCache::Allocate& allocate, const char*& problem) {
    Header h;
    std::string_view runs;
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        problem = "not a raster";
        return nullptr;
    }
    const char* p = bytes.data() + sizeof(kMagic);
    h.width = static_cast<std::uint32_t>(Take(p, 4));
    h.height = static_cast<std::uint32_t>(Take(p + 4, 4));
    h.key = Take(p + 8, 8);
    h.runs = Take(p + 16, 8);
    runs = bytes.substr(kHeaderBytes);
    // Checked before anything is allocated for the pixels.
    if (!Fits(expected, h.width, h.height) || runs.size() % kRunBytes != 0)
        problem = "cut short or of the wrong size";
    else if (h.key != key)
        problem = "made for another picture";
    else if (h.runs != RasterCache::Hash(runs, std::uint64_t{h.width} << 32 | h.height))
        problem = "damaged";
    if (problem) return nullptr;
    SDL_Surface* s = nullptr;
    if (allocate) s = allocate(static_cast<int>(h.width), static_cast<int>(h.height));
    if (!s)
        s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height), 32,
                                           SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const bool rgba = s->format->format == SDL_PIXELFORMAT_RGBA32;
    // The runs fill the rows end to end; the pitch of a 32-bit surface is its width.
    auto* out = static_cast<std::uint32_t*>(s->pixels);
    const std::size_t total = std::size_t{h.width} * h.height;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < runs.size() && filled <= total; i += kRunBytes) {
        const std::size_t count = static_cast<std::size_t>(Take(runs.data() + i, 4));
        std::uint32_t pixel;
        std::memcpy(&pixel, runs.data() + i + 4, 4);
        if (!rgba) {
            const auto* c = reinterpret_cast<const std::uint8_t*>(runs.data() + i + 4);
            pixel = SDL_MapRGBA(s->format, c[0], c[1], c[2], c[3]);
        }
        if (count == 0 || count > total - filled) {
            filled = total + 1;
            break;
        }
        std::fill_n(out + filled, count, pixel);
        filled += count;
    }
    if (filled != total) {
        problem = "cut short or of the wrong size";
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace

std::optional<std::uint64_t> RasterCache::StoredKey(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return std::nullopt;
    return Take(bytes.data() + sizeof(kMagic) + 8, 8);
}

SDL_Surface* RasterCache::Find(std::string_view path, std::string_view document, int width, int height,
                               const Allocate& allocate) const {
    const std::uint64_t key = Key(path, document, width, height);
    const std::string file = folder_.empty() ? std::string() : FileOfKey(key);
    const bool stored = !file.empty() && FileExists(file);
    if (!stored && !shipped_) return nullptr;
    const std::optional<Expected> fit = ExpectedSize(document, width, height);
    if (!fit) return nullptr;  // asked for more than a raster may be
    const Expected& expected = *fit;
    // At worst a run per pixel of the largest raster the request can give: a longer file is not
    // read at all.
    const std::size_t most =
        std::size_t{expected.mostWidth + 1} * (expected.mostHeight + 1) * kRunBytes + kHeaderBytes;
    if (stored) {
        const auto bytes = ReadFile(file, most);
        const char* problem = bytes ? nullptr : "unreadable";
        SDL_Surface* s = bytes ? Decode(*bytes, expected, key, allocate, problem) : nullptr;
        if (!problem) return s;
        log::Warning("picture cache {} is {}; rasterising {} again", file, problem, path);
        MoveAside(file);
        return nullptr;
    }
    std::string bytes, why;
    const RasterPack::Lookup found = shipped_->Read(key, most, bytes, why);
    if (found == RasterPack::Lookup::Missing) return nullptr;
    const char* problem = nullptr;
    SDL_Surface* s = found == RasterPack::Lookup::Found ? Decode(bytes, expected, key, allocate, problem) : nullptr;
    if (found == RasterPack::Lookup::Damaged) problem = why.c_str();
    if (problem) log::Warning("shipped picture {} in {} is {}; rasterising it", path, shipped_->file(), problem);
    else if (s) ++shippedReads_;
    return s;
}

bool RasterCache::Store(std::string_view path, std::string_view document, int width, int height,
                        SDL_Surface* surface) const {
    if (folder_.empty() || !surface || surface->w <= 0 || surface->h <= 0) return false;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    std::string bytes(kHeaderBytes, '\0');
    std::uint32_t run = 0, last = 0;
    auto flush = [&] {
        if (run == 0) return;
        Put(bytes, run, 4);
        bytes.append(reinterpret_cast<const char*>(&last), 4);
    };
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(rgba->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) {
            if (run > 0 && row[x] == last) {
                ++run;
                continue;
            }
            flush();
            last = row[x];
            run = 1;
        }
    }
    flush();
    std::string header(kMagic, sizeof(kMagic));
    Put(header, static_cast<std::uint32_t>(rgba->w), 4);
    Put(header, static_cast<std::uint32_t>(rgba->h), 4);
    Put(header, Key(path, document, width, height), 8);
    Put(header, Hash(std::string_view(bytes).substr(kHeaderBytes), static_cast<std::uint64_t>(rgba->w) << 32 | static_cast<std::uint64_t>(rgba->h)), 8);
    bytes.replace(0, kHeaderBytes, header);
    if (rgba != surface) SDL_FreeSurface(rgba);
    const std::string file = FileOf(path, document, width, height);
    if (!NoLinkOnTheWay(folder_)) return false;
    if (!MakeDirectories(folder_) || !WriteFileAtomic(file, bytes)) {
        log::Warning("picture cache {} could not be written", file);
        return false;
    }
    Trim();
    return true;
}

void RasterCache::Trim() const {
    struct Entry {
        std::string name;
        struct timespec written;
        std::uintmax_t bytes;
    };
    if (!NoLinkOnTheWay(folder_)) return;
    // Everything through the folder opened once without following a link, so a swap of the
    // folder meanwhile cannot redirect the deletions.
    const int dirFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.size() <= 7 || name.substr(name.size() - 7) != ".raster") continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        entries.push_back({std::string(name), st.st_mtim, static_cast<std::uintmax_t>(st.st_size)});
        total += static_cast<std::uintmax_t>(st.st_size);
    }
    if (total > maxBytes_) {
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return a.written.tv_sec != b.written.tv_sec ? a.written.tv_sec < b.written.tv_sec
                                                        : a.written.tv_nsec < b.written.tv_nsec;
        });
        std::size_t removed = 0;
        for (const Entry& entry : entries) {
            if (total <= maxBytes_ / 4 * 3) break;
            if (::unlinkat(dirFd, entry.name.c_str(), 0) == 0) {
                total -= entry.bytes;
                ++removed;
            }
        }
        log::Info("picture cache {}: {} oldest rasters removed to stay under {} bytes", folder_, removed, maxBytes_);
    }
    ::closedir(dir);
}

RasterCache::~RasterCache() {
    {
        // Set under the lock, so the writer cannot check the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

// Owns the surface from the call on, even when there is no folder and it is freed at once.
void RasterCache::StoreLater(std::string path, std::string document, int width, int height, SDL_Surface* surface) {
    if (!surface) return;
    if (folder_.empty()) {
        SDL_FreeSurface(surface);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(path), std::move(document), width, height, surface});
        // The new thread waits in Write for this mutex, so it first sees the queue with the job in
        // it.
        if (!writer_.joinable()) writer_ = StartThread([this] { Write(); });
    }
    // Flush waits on the same variable, so waking just one waiter could miss the writer.
    changed_.notify_all();
}

// busy_ covers the job already taken off the queue but still being written. A store that failed
// counts as done.
void RasterCache::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RasterCache::Write() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // What is queued is written before the thread ends: it is already paid for.
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Past the wait, an empty queue can only mean stopping.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked while the disk works, so StoreLater can add jobs without waiting for it.
        lock.unlock();
        Store(job.path, job.document, job.width, job.height, job.surface);
        SDL_FreeSurface(job.surface);
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine::platform
