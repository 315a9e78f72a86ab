// pack_scene SCENE.json OUT: writes the scene as it is installed, its JSON without layout and
// gzip-packed (OUT is conventionally SCENE.json.gz). Exits 1, saying why, when the scene is not
// JSON or OUT cannot be written, so a broken scene stops the build instead of shipping.
#include <cstdio>
#include <string>

#include "engine/core/atomic_file.hpp"
#include "engine/scene/packed_scene.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_scene SCENE.json OUT\n");
        return 2;
    }
    const std::string from = argv[1], to = argv[2];
    std::string error;
    const std::optional<std::string> text = engine::ReadFile(from, engine::scene::kMaxSceneFileBytes);
    if (!text) {
        std::fprintf(stderr, "pack_scene: %s cannot be read\n", from.c_str());
        return 1;
    }
    const std::optional<std::string> packed = engine::scene::PackSceneText(*text, error);
    if (!packed) {
        std::fprintf(stderr, "pack_scene: %s: %s\n", from.c_str(), error.c_str());
        return 1;
    }
    if (!engine::WriteFileAtomic(to, *packed)) {
        std::fprintf(stderr, "pack_scene: %s cannot be written\n", to.c_str());
        return 1;
    }
    return 0;
}
