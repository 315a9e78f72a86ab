/*
 * Finds a scene's text in plain or gzip form, and makes the gzip form from text. Reading only
 * inflates and leaves the JSON unparsed, while packing parses first, so malformed text fails
 * before compression.
 */
#include "engine/scene/packed_scene.hpp"

#include "engine/core/atomic_file.hpp"
#include "engine/core/gzip.hpp"
#include "engine/scene/object_io.hpp"

namespace engine::scene {

std::optional<std::string> ReadSceneText(const std::string& path, std::size_t maxBytes, std::string& error,
                                         std::string* packedName) {
    // An existing plain file settles the result: if reading it fails, the packed one is not tried.
    if (FileExists(path)) {
        std::optional<std::string> text = ReadFile(path, maxBytes);
        if (!text) error = "the file cannot be read";
        return text;
    }
    const std::string packed = path + kPackedSuffix;
    if (!FileExists(packed)) {
        error = "the file does not exist";
        return std::nullopt;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = packed.substr(packed.find_last_of('/') + 1);
    // Set before the read, so the caller has the name even when reading or inflating fails.
    if (packedName) *packedName = name;
    // A packed file is never larger than the text it holds, so the same bound serves both.
    const std::optional<std::string> bytes = ReadFile(packed, maxBytes);
    if (!bytes) {
        error = "in its packed form " + name + ": the file cannot be read";
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = Gunzip(*bytes, maxBytes, why);
    if (!text) error = "in its packed form " + name + ": " + why;
    return text;
}

std::optional<std::string> PackSceneText(const std::string& text, std::string& error) {
    const std::optional<detail::ojson> j = detail::ParseText(text, error);
    if (!j) return std::nullopt;
    std::string compact;
    try {
        // No indent argument means no layout; ojson keeps the key order, which field reading
        // follows.
        compact = j->dump();
    } catch (const detail::ojson::exception& e) {  // a string that is not UTF-8
        error = e.what();
        return std::nullopt;
    }
    std::optional<std::string> packed = Gzip(compact);
    if (!packed) error = "zlib could not pack it";
    return packed;
}

}  // namespace engine::scene
