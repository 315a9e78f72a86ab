#pragma once
// Reading and writing scene objects as JSON (the form is described in scene_data.hpp), shared
// by scenes, templates, copies and the linter. Internal to engine/scene: it brings in the JSON
// library.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/json_codec.hpp"

namespace engine::scene::detail {

// Key order is kept: fields are read in the order written and saved files keep their layout.
using ojson = nlohmann::ordered_json;

// A whole JSON file; nothing, with the reason in `error`, when it is missing or malformed.
std::optional<ojson> ParseFile(const std::string& path, std::string& error);
std::optional<ojson> ParseText(const std::string& text, std::string& error);
// Short values on one line, one key or element per line otherwise; ends with a newline.
std::string Format(const ojson& j);

// Ids that scene data gave its objects, kept on the scene so that saving writes them back.
class SceneObjectIds final : public SceneAttachment {
  public:
    void Set(const std::string& id, GameObject* object) { entries_.emplace_back(id, object); }
    // Empty when the object has no id.
    std::string IdOf(const GameObject* object) const;
    bool Has(const std::string& id) const;

  private:
    std::vector<std::pair<std::string, Handle<GameObject>>> entries_;
};

// Runs fn with every problem it reports, now or from the references it queues, placed at
// `where` (an object path, a field): the log line reads "<file>: <where>: <problem>".
void Located(meta::LoadContext& ctx, const std::string& where, const std::function<void()>& fn);

// Builds objects from their JSON, unborn. References are queued in the context and resolved by
// its RunFixups once every object exists. Problems go to the context (and the app log) with
// the object's path; a bad component is skipped and the rest still loads.
class ObjectReader {
  public:
    ObjectReader(World& world, meta::LoadContext& ctx) : world_(world), ctx_(ctx) {}

    // A root of `scene` when parent is null. Null only when `j` is not an object at all.
    GameObject* Read(const ojson& j, GameObject* parent, Scene* scene, const std::string& parentPath = {});

    // Every object made, parent first, in the order of the data.
    std::vector<GameObject*> created;
    // Ids found in the data, in order.
    std::vector<std::pair<std::string, GameObject*>> ids;
    // Sees every object template a field names (the linter checks that it exists).
    std::function<void(const std::string& where, const std::string& templateName)> onTemplate;

  private:
    void Fail(const std::string& where, const std::string& message);
    void ReadComponent(const ojson& j, GameObject& o, const std::string& path);

    World& world_;
    meta::LoadContext& ctx_;
    std::size_t depth_ = 0;  // of the object being read, below the first
};

// Writes objects in the same form, leaving out every value equal to its default.
class ObjectWriter {
  public:
    explicit ObjectWriter(const meta::SaveContext& ctx) : ctx_(ctx) {}

    ojson Write(const GameObject& object);

    // The "id" written for an object; empty for none.
    std::function<std::string(const GameObject&)> idOf;

  private:
    const ojson& Defaults(const meta::Type& type);

    const meta::SaveContext& ctx_;
    std::unordered_map<const meta::Type*, ojson> defaults_;
};

// Calls fn on every leaf value of a field's JSON with the leaf's registered kind ("float",
// "Vec2", "ObjectTemplate", a record's own fields...): arrays and nested records are walked.
void VisitLeaves(const std::string& fieldType, ojson& value,
                 const std::function<void(const std::string&, ojson&)>& fn);

// Builds the scene's objects from its file's JSON as roots of `scene`, resolves references and
// keeps the ids on the scene. Problems land in ctx.errors.
void BuildScene(World& world, Scene& scene, const ojson& j, meta::LoadContext& ctx,
                const std::function<void(const std::string&, const std::string&)>& onTemplate = {});

// The scene names of build.json ({"scenes": ["Main", ...]}), in build order.
std::vector<std::string> ParseBuildList(const ojson& j, std::vector<std::string>& problems);

// The record type a settings asset ({"type", "fields"}) declares; null with a problem in ctx.
const meta::Type* SettingsType(const ojson& j, meta::LoadContext& ctx);
// Reads the asset's fields, in the order written, into a record of its type.
void ReadSettingsFields(const ojson& j, const meta::Type& type, void* record, meta::LoadContext& ctx);

}  // namespace engine::scene::detail
