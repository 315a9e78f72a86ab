// pixel_diff BEFORE AFTER: compares every PNG under BEFORE with the one at the same relative
// path under AFTER, as decoded RGBA pixels (so two encoders of the same picture still match).
// Prints one line per picture that differs, with the count of differing pixels, and exits 1
// when any picture differs, is missing on either side, cannot be read or changed size.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The picture as RGBA rows; null (with a message) when it cannot be read.
SDL_Surface* LoadRgba(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        std::printf("unreadable %s: %s\n", file.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) std::printf("unreadable %s: %s\n", file.c_str(), SDL_GetError());
    return rgba;
}

std::set<std::string> PngsUnder(const fs::path& root) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".png")
            names.insert(fs::relative(it->path(), root).generic_string());
    }
    return names;
}

struct Difference {
    long long pixels = 0;
    int maxChannel = 0;  // the largest difference of one channel, 0..255
    int firstX = -1, firstY = -1;
};

Difference Compare(const SDL_Surface& a, const SDL_Surface& b) {
    Difference d;
    for (int y = 0; y < a.h; ++y) {
        const auto* ra =
            static_cast<const std::uint8_t*>(a.pixels) + static_cast<std::ptrdiff_t>(y) * a.pitch;
        const auto* rb =
            static_cast<const std::uint8_t*>(b.pixels) + static_cast<std::ptrdiff_t>(y) * b.pitch;
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a.w) * 4) == 0) continue;
        for (int x = 0; x < a.w; ++x) {
            const std::uint8_t* pa = ra + x * 4;
            const std::uint8_t* pb = rb + x * 4;
            if (std::memcmp(pa, pb, 4) == 0) continue;
            if (d.pixels++ == 0) {
                d.firstX = x;
                d.firstY = y;
            }
            for (int c = 0; c < 4; ++c) d.maxChannel = std::max(d.maxChannel, std::abs(pa[c] - pb[c]));
        }
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixel_diff BEFORE_DIR AFTER_DIR\n");
        return 2;
    }
    const fs::path before = argv[1], after = argv[2];
    const auto namesBefore = PngsUnder(before), namesAfter = PngsUnder(after);
    if (namesBefore.empty()) {
        std::printf("no screenshots under %s\n", before.c_str());
        return 1;
    }
    std::set<std::string> all = namesBefore;
    all.insert(namesAfter.begin(), namesAfter.end());
    int failed = 0, same = 0;
    for (const std::string& name : all) {
        if (!namesBefore.count(name) || !namesAfter.count(name)) {
            std::printf("DIFF %s: only %s\n", name.c_str(), namesBefore.count(name) ? "before" : "after");
            ++failed;
            continue;
        }
        SDL_Surface* a = LoadRgba(before / name);
        SDL_Surface* b = LoadRgba(after / name);
        if (!a || !b) {
            ++failed;
        } else if (a->w != b->w || a->h != b->h) {
            std::printf("DIFF %s: %dx%d before, %dx%d after\n", name.c_str(), a->w, a->h, b->w, b->h);
            ++failed;
        } else if (const Difference d = Compare(*a, *b); d.pixels > 0) {
            std::printf("DIFF %s: %lld of %lld pixels differ (up to %d in a channel; first at %d,%d)\n",
                        name.c_str(), d.pixels, static_cast<long long>(a->w) * a->h, d.maxChannel, d.firstX,
                        d.firstY);
            ++failed;
        } else {
            ++same;
        }
        if (a) SDL_FreeSurface(a);
        if (b) SDL_FreeSurface(b);
    }
    std::printf("%d of %zu screenshots identical, %d differ\n", same, all.size(), failed);
    return failed == 0 ? 0 : 1;
}
