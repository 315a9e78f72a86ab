// Times decoding every frame of a video through the engine's decoder: the picture only, as the
// players see it. "upload" also hands each frame's planes to a streaming texture of the software
// renderer, as playback at full rate does; "convert" only lays each frame out in the planes the
// texture takes; "decode" asks for the last frame at once, so the frames on the way are decoded
// only.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/video/decoder.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [upload|convert|decode]\n", argv[0]);
        return 2;
    }
    const std::string mode = argc < 3 ? "upload" : argv[2];
    const bool decodeOnly = mode == "decode", upload = mode == "upload";
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto decoder =
        engine::video::VideoDecoder::Open(argv[1], engine::video::VideoDecoder::Audio::Skip, error);
    if (!decoder) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const auto& info = decoder->info();
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    if (upload) {
        SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
        frame = SDL_CreateRGBSurfaceWithFormat(0, info.width, info.height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
        texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                               info.width, info.height)
                           : nullptr;
        if (!texture) {
            std::fprintf(stderr, "no streaming texture: %s\n", SDL_GetError());
            return 1;
        }
    }
    const std::int64_t frames = info.frameCount;
    const engine::video::PlaneSizes planes(info.width, info.height);
    std::uint64_t uploaded = 0;
    if (!decodeOnly) {
        for (std::int64_t i = 0; i < frames; ++i) {
            if (!decoder->DecodeTo(i) || !texture) continue;
            const std::uint8_t* y = decoder->picture().data();
            SDL_UpdateYUVTexture(texture, nullptr, y, info.width, y + planes.luma, planes.chromaWidth,
                                 y + planes.luma + planes.chroma, planes.chromaWidth);
            ++uploaded;
        }
    } else {
        decoder->DecodeTo(frames);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu frames decoded, %llu converted, %llu uploaded, %.3f s\n", mode.c_str(),
                static_cast<unsigned long long>(decoder->framesDecoded()),
                static_cast<unsigned long long>(decoder->framesConverted()),
                static_cast<unsigned long long>(uploaded), seconds);
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (frame) SDL_FreeSurface(frame);
    return decoder->framesDecoded() == static_cast<std::uint64_t>(frames) ? 0 : 1;
}
