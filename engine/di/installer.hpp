#pragma once
// Installers and the scene set-up. A scene uses the container when it holds a SceneContext.
// When such a scene has been created and before any of its objects is born, every
// MonoInstaller of the scene (inactive ones included, in scene order) and then every asset
// installer the SceneContext lists run InstallBindings; then the scene is injected. The
// container hangs on the scene and dies with it.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "engine/di/container.hpp"
#include "engine/meta/settings_asset.hpp"

namespace engine::di {

// An installer placed in the scene.
class MonoInstaller : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

// An installer kept as a settings asset. Concrete installers register with
// RegisterAssetInstaller (engine/di/register.hpp), so the loaded record can be seen as one.
class AssetInstaller {
public:
    virtual ~AssetInstaller() = default;
    virtual void InstallBindings(Container& container) = 0;
};

// Marks a scene as using the container and lists the asset installers by name.
class SceneContext : public Component {
public:
    std::vector<std::string> assetInstallers;
};

// Runs the installers of the scene and injects it; null when the scene has no SceneContext.
Container* InstallScene(World& world, Scene& scene);
// The scene's container, or null.
Container* ContainerOf(const Scene& scene);

// Sets up each loaded scene between the creation of its objects and their births.
class InjectionSystem : public WorldSystem {
public:
    explicit InjectionSystem(World& world) : world_(world) {}
    void OnSceneCreated(Scene& scene) override { InstallScene(world_, scene); }

private:
    World& world_;
};

// The loaded record as an installer; null (with a log line) when its type is not one.
AssetInstaller* AsAssetInstaller(const meta::SettingsAsset& asset);

namespace detail {
using InstallerCast = AssetInstaller* (*)(void*);
void AddAssetInstallerCast(std::type_index type, InstallerCast cast);
}  // namespace detail

// Registers SceneContext and the two installer bases.
void RegisterDiTypes();

}  // namespace engine::di
