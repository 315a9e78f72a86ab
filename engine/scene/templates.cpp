/*
 * Builds object trees from JSON, taken either from a template file or from a live object written
 * out on the spot. Both routes run the same stages: ObjectReader creates the objects, the fixups
 * then resolve references through the load context, and only after that is the root born, if it
 * has no parent or a born one. Parsed templates are shared through one cache for the whole
 * process.
 */
#include "engine/scene/templates.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/scene/object_io.hpp"

namespace engine::scene {
namespace {

using detail::ojson;

// Keyed by file path, so a test that points the assets folder elsewhere never sees stale data.
std::unordered_map<std::string, std::shared_ptr<const ojson>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const ojson>> cache;
    return cache;
}

std::shared_ptr<const ojson> LoadTemplate(const std::string& name) {
    const std::string path = TemplatePath(name);
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string error;
    std::optional<ojson> j = detail::ParseFile(path, error);
    // Failures are not cached, so the next request parses the file again, and a template added
    // later works without clearing the cache.
    if (!j) {
        log::Error("{}: {}; template {} cannot be instantiated", path, error, name);
        return nullptr;
    }
    auto parsed = std::make_shared<const ojson>(std::move(*j));
    cache.emplace(path, parsed);
    return parsed;
}

// Lists a parent before its children, in child order. Clone depends on this matching the order of
// ObjectReader's created list, as position is the only link between an original and its copy.
void CollectPreOrder(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) CollectPreOrder(*o.GetChild(i), out);
}

void BirthIfParentBorn(World& world, GameObject& root) {
    if (!root.parent() || root.parent()->born()) world.Birth(root);
}

GameObject* InstantiateNamed(World& world, const ObjectTemplate& objectTemplate, GameObject* parent,
                             const Vec3* position, const Vec3* eulerAngles) {
    if (!objectTemplate) {
        log::Error("cannot instantiate an empty template reference");
        return nullptr;
    }
    // Holding the shared pointer keeps the parsed data alive during the read, even if the cache is
    // cleared meanwhile.
    std::shared_ptr<const ojson> data = LoadTemplate(objectTemplate.name);
    if (!data) return nullptr;
    meta::LoadContext ctx;
    ctx.source = "templates/" + objectTemplate.name + ".json";
    detail::ObjectReader reader(world, ctx);
    GameObject* root = reader.Read(*data, parent, nullptr);
    if (!root) return nullptr;
    ctx.roots = {root};
    ctx.RunFixups();
    if (position) root->transform().SetPosition(*position);
    if (eulerAngles) root->transform().SetEulerAngles(*eulerAngles);
    BirthIfParentBorn(world, *root);
    return root;
}

}  // namespace

std::string TemplatePath(const std::string& name) {
    return paths::Join(paths::AssetsFolder(), "templates/" + name + ".json");
}

void ClearTemplateCache() {
    Cache().clear();
}

GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate, GameObject* parent) {
    return InstantiateNamed(world, objectTemplate, parent, nullptr, nullptr);
}

GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate, GameObject* parent, Vec3 position,
                        Vec3 eulerAngles) {
    return InstantiateNamed(world, objectTemplate, parent, &position, &eulerAngles);
}

GameObject* Clone(GameObject& original, GameObject* parent) {
    // References are written as ids standing for "the n-th object of the copy" or "the k-th
    // object outside it", so duplicate names inside the subtree cannot mislead them.
    std::vector<GameObject*> inside;
    CollectPreOrder(original, inside);
    std::unordered_map<const GameObject*, std::size_t> index;
    for (std::size_t i = 0; i < inside.size(); ++i) index[inside[i]] = i;
    std::vector<GameObject*> outside;

    meta::SaveContext save;
    // Example: when A has a child B and both refer to an outside object X, B is written as
    // "#copy:1" and X as "#kept:0" both times, because the second lookup finds X in the list. A
    // null reference becomes a JSON null.
    save.writeRef = [&](const GameObject* o) -> meta::json {
        if (!o) return nullptr;
        if (auto it = index.find(o); it != index.end()) return "#copy:" + std::to_string(it->second);
        auto* target = const_cast<GameObject*>(o);
        auto at = std::find(outside.begin(), outside.end(), target);
        if (at == outside.end()) at = outside.insert(outside.end(), target);
        return "#kept:" + std::to_string(at - outside.begin());
    };
    detail::ObjectWriter writer(save);
    // Writing fills the outside list as a side effect, so it has to finish before the kept ids are
    // registered below.
    const ojson data = writer.Write(original);

    World& world = original.world();
    meta::LoadContext ctx;
    ctx.source = "copy of " + original.Path();
    detail::ObjectReader reader(world, ctx);
    GameObject* root = reader.Read(data, parent, nullptr);
    if (!root) return nullptr;
    // The ids are stored without the leading '#' of the written references. They can be filled
    // only once Read has created the objects, and must be complete before RunFixups.
    for (std::size_t i = 0; i < reader.created.size(); ++i)
        ctx.ids["copy:" + std::to_string(i)] = reader.created[i];
    for (std::size_t k = 0; k < outside.size(); ++k) ctx.ids["kept:" + std::to_string(k)] = outside[k];
    ctx.roots = {root};
    ctx.RunFixups();
    BirthIfParentBorn(world, *root);
    return root;
}

}  // namespace engine::scene
