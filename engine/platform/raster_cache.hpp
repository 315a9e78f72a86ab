#pragma once
// Rasterised SVG pictures kept on disk between runs, so a start shows what an earlier run
// rasterised without rasterising it again. One file per picture and pixel size, named after a
// hash of the picture's name among the assets, the size and the SVG's own bytes: an edited
// picture misses instead of showing its old raster, and the key is the same wherever the app is
// installed. Every file is checked before it is used (its header, its size, the key it was made
// for and a checksum of its pixels); one that fails is moved aside with a log line and the
// picture is rasterised again. A picture the folder lacks is looked for in the pack shipped with
// the assets (RasterPack), whose entries are such files and are checked the same way.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace engine::platform {

class RasterPack;

class RasterCache {
public:
    // What the folder may hold at the most: every screen size and sized picture adds files, and
    // a phone's storage is the child's parents'. The oldest files go first.
    static constexpr std::uintmax_t kMaxFolderBytes = 48u << 20;

    // Files go to the folder (made on first store); an empty folder keeps nothing.
    explicit RasterCache(std::string folder, std::uintmax_t maxBytes = kMaxFolderBytes)
        : folder_(std::move(folder)), maxBytes_(maxBytes) {}
    // Waits for the rasters still being written.
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    // Where a found raster goes: a 32-bit surface of the size, its rows end to end, in any
    // format (a texture's own memory, so no copy is made on the way); null: an RGBA surface.
    using Allocate = std::function<SDL_Surface*(int width, int height)>;
    // The stored raster of the document at the size, as a surface the caller frees (RGBA unless
    // `allocate` gave one); null when none is stored or the stored one does not check out. The
    // path is the picture's name as the scenes give it (relative to the assets folder), so the
    // rasters shipped with the assets are found wherever they are installed.
    SDL_Surface* Find(std::string_view path, std::string_view document, int width, int height,
                      const Allocate& allocate = {}) const;
    // Keeps the surface's pixels for the document at the size asked for. False (logged) when the
    // file could not be written; the picture is still drawn, only rasterised again next run.
    bool Store(std::string_view path, std::string_view document, int width, int height,
               SDL_Surface* surface) const;
    // The same on a thread of its own, so a frame never waits for the disk: the surface is the
    // cache's from now on, freed once written.
    void StoreLater(std::string path, std::string document, int width, int height, SDL_Surface* surface);
    // Returns once every raster handed to StoreLater is written.
    void Flush();

    // Rasters made at build time, looked in when the folder has none; read only.
    void UseShipped(std::shared_ptr<const RasterPack> pack) { shipped_ = std::move(pack); }
    // Rasters found in the shipped pack so far.
    int shippedReads() const { return shippedReads_; }
    // The key a raster file was made for, as its header gives it; nothing when it is no raster.
    static std::optional<std::uint64_t> StoredKey(std::string_view bytes);

    // Where the raster of the document at the size is kept.
    std::string FileOf(std::string_view path, std::string_view document, int width, int height) const;
    const std::string& folder() const { return folder_; }

    static std::uint64_t Hash(std::string_view bytes, std::uint64_t seed = 0);

private:
    struct Job {
        std::string path, document;
        int width = 0, height = 0;
        SDL_Surface* surface = nullptr;
    };
    std::string FileOfKey(std::uint64_t key) const;
    void Write();
    // Removes the oldest rasters until the folder holds at most three quarters of its limit.
    void Trim() const;

    std::string folder_;
    std::uintmax_t maxBytes_;
    std::shared_ptr<const RasterPack> shipped_;
    mutable int shippedReads_ = 0;  // Find runs on the main loop only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false, stopping_ = false;
    std::thread writer_;  // started with the first job
};

}  // namespace engine::platform
