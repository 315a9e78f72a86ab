#pragma once
// The scenes of the build: assets/scenes/build.json lists them by name, in build order (the
// main scene is index 0), and each is built from assets/scenes/<Name>.json, or as installed from
// its packed form <Name>.json.gz (packed_scene.hpp). The world asks this source for a scene's
// objects when it loads one; see scene_data.hpp for the file form.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace engine::scene {

class SceneLibrary final : public SceneSource {
  public:
    // Reads <assetsFolder>/scenes/build.json; an unreadable list is logged and left empty.
    explicit SceneLibrary(std::string assetsFolder);
    // The current assets folder (paths::AssetsFolder).
    SceneLibrary();

    // Re-reads the build list; false (logged) when it is missing or malformed.
    bool ReadBuildList();
    const std::vector<std::string>& buildList() const { return buildList_; }
    const std::string& assetsFolder() const { return assets_; }
    std::string ScenePath(const std::string& name) const;

    int BuildIndexOf(const std::string& name) const override;
    std::string NameOf(int buildIndex) const override;
    // The scene's objects, unborn, with every reference resolved. A bad object, component, field
    // or reference is logged with the file and the object's path and the rest still loads; null
    // only when the scene is not in the build list or its file cannot be read as a scene.
    std::unique_ptr<Scene> Create(World& world, const std::string& name) override;

  private:
    std::string assets_;
    std::vector<std::string> buildList_;
};

}  // namespace engine::scene
