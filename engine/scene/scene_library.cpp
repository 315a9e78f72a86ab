/*
 * Turns scene names into Scene objects, with an in-memory build list as the gate: a name absent
 * from it is refused even when its file exists. The constructor fills the list, two lookups
 * translate between a name and its position, and Create parses the scene's JSON and hands it to
 * BuildScene with a load context that gathers problems. Failures are logged and reported through
 * return values rather than thrown from here.
 */
#include "engine/scene/scene_library.hpp"

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/scene/object_io.hpp"

namespace engine::scene {

SceneLibrary::SceneLibrary(std::string assetsFolder) : assets_(std::move(assetsFolder)) {
    ReadBuildList();
}

SceneLibrary::SceneLibrary() : SceneLibrary(paths::AssetsFolder()) {}

bool SceneLibrary::ReadBuildList() {
    // Cleared before parsing, so a failed re-read leaves no names from the earlier list, and
    // Create then refuses each name until a read succeeds.
    buildList_.clear();
    const std::string path = paths::Join(assets_, "scenes/build.json");
    std::string error;
    std::optional<detail::ojson> j = detail::ParseFile(path, error);
    if (!j) {
        log::Error("{}: {}; no scene can be loaded", path, error);
        return false;
    }
    std::vector<std::string> problems;
    buildList_ = detail::ParseBuildList(*j, problems);
    for (const auto& p : problems) log::Error("{}: {}", path, p);
    return problems.empty();
}

std::string SceneLibrary::ScenePath(const std::string& name) const {
    return paths::Join(assets_, "scenes/" + name + ".json");
}

int SceneLibrary::BuildIndexOf(const std::string& name) const {
    // The first match wins: with A, B, A in the list, A gives 0, although NameOf(2) also answers
    // A.
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneLibrary::NameOf(int buildIndex) const {
    // Out-of-range indices, including the -1 BuildIndexOf gives for an unknown name, yield an
    // empty string.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= buildList_.size()) return {};
    return buildList_[static_cast<std::size_t>(buildIndex)];
}

std::unique_ptr<Scene> SceneLibrary::Create(World& world, const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        log::Error("scene {} is not in the build list", name);
        return nullptr;
    }
    const std::string path = ScenePath(name);
    std::string error;
    std::optional<detail::ojson> j = detail::ParseFile(path, error);
    if (!j) {
        log::Error("{}: {}; scene {} not loaded", path, error, name);
        return nullptr;
    }
    if (!j->is_object()) {
        log::Error("{}: not a scene; scene {} not loaded", path, name);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(name, index);
    meta::LoadContext ctx;
    ctx.source = "scenes/" + name + ".json";
    ctx.world = &world;
    detail::BuildScene(world, *scene, *j, ctx);
    if (!ctx.errors.empty()) log::Warning("scene {} loaded with {} problems", name, ctx.errors.size());
    return scene;
}

}  // namespace engine::scene
