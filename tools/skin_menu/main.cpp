// skin_menu [--assets FOLDER] [--scene NAME] [--disable-mini-games]: applies the menu skin of
// the main scene's AplicationSetup and stores the scene back.
#include <cstdio>
#include <string>

#include "host/register_types.hpp"
#include "tools/skin_menu/skin_menu.hpp"

int main(int argc, char** argv) {
    skin_menu::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsFolder = argv[++i];
        } else if (arg == "--scene" && i + 1 < argc) {
            options.sceneName = argv[++i];
        } else if (arg == "--disable-mini-games") {
            options.disableMiniGames = true;
        } else {
            std::fprintf(stderr, "usage: skin_menu [--assets FOLDER] [--scene NAME] [--disable-mini-games]\n");
            return 2;
        }
    }
    host::RegisterAllTypes();
    return skin_menu::Run(options);
}
