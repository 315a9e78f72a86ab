#include "engine/core/gzip.hpp"

#include <zlib.h>

#include <climits>

namespace engine {
namespace {

// windowBits for zlib: the largest window, with a gzip header and trailer instead of zlib's.
constexpr int kGzipWindow = 15 + 16;
constexpr std::size_t kChunk = 64u << 10;

Bytef* In(std::string_view bytes) {
    // zlib never writes through next_in; its type is not const only for old compilers' sake.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

}  // namespace

std::optional<std::string> Gzip(std::string_view bytes) {
    if (bytes.size() > UINT_MAX) return std::nullopt;
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    const uLong bound = deflateBound(&z, static_cast<uLong>(bytes.size()));
    if (bound > UINT_MAX) {
        deflateEnd(&z);
        return std::nullopt;
    }
    std::string out(bound, '\0');
    z.next_in = In(bytes);
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> Gunzip(std::string_view packed, std::size_t maxBytes, std::string& error) {
    if (packed.size() > UINT_MAX) {
        error = "the compressed data is too large";
        return std::nullopt;
    }
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) {
        error = "zlib could not start inflating";
        return std::nullopt;
    }
    z.next_in = In(packed);
    z.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    int rc = Z_OK;
    while (rc == Z_OK) {
        const std::size_t start = out.size();
        // One byte past the bound is room enough to tell "exactly maxBytes" from "more".
        const std::size_t room = maxBytes - start >= kChunk ? kChunk : maxBytes - start + 1;
        out.resize(start + room);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(start + room - z.avail_out);
        if (out.size() > maxBytes) {
            inflateEnd(&z);
            error = "the compressed data inflates to more than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    const bool ended = rc == Z_STREAM_END;
    const bool trailing = ended && z.avail_in != 0;
    const std::string why = z.msg ? z.msg : "";
    inflateEnd(&z);
    if (trailing) {
        error = "the compressed data has bytes after its end";
        return std::nullopt;
    }
    if (!ended) {
        // Z_BUF_ERROR with output room left means the input ran out before the stream's end.
        error = rc == Z_BUF_ERROR ? "the compressed data ends early"
                                  : "the compressed data is damaged" + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
