// pack_pictures PACK FOLDER: packs every raster of a picture cache folder (a run of the app
// filled it) into PACK, the read-only pack installed with the assets. A file there that is no
// raster stops it: the folder is the app's own, so such a file means something went wrong.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/platform/raster_cache.hpp"
#include "engine/platform/raster_pack.hpp"

namespace fs = std::filesystem;
using engine::platform::RasterCache;
using engine::platform::RasterPack;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_pictures PACK FOLDER\n");
        return 2;
    }
    const std::string pack = argv[1], folder = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".raster") files.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "pack_pictures: %s cannot be read: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    if (files.empty()) {
        std::fprintf(stderr, "pack_pictures: no rasters in %s: did the run show any picture?\n", folder.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::uint64_t, std::string>> rasters;
    std::size_t raw = 0;
    for (const fs::path& file : files) {
        auto bytes = engine::ReadFile(file.string(), RasterPack::kLargestEntry);
        const auto key = bytes ? RasterCache::StoredKey(*bytes) : std::nullopt;
        if (!key) {
            std::fprintf(stderr, "pack_pictures: %s is no raster\n", file.c_str());
            return 1;
        }
        raw += bytes->size();
        rasters.emplace_back(*key, std::move(*bytes));
    }
    const std::size_t count = rasters.size();
    std::string why;
    if (!RasterPack::Write(pack, std::move(rasters), why)) {
        std::fprintf(stderr, "pack_pictures: %s: %s\n", pack.c_str(), why.c_str());
        return 1;
    }
    std::printf("pack_pictures: %zu rasters, %zu bytes, packed into %s (%ju bytes)\n", count, raw, pack.c_str(),
                static_cast<std::uintmax_t>(fs::file_size(pack, ec)));
    return 0;
}
