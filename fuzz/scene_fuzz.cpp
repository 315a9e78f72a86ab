// libFuzzer harness for the scene-data loader. The input is the text of one scene file, loaded
// the way the app loads a scene, with every type of the app registered, then run for two
// frames. Whatever the text, the load must end with the scene or with a log line, never with a
// crash, a sanitizer report or a leak.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/paths.hpp"
#include "fuzz/fuzz_world.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The scene "Fuzz" is in the build list of the harness's assets; its file is the input.
    {
        std::ofstream out(engine::paths::Join(fuzz::AssetsFolder(), "scenes/Fuzz.json"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::FuzzWorld w;
    if (w.world().LoadSceneNow("Fuzz", engine::LoadMode::Single)) {
        // Start and the first Update run on the values the file gave.
        w.Frame();
        w.Frame();
    }
    return 0;
}
