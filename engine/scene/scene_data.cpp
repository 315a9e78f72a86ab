#include "engine/scene/scene_data.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/object_io.hpp"

namespace engine::scene {
namespace {

// True when the object's path from the roots reads back as this very object: at every level it
// is the first of its name, and no name would be taken apart or read as an id.
bool PathNamesIt(const GameObject& object, const std::vector<const GameObject*>& roots) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->name.empty() || o->name.find('/') != std::string::npos) return false;
        const GameObject* first = nullptr;
        if (const GameObject* p = o->parent()) {
            for (std::size_t i = 0; i < p->childCount() && !first; ++i)
                if (p->GetChild(i)->name == o->name) first = p->GetChild(i);
        } else {
            if (o->name[0] == '#') return false;
            for (const GameObject* r : roots)
                if (!first && r->name == o->name) first = r;
        }
        if (first != o) return false;
    }
    return true;
}

}  // namespace

std::string SaveScene(const Scene& scene) {
    const auto* known = scene.GetAttachment<detail::SceneObjectIds>();
    std::unordered_map<const GameObject*, std::string> generated;
    std::unordered_set<std::string> taken;

    meta::SaveContext ctx;
    for (const auto& r : scene.roots()) ctx.roots.push_back(r.get());
    auto idOf = [&](const GameObject& o) {
        if (known)
            if (std::string id = known->IdOf(&o); !id.empty()) return id;
        auto it = generated.find(&o);
        return it == generated.end() ? std::string() : it->second;
    };
    ctx.writeRef = [&](const GameObject* o) -> meta::json {
        if (!o) return nullptr;
        const GameObject* root = o;
        while (root->parent()) root = root->parent();
        if (std::find(ctx.roots.begin(), ctx.roots.end(), root) == ctx.roots.end()) {
            // Another loaded scene: the reference names that scene.
            if (const Scene* other = root->scene(); other && other != &scene && other->buildIndex() >= 0)
                return other->name() + ":" + o->Path();
            log::Warning("scene {}: a reference to {} leaves the scene; saved as empty", scene.name(),
                         o->Path());
            return nullptr;
        }
        if (std::string id = idOf(*o); !id.empty()) return "#" + id;
        if (PathNamesIt(*o, ctx.roots)) return o->Path();
        // A later twin of a sibling's name: it gets an id of its own.
        std::string id;
        for (int n = 1; id.empty() || taken.count(id) || (known && known->Has(id)); ++n)
            id = o->name + "~" + std::to_string(n);
        taken.insert(id);
        generated[o] = id;
        return "#" + id;
    };

    detail::ObjectWriter writer(ctx);
    writer.idOf = idOf;
    auto write = [&] {
        detail::ojson out = detail::ojson::object();
        out["name"] = scene.name();
        out["objects"] = detail::ojson::array();
        for (const auto& r : scene.roots()) out["objects"].push_back(writer.Write(*r));
        return out;
    };
    detail::ojson out = write();
    // Ids handed out while writing references belong on objects that may already be written.
    if (!generated.empty()) out = write();
    return detail::Format(out);
}

bool SaveSceneFile(const Scene& scene, const std::string& path) {
    if (!WriteFileAtomic(path, SaveScene(scene))) return false;
    log::Info("scene {} saved to {}", scene.name(), path);
    return true;
}

}  // namespace engine::scene
