#pragma once
// Scene files as the app is installed with them: "scenes/Main.json" ships as
// "scenes/Main.json.gz", the same JSON without its layout, gzip-packed. The source tree keeps the
// readable files; every reader of scene data takes either form.
#include <cstddef>
#include <optional>
#include <string>

namespace engine::scene {

inline constexpr const char* kPackedSuffix = ".gz";
// Scene files are hand-edited text; anything this large, read or inflated, is not one.
inline constexpr std::size_t kMaxSceneFileBytes = 16u << 20;

// The text of the scene file at `path`, or else of its packed form beside it (path + ".gz"),
// inflated to at most maxBytes; `packedName` gets the packed file's name when that was read.
// Nothing, with the reason in `error` (naming the packed file), when neither can be read.
std::optional<std::string> ReadSceneText(const std::string& path, std::size_t maxBytes, std::string& error,
                                         std::string* packedName = nullptr);

// The packed form of a scene file's text: parsed and written back without layout, so it loads to
// the very same data, then gzip-packed. Nothing, with the reason, when the text is not JSON.
std::optional<std::string> PackSceneText(const std::string& text, std::string& error);

}  // namespace engine::scene
