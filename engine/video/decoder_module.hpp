#pragma once
// What the app and its video decoder module hand each other. The module (FFmpeg and the
// libraries it pulls in) is loaded on the first open of a video, not at start-up; its one
// entry point is found by name. The module writes its lines through the app's log.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/video/decoder.hpp"

namespace engine::video {

struct DecoderHost {
    void (*write)(log::Level level, const char* text, std::size_t size);
};

// Opens `path` as VideoDecoder::Open does; null with the reason in `error`.
using OpenDecoderFunction = VideoDecoder* (*)(const DecoderHost& host, const std::string& path,
                                              VideoDecoder::Audio audio, std::string& error,
                                              const Waits& waits);
inline constexpr const char* kOpenDecoderSymbol = "zb_open_video_decoder";
inline constexpr const char* kDecoderModuleFile = "libzumbalo_video.so";

// What the module says it is, exported as kDecoderStampSymbol: a module of another version, or
// built against another form of the types above, would crash on the first call. Raise
// kDecoderInterface whenever what the two sides hand each other changes.
inline constexpr std::uint32_t kDecoderInterface = 2;
struct DecoderStamp {
    char name[16];
    char version[24];
    std::uint32_t interface;
    std::uint32_t decoderBytes, stringBytes, waitsBytes, hostBytes;
};
inline constexpr const char* kDecoderStampSymbol = "zb_video_module_stamp";
template <std::size_t N>
constexpr DecoderStamp MakeDecoderStamp(const char (&version)[N]) {
    static_assert(N <= sizeof(DecoderStamp::version), "a version longer than the stamp holds");
    DecoderStamp s{"zumbalo-video", {}, kDecoderInterface, sizeof(VideoDecoder), sizeof(std::string),
                   sizeof(Waits), sizeof(DecoderHost)};
    for (std::size_t i = 0; i < N; ++i) s.version[i] = version[i];
    return s;
}
// The stamp this build of the app expects.
const DecoderStamp& ExpectedDecoderStamp();

// Why `file` cannot be a module of this machine: not a regular file, writable by anyone, owned
// by another user, not a shared library of this machine's kind, or shorter than the segments
// it asks to be mapped (an interrupted copy would end the app with SIGBUS). Empty when it can.
// `fd` is the file, open.
std::string ModuleFileProblem(int fd, const std::string& file);

// The entry point of the first of `files` that passes ModuleFileProblem, loads, has one and the
// expected stamp; null (logged once, with every reason) when none does. VideoDecoder::Open
// loads the module this way once.
OpenDecoderFunction LoadDecoderModule(const std::vector<std::string>& files);

// A worker its owner has given up on (an address opener still waiting on the network) may still
// be running the module's code: it is kept here and joined before the module can unload, at the
// latest as the program ends. Kept workers that have finished are joined on the next call.
void KeepUntilUnload(std::thread worker, std::function<bool()> finished);

}  // namespace engine::video
