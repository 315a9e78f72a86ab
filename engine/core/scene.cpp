/*
 * Tears a scene down in a set order and looks up its objects by path.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

Scene::~Scene() {
    // Attachments go first, while the scene's objects still exist for their destructors.
    attachments_.clear();
    roots_.clear();
}

// "A/B/C" picks the root "A" and passes "B/C" to its own Find. The first root of that name not
// marked for destruction decides: if it lacks the child, later roots of the same name are not
// tried.
GameObject* Scene::Find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& root : roots_)
        if (root->name == first && !root->destroyRequested())
            return slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

}  // namespace engine
