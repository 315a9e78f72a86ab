/*
 * Builds a scene's container, has the installers fill it, injects the scene and attaches the
 * container to it. InstallScene drives that sequence, and the order matters because injection
 * needs the bindings in place. Settings records arrive untyped, so a process-wide table keyed by
 * C++ type turns each into an AssetInstaller. Installer types must therefore be registered before
 * a scene that names them is set up.
 */
#include "engine/di/installer.hpp"

#include <memory>
#include <unordered_map>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/di/register.hpp"

namespace engine::di {
namespace {
// A function-local static is built on first use, so registration may run at any point of start-up.
std::unordered_map<std::type_index, detail::InstallerCast>& InstallerCasts() {
    static std::unordered_map<std::type_index, detail::InstallerCast> casts;
    return casts;
}

SceneContext* FindSceneContext(const Container& container) {
    SceneContext* found = nullptr;
    int count = 0;
    container.ForEachSceneComponent([&](Component& c) {
        if (auto* ctx = dynamic_cast<SceneContext*>(&c)) {
            if (!found) found = ctx;
            ++count;
        }
    });
    if (count > 1)
        log::Warning("scene {} has {} SceneContext components; the first one is used",
                     container.scene().name(), count);
    return found;
}
}  // namespace

// Registering a type again replaces its earlier cast.
void detail::AddAssetInstallerCast(std::type_index type, InstallerCast cast) {
    InstallerCasts()[type] = cast;
}

AssetInstaller* AsAssetInstaller(const meta::SettingsAsset& asset) {
    if (!asset) return nullptr;
    auto it = InstallerCasts().find(asset.type()->cppType);
    if (it == InstallerCasts().end()) {
        log::Error("settings asset {} holds a {}, which is not an installer", asset.source(),
                   asset.type()->name);
        return nullptr;
    }
    return it->second(asset.get());
}

Container* InstallScene(World& world, Scene& scene) {
    if (Container* existing = ContainerOf(scene)) {
        log::Warning("scene {} already has its container", scene.name());
        return existing;
    }
    auto container = std::make_unique<Container>(world, scene);
    SceneContext* context = FindSceneContext(*container);
    // Leaving here frees the new container, so ContainerOf stays null for this scene.
    if (!context) return nullptr;

    // Collected as handles first: an installer may create or destroy components, so each handle is
    // read again just before its call, and installers added meanwhile are not run.
    std::vector<Handle<Component>> installers;
    container->ForEachSceneComponent([&](Component& c) {
        if (dynamic_cast<MonoInstaller*>(&c)) installers.emplace_back(&c);
    });
    for (auto& h : installers)
        if (auto* installer = dynamic_cast<MonoInstaller*>(h.Get()))
            Guarded("InstallBindings of " + installer->gameObject().name,
                    [&] { installer->InstallBindings(*container); });

    for (const std::string& name : context->assetInstallers) {
        auto asset = std::make_shared<meta::SettingsAsset>(meta::LoadSettingsAsset(name));
        AssetInstaller* installer = AsAssetInstaller(*asset);
        if (!installer) {
            log::Error("scene {}: asset installer {} is skipped", scene.name(), name);
            continue;
        }
        // What the installer binds may live inside it (its settings record).
        container->Own(asset);
        Guarded("InstallBindings of " + name, [&] { installer->InstallBindings(*container); });
    }

    container->InjectScene();
    // Taken before the move empties the unique_ptr. Until the attachment below, ContainerOf finds
    // nothing, so installers must use the container passed to them.
    Container* raw = container.get();
    scene.AddAttachment(std::move(container));
    return raw;
}

Container* ContainerOf(const Scene& scene) {
    return scene.GetAttachment<Container>();
}

void RegisterDiTypes() {
    meta::Register<SceneContext, Component>("SceneContext")
        .Field("assetInstallers", &SceneContext::assetInstallers);
    meta::Register<MonoInstaller, Component>("MonoInstaller");
    meta::Register<AssetInstaller>("AssetInstaller");
}

}  // namespace engine::di
