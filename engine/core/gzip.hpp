#pragma once
// Whole-buffer gzip, as assets are shipped: packed at build time, inflated when read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The gzip form of `bytes` (best compression, no file name or time in the header, so the same
// bytes always pack the same); nothing when zlib fails.
std::optional<std::string> Gzip(std::string_view bytes);

// The bytes of one gzip stream. Nothing, with the reason in `error`, when the data is not gzip,
// is damaged (its check sum included), ends early, has anything after the stream, or would
// inflate to more than maxBytes: inflating stops there, so a small file never makes a large one.
std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxBytes, std::string& error);

}  // namespace engine
