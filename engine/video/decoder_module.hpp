#pragma once
// What the app and its video decoder module hand each other. The module (FFmpeg and the
// libraries it pulls in) is loaded on the first open of a video, not at start-up; its one
// entry point is found by name. The module writes its lines through the app's log.
#include <cstddef>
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

// The entry point of the first of `files` that loads and has one; null (logged, with the last
// reason) when none does. VideoDecoder::Open loads the module this way once.
OpenDecoderFunction LoadDecoderModule(const std::vector<std::string>& files);

// A worker its owner has given up on (an address opener still waiting on the network) may still
// be running the module's code: it is kept here and joined before the module can unload, at the
// latest as the program ends. Kept workers that have finished are joined on the next call.
void KeepUntilUnload(std::thread worker, std::function<bool()> finished);

}  // namespace engine::video
