#include "fuzz/fuzz_world.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.hpp"
#include "engine/core/paths.hpp"
#include "engine/di/installer.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/scene/object_io.hpp"
#include "engine/scene/templates.hpp"
#include "engine/sdk/firebase.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "host/register_types.hpp"
#include "services/register.hpp"

namespace fuzz {
namespace fs = std::filesystem;
namespace {

std::string& Assets() {
    static std::string folder;
    return folder;
}

// The real assets, linked entry by entry, except scenes/: the real scenes are linked one by one
// and the build list gains the scenes of fuzz/world.
void BuildAssetsFolder(const fs::path& root) {
    const fs::path real = ZB_FUZZ_ASSETS;
    fs::create_directories(root / "scenes");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "scenes")
            fs::create_directory_symlink(e.path(), root / e.path().filename());
    nlohmann::json list = nlohmann::json::array();
    // The real build order first, so build index 0 is still the main scene.
    std::ifstream build(real / "scenes/build.json");
    const nlohmann::json buildList = nlohmann::json::parse(build);
    for (const auto& name : buildList.at("scenes")) {
        const std::string file = name.get<std::string>() + ".json";
        fs::create_symlink(real / "scenes" / file, root / "scenes" / file);
        list.push_back(name);
    }
    // Copies: the scene harness writes its scene's file for every input.
    for (const auto& e : fs::directory_iterator(fs::path(ZB_FUZZ_WORLD) / "scenes")) {
        fs::copy_file(e.path(), root / "scenes" / e.path().filename());
        list.push_back(e.path().stem().string());
    }
    std::ofstream(root / "scenes/build.json") << nlohmann::json{{"scenes", list}}.dump() << "\n";
}

// Parsing the script harness's scene costs more than most scripts: its JSON is kept.
class Source final : public engine::SceneSource {
  public:
    explicit Source(engine::scene::SceneLibrary& library) : library_(library) {}

    int BuildIndexOf(const std::string& name) const override { return library_.BuildIndexOf(name); }
    std::string NameOf(int buildIndex) const override { return library_.NameOf(buildIndex); }
    std::unique_ptr<engine::Scene> Create(engine::World& world, const std::string& name) override {
        if (name != "Playground") return library_.Create(world, name);
        static const std::optional<engine::scene::detail::ojson> parsed = [&] {
            std::string error;
            return engine::scene::detail::ParseFile(library_.ScenePath(name), error);
        }();
        if (!parsed) return library_.Create(world, name);
        auto scene = std::make_unique<engine::Scene>(name, BuildIndexOf(name));
        engine::meta::LoadContext ctx;
        ctx.source = "scenes/" + name + ".json";
        ctx.world = &world;
        engine::scene::detail::BuildScene(world, *scene, *parsed, ctx);
        return scene;
    }

  private:
    engine::scene::SceneLibrary& library_;
};

}  // namespace

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    // No sound device, no display: the same defaults as a headless run.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // A run that crashed left its folder behind; the next one takes it away.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("zb-fuzz-", 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
    }
    const fs::path root = fs::temp_directory_path() / ("zb-fuzz-" + std::to_string(getpid()));
    fs::remove_all(root);
    BuildAssetsFolder(root / "assets");
    fs::create_directories(root / "data");
    Assets() = (root / "assets").string();
    engine::paths::SetAssetsFolder(Assets());
    engine::paths::SetDataFolder((root / "data").string());
    host::RegisterAllTypes();
    // Forks and jobs each have their own folder; it goes when the process ends normally.
    static const struct Cleanup {
        fs::path root;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(root, ec);
        }
    } cleanup{root};
}

const std::string& AssetsFolder() {
    return Assets();
}

FuzzWorld::FuzzWorld() {
    if (!std::getenv("ZB_FUZZ_LOG")) held_ = std::make_unique<engine::log::HeldLines>();
    // Templates read by one input stay parsed for the next; a fresh world reads them again.
    engine::scene::ClearTemplateCache();
    scenes_ = std::make_unique<engine::scene::SceneLibrary>(Assets());
    world_ = std::make_unique<engine::World>();
    world_->random().Seed(1);
    world_->UseSettingsFile(engine::paths::Join(engine::paths::DataFolder(), "settings.json"));
    world_->screen().SetSize(1080, 1920);
    source_ = std::make_unique<Source>(*scenes_);
    world_->SetSceneSource(source_.get());
    // The app's systems in the app's order, without the platform and the renderer.
    world_->AddSystem<engine::ui::EventSystem>(*world_);
    world_->AddSystem<engine::di::InjectionSystem>(*world_);
    world_->AddSystem<engine::physics::PhysicsSystem>(*world_);
    world_->AddSystem<engine::tween::Tweens>(*world_);
    world_->AddSystem<engine::audio::AudioSystem>(engine::audio::AudioOutput::Silent);
    InstallServices(*world_);
}

FuzzWorld::~FuzzWorld() {
    world_.reset();
    source_.reset();
    scenes_.reset();
    // The SDKs' state outlives worlds, as it outlives scenes in the app; the next input starts
    // as a fresh launch does.
    engine::sdk::analytics::ResetForTesting();
    engine::sdk::messaging::ResetForTesting();
    engine::sdk::links::ResetForTesting();
}

void FuzzWorld::Frame(double seconds) {
    world_->Tick(seconds);
}

}  // namespace fuzz
