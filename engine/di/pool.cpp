#include "engine/di/pool.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/di/container.hpp"

namespace engine::di {

PoolBase::PoolBase(Container& container, Creator creator, std::string groupName)
    : container_(container),
      creator_(std::move(creator)),
      groupName_(std::move(groupName)),
      holder_(std::make_unique<GameObject>(container.world(), "pool holder " + groupName_)) {
    holder_->SetActive(false);
}

// The instances belong to the scene, which frees them; the pool only forgets them.
PoolBase::~PoolBase() = default;

GameObject* PoolBase::group() {
    if (GameObject* g = group_.Get()) return g;
    Scene& scene = container_.scene();
    GameObject* found = nullptr;
    for (const auto& root : scene.roots())
        if (root->name == groupName_ && !root->destroyRequested()) {
            found = root.get();
            break;
        }
    // A new group is born at once: it has no components, and what comes under it is inactive.
    if (!found) found = container_.world().CreateObject(groupName_, nullptr, &scene, true);
    group_ = found;
    return found;
}

GameObject* PoolBase::MakeObject() {
    if (!creator_) {
        log::Error("pool {} has no creator", groupName_);
        return nullptr;
    }
    GameObject* made = nullptr;
    Guarded("pool " + groupName_ + " creator", [&] { made = creator_(holder_.get()); });
    // Anything else left under the holder (a creator that failed halfway) would never be freed
    // through the world: hand it to the scene and destroy it there.
    for (std::size_t i = holder_->childCount(); i-- > 0;) {
        GameObject* stray = holder_->GetChild(i);
        if (stray == made) continue;
        log::Error("pool {}: the creator left {} behind; it is destroyed", groupName_, stray->name);
        stray->SetActive(false);
        stray->SetParent(group(), false);
        container_.world().Destroy(stray);
    }
    if (!made) {
        log::Error("pool {}: the creator made no object", groupName_);
        return nullptr;
    }
    if (made->parent() != holder_.get() && made->born() && made->activeInHierarchy())
        log::Warning("pool {}: {} was made active outside the pool; it woke before its injection", groupName_,
                     made->name);
    made->SetActive(false);
    made->SetParent(group(), false);
    return made;
}

void PoolBase::InjectFresh(GameObject& object) {
    if (container_.ready()) container_.InjectGameObject(object);
}

void PoolBase::DestroyObject(GameObject& object) {
    container_.world().Destroy(&object);
}

}  // namespace engine::di
