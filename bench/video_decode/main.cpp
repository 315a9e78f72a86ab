// Times decoding every frame of a video through the engine's decoder: the picture only, as the
// players see it. "convert" also turns each frame into RGBA, as playback at full rate does;
// "decode" asks for the last frame at once, so the frames on the way are decoded only.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/video/decoder.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [convert|decode]\n", argv[0]);
        return 2;
    }
    const bool convert = argc < 3 || std::strcmp(argv[2], "decode") != 0;
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto decoder =
        engine::video::VideoDecoder::Open(argv[1], engine::video::VideoDecoder::Audio::Skip, error);
    if (!decoder) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::int64_t frames = decoder->info().frameCount;
    if (convert)
        for (std::int64_t i = 0; i < frames; ++i) decoder->DecodeTo(i);
    else
        decoder->DecodeTo(frames);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %llu frames decoded, %llu converted, %.3f s\n", convert ? "convert" : "decode",
                static_cast<unsigned long long>(decoder->framesDecoded()),
                static_cast<unsigned long long>(decoder->framesConverted()), seconds);
    return decoder->framesDecoded() == static_cast<std::uint64_t>(frames) ? 0 : 1;
}
