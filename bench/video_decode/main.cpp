// Times playing every frame of a video through the player's own path: the picture only,
// decoded on the feed's worker thread, each frame taken in turn and uploaded by the video
// surface into a streaming texture of the software renderer, as playback at full rate does.
// "inline" does the same work on one thread (the decoder asked directly, no feed), which tells
// what the hand-over between the threads costs; "take" stops short of the upload (decoding and
// handing the pictures over); "decode" asks the decoder for the last frame at once, so the
// frames on the way are decoded only.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/platform/textures.hpp"
#include "engine/video/decoder.hpp"
#include "engine/video/frame_feed.hpp"
#include "engine/video/video_surface.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [upload|inline|take|decode]\n", argv[0]);
        return 2;
    }
    const std::string mode = argc < 3 ? "upload" : argv[2];
    if (mode != "upload" && mode != "inline" && mode != "take" && mode != "decode") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto decoder =
        engine::video::VideoDecoder::Open(argv[1], engine::video::VideoDecoder::Audio::Skip, error);
    if (!decoder) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const engine::video::VideoInfo info = decoder->info();
    const std::int64_t frames = info.frameCount;
    if (mode == "decode") {
        decoder->DecodeTo(frames);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("decode: %llu frames decoded, %.3f s\n",
                    static_cast<unsigned long long>(decoder->framesDecoded()), seconds);
        return decoder->framesDecoded() == static_cast<std::uint64_t>(frames) ? 0 : 1;
    }

    SDL_Surface* screen = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (mode == "upload" || mode == "inline") {
        SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
        screen = SDL_CreateRGBSurfaceWithFormat(0, info.width, info.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
        if (!renderer) {
            std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
            return 1;
        }
    }
    std::uint64_t taken = 0, uploaded = 0;
    {
        engine::platform::TextureCache cache(renderer);
        engine::video::VideoSurface surface;
        // The player opens with the first picture decoded, then plays from the feed.
        decoder->DecodeTo(0);
        const auto show = [&](const engine::video::Picture& picture) {
            ++taken;
            if (!renderer) return;
            surface.SetFrame(picture);
            if (surface.Upload(cache)) ++uploaded;
        };
        if (mode == "inline") {
            for (std::int64_t i = 0; i < frames; ++i)
                if ((i == 0 || decoder->DecodeTo(i)) && decoder->currentFrame() == i) show(decoder->picture());
        } else {
            engine::video::FrameFeed feed(std::move(decoder), 0);
            for (std::int64_t i = 0; i < frames; ++i)
                if ((i == 0 || feed.TakeUpTo(i)) && feed.currentFrame() == i) show(feed.picture());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu frames taken, %llu uploaded, %.3f s\n", mode.c_str(), static_cast<unsigned long long>(taken),
                static_cast<unsigned long long>(uploaded), seconds);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (screen) SDL_FreeSurface(screen);
    const std::uint64_t expected = static_cast<std::uint64_t>(frames);
    return taken == expected && (!renderer || uploaded == expected) ? 0 : 1;
}
