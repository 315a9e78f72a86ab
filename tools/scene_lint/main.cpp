// scene_lint [ASSETS_FOLDER]: reads every scene, template and settings asset and prints each
// problem; exits 1 when there is any. Without a folder it lints the app's assets folder.
#include <cstdio>
#include <string>

#include "engine/platform/system.hpp"
#include "engine/scene/lint.hpp"
#include "host/register_types.hpp"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: scene_lint [ASSETS_FOLDER]\n");
        return 2;
    }
    const std::string folder = argc == 2 ? argv[1] : engine::platform::DefaultAssetsFolder().folder;

    // The same registrations as the app: a type the linter does not know is reported as unknown.
    host::RegisterAllTypes();

    const std::vector<std::string> problems = engine::scene::Lint(folder);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "scene_lint: %zu problem(s) in %s\n", problems.size(), folder.c_str());
        return 1;
    }
    std::printf("scene_lint: no problems in %s\n", folder.c_str());
    return 0;
}
