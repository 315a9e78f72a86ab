#pragma once
// What the engine harnesses share: the app's types, an assets folder whose scenes the harness
// may add to, a scratch data folder, and a world with the systems the app runs, less the
// window, the renderer and the speakers, so frames stay cheap.
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_library.hpp"

namespace fuzz {

// Once per process: registers the app's types, builds the assets folder (the real assets, with
// the scenes of fuzz/world beside the real scenes) and points the data folder at a scratch one.
void Setup();

// The assets folder of the run; scenes/<Name>.json in it may be written.
const std::string& AssetsFolder();

// One world per input, so nothing one input leaves behind changes the next. The scene
// "Playground" is parsed once per process and built from that for every load; every other scene
// loads from its file as in the app.
class FuzzWorld {
  public:
    FuzzWorld();
    ~FuzzWorld();

    engine::World& world() { return *world_; }
    // Runs one frame on the stepped clock.
    void Frame(double seconds = 1.0 / 60.0);

  private:
    // The log of the input is kept here and dropped (ZB_FUZZ_LOG=1 writes it as usual).
    std::unique_ptr<engine::log::HeldLines> held_;
    std::unique_ptr<engine::scene::SceneLibrary> scenes_;
    std::unique_ptr<engine::SceneSource> source_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace fuzz
