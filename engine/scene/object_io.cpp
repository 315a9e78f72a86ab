/*
 * Turns JSON into live objects and live objects back into JSON, and reads build lists and settings
 * assets. For a scene, BuildScene walks the parsed value with one ObjectReader, which creates
 * objects, components and children and reports problems to a shared LoadContext, going on where it
 * can. Fixups queued on the way run only once the whole scene exists. In the other direction
 * ObjectWriter emits just what differs from a fresh object or component, the Tidy functions make
 * the values canonical, and Format lays out the text.
 */
#include "engine/scene/object_io.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "engine/core/log.hpp"
#include "engine/meta/ranges.hpp"
#include "engine/scene/packed_scene.hpp"

namespace engine::scene::detail {
namespace {

constexpr std::size_t kLineWidth = 100;
// Objects nested deeper than this are not read; the reader recurses once per level.
constexpr std::size_t kMaxObjectDepth = 256;

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

std::string Dump(const ojson& j) {
    // An indent of -1 gives the compact form, and the replace handler puts a replacement character
    // for invalid UTF-8 where the default handler would throw, so error messages can quote bad
    // text.
    return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

// A value quoted in a message, cut short.
std::string Quote(const ojson& j) {
    return meta::Excerpt(Dump(j));
}

// Builds the spaced single-line form, such as {"a": 1, "b": [2, 3]}, which the library's own
// compact dump would write without spaces. Keys go through Dump as well, so they are quoted and
// escaped like other strings.
std::string OneLine(const ojson& j) {
    if (j.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            if (!first) out += ", ";
            first = false;
            out += Dump(ojson(k)) + ": " + OneLine(v);
        }
        return out + "}";
    }
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + OneLine(j[i]);
        return out + "]";
    }
    return Dump(j);
}

// column is where the value starts on its line, after the indent and the key. A value of 60
// characters at column 40 just fits the limit of 100; one of 61 is broken over several lines, each
// element then being judged by the same rule. Scalars and empty containers stay whole however long
// they are, and a comma that follows is not counted.
void Pretty(const ojson& j, std::size_t indent, std::size_t column, std::string& out) {
    std::string line = OneLine(j);
    if (!j.is_structured() || j.empty() || column + line.size() <= kLineWidth) {
        out += line;
        return;
    }
    const std::string pad(indent + 2, ' ');
    bool first = true;
    out += j.is_object() ? "{\n" : "[\n";
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        std::string prefix = pad;
        if (j.is_object()) prefix += Dump(ojson(it.key())) + ": ";
        out += prefix;
        Pretty(it.value(), indent + 2, prefix.size(), out);
    }
    out += "\n" + std::string(indent, ' ') + (j.is_object() ? "}" : "]");
}

// Floats go through JSON as doubles; writing the shortest text that reads back as the same float
// keeps 0.1 from coming back as 0.10000000149011612, and whole values are written as integers.
void TidyFloat(ojson& v, bool keepFloat = false) {
    if (!v.is_number_float()) return;
    const double d = v.get<double>();
    const float f = static_cast<float>(d);
    // A double that is not exactly a float is left alone, so no digits are lost. This also makes a
    // second pass harmless: once 0.10000000149011612 has become 0.1, it no longer equals its float
    // and returns here.
    if (!std::isfinite(f) || static_cast<double>(f) != d) return;
    // 16777216 is 2 to the power 24; below it a float holds each whole number exactly and the cast
    // to int cannot overflow. So 3.0 becomes 3, unless keepFloat asks for the type to survive.
    if (!keepFloat && std::abs(f) < 16777216.0f && std::trunc(f) == f) {
        v = static_cast<int>(f);
        return;
    }
    // fmt prints the shortest digits that identify the float, and strtod turns them into the
    // double nearest to that text, which JSON then writes just as briefly.
    v = std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

// A colour whose channels are all whole bytes is written as "#RRGGBB" (or "#RRGGBBAA"), which
// reads back as exactly the same floats.
bool ColorAsHex(ojson& value) {
    if (!value.is_array() || value.size() != 4) return false;
    unsigned bytes[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return false;
        const float c = value[i].get<float>();
        // The nearest byte counts only if dividing it by 255 gives the same float again. 0.2 maps
        // to 51 and back to 0.2, so [1, 0.2, 0, 1] becomes "#FF3300"; 0.5 maps to 128, which reads
        // back as about 0.502, so that colour stays a list. The value is replaced only after all
        // four channels pass, which lets the caller fall back to the list form.
        const long k = std::lround(c * 255.0f);
        if (k < 0 || k > 255 || static_cast<float>(k) / 255.0f != c) return false;
        bytes[i] = static_cast<unsigned>(k);
    }
    value = bytes[3] == 255
                ? fmt::format("#{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2])
                : fmt::format("#{:02X}{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Puts the keys an object is known to have first, in that order; the rest keep theirs.
void Reorder(ojson& object, const std::vector<std::string>& order) {
    if (!object.is_object()) return;
    ojson out = ojson::object();
    for (const auto& key : order)
        if (auto it = object.find(key); it != object.end()) out[key] = std::move(*it);
    // Values moved out above leave their keys behind in object, so the contains test is what keeps
    // those emptied entries from overwriting the good ones.
    for (auto& [key, value] : object.items())
        if (!out.contains(key)) out[key] = std::move(value);
    object = std::move(out);
}

// The written form of a field, made canonical: records list their fields in declaration order
// (the codecs hand them over sorted by name), bound calls read target, type, op, argument.
void TidyField(const std::string& type, ojson& value) {
    // The type's name picks the rule. An array strips one prefix per level, so "array of array of
    // float" reaches the float rule after two calls. A value whose shape does not suit its type is
    // left as it is.
    static const std::string kArrayOf = "array of ";
    if (type.rfind(kArrayOf, 0) == 0) {
        if (value.is_array())
            for (auto& e : value) TidyField(type.substr(kArrayOf.size()), e);
        return;
    }
    if (type == "float") {
        TidyFloat(value);
    } else if (type == "Color" && ColorAsHex(value)) {
    } else if (type == "Vec2" || type == "Vec3" || type == "Color") {
        // A Color comes here only when ColorAsHex refused it, so its channels are shortened one by
        // one like those of a vector.
        if (value.is_array())
            for (auto& e : value) TidyFloat(e);
    } else if (type == "BoundEvent") {
        if (!value.is_array()) return;
        for (auto& call : value) {
            Reorder(call, {"target", "type", "op", "arg", "objectArg"});
            // A float constant must stay a float: a whole number would read back as an int.
            if (call.is_object() && call.contains("arg")) TidyFloat(call["arg"], true);
        }
    } else if (const meta::Type* record = meta::Registry::Get().Find(type);
               record && !record->isComponent && value.is_object()) {
        // Nested values are tidied in place before Reorder moves them. Declared fields absent from
        // the value are skipped, and keys that match no field end up after the declared ones.
        std::vector<std::string> order;
        for (const meta::FieldInfo* f : record->AllFields()) {
            order.push_back(f->name);
            if (auto it = value.find(f->name); it != value.end()) TidyField(f->typeName, *it);
        }
        Reorder(value, order);
    }
}

ojson Vec(Vec2 v) {
    ojson j = ojson::array({v.x, v.y});
    for (auto& e : j) TidyFloat(e);
    return j;
}

ojson Vec(Vec3 v) {
    ojson j = ojson::array({v.x, v.y, v.z});
    for (auto& e : j) TidyFloat(e);
    return j;
}

}  // namespace

std::optional<ojson> ParseText(const std::string& text, std::string& error) {
    // Depth is measured on the raw text before anything is parsed, because later walks over the
    // value, such as OneLine and Pretty, recurse once per level.
    if (meta::TextNesting(text) > meta::kMaxTextNesting) {
        error = "the data nests deeper than " + std::to_string(meta::kMaxTextNesting) + " levels";
        return std::nullopt;
    }
    try {
        return ojson::parse(text);
    } catch (const ojson::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

std::optional<ojson> ParseFile(const std::string& path, std::string& error) {
    std::string packedName;
    std::optional<std::string> text = ReadSceneText(path, kMaxSceneFileBytes, error, &packedName);
    if (!text) return std::nullopt;
    std::optional<ojson> j = ParseText(*text, error);
    // The readable file's path is the one logged; say which file the bad text came from.
    if (!j && !packedName.empty()) error = "in its packed form " + packedName + ": " + error;
    return j;
}

// Starts at indent and column 0, so a document that fits in 100 characters becomes a single line;
// the text ends with one newline either way.
std::string Format(const ojson& j) {
    std::string out;
    Pretty(j, 0, 0, out);
    return out + "\n";
}

// A linear search through the handles; a null object, or one that was never given an id, yields
// the empty string, which ObjectWriter takes to mean that no id is written.
std::string SceneObjectIds::IdOf(const GameObject* object) const {
    for (const auto& [id, h] : entries_)
        if (object && h.Get() == object) return id;
    return {};
}

// An id counts only while its handle still leads to an object, so the id of a destroyed object
// reads as absent.
bool SceneObjectIds::Has(const std::string& id) const {
    for (const auto& [known, h] : entries_)
        if (known == id && h.Get()) return true;
    return false;
}

// Runs fn and puts where before each error it adds, found by comparing the list's length before
// and after. Nested calls add their prefixes from the inside out, so the outermost place comes
// first in the message.
void Located(meta::LoadContext& ctx, const std::string& where, const std::function<void()>& fn) {
    const std::size_t errorsBefore = ctx.errors.size();
    const std::size_t fixupsBefore = ctx.fixups.size();
    const std::string file = ctx.source;
    ctx.source = file + ": " + where;
    fn();
    ctx.source = file;
    for (std::size_t i = errorsBefore; i < ctx.errors.size(); ++i)
        ctx.errors[i] = where + ": " + ctx.errors[i];
    // Fixups run long after fn has returned, so each new one is wrapped to pass through Located
    // again and its errors get the same place. The wrapper copies where but holds ctx by
    // reference: the context must outlive its fixups.
    for (std::size_t i = fixupsBefore; i < ctx.fixups.size(); ++i) {
        std::function<void()> inner = std::move(ctx.fixups[i]);
        ctx.fixups[i] = [&ctx, where, inner = std::move(inner)] { Located(ctx, where, inner); };
    }
}

void VisitLeaves(const std::string& fieldType, ojson& value,
                 const std::function<void(const std::string&, ojson&)>& fn) {
    // Descends through arrays and records and calls fn on what remains, with the declared type and
    // a value that fn may change. An array field that holds something else is dropped without a
    // call, while a record field that holds something else is passed to fn under the record's type
    // name.
    static const std::string kArrayOf = "array of ";
    if (fieldType.rfind(kArrayOf, 0) == 0) {
        if (value.is_array())
            for (auto& e : value) VisitLeaves(fieldType.substr(kArrayOf.size()), e, fn);
        return;
    }
    const meta::Type* record = meta::Registry::Get().Find(fieldType);
    if (record && !record->isComponent && value.is_object()) {
        for (const meta::FieldInfo* f : record->AllFields())
            if (auto it = value.find(f->name); it != value.end()) VisitLeaves(f->typeName, *it, fn);
        return;
    }
    fn(fieldType, value);
}

// --- reading --------------------------------------------------------------------------------

void ObjectReader::Fail(const std::string& where, const std::string& message) {
    ctx_.Error(where + ": " + message);
}

GameObject* ObjectReader::Read(const ojson& j, GameObject* parent, Scene* scene,
                               const std::string& parentPath) {
    // Only a value that is not a JSON object gives null. Other problems are reported and reading
    // goes on, so one load can list many of them; an object without a name is still created, as
    // "GameObject". Paths are built from names, so a child Handle of Door is reported as
    // Door/Handle.
    const std::string here = parentPath.empty() ? std::string("(top)") : parentPath;
    if (!j.is_object()) {
        Fail(here, "an object must be a JSON object, found " + Quote(j));
        return nullptr;
    }
    std::string name = "GameObject";
    if (auto n = j.find("name"); n != j.end() && n->is_string())
        name = n->get<std::string>();
    else
        Fail(here, "an object needs a \"name\" string");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    GameObject* o = world_.CreateObject(name, parent, scene, false);
    // Added before the children are read, so a parent stands ahead of its descendants in created.
    created.push_back(o);
    Transform& t = o->transform();
    // Both are held back until the loop ends, because the keys may come in any order and setting
    // one disturbs the other.
    std::optional<float> z;
    std::optional<Vec2> anchored;

    for (const auto& [key, value] : j.items()) {
        if (key == "name" || key == "components" || key == "children") continue;
        if (key == "active") {
            if (value.is_boolean())
                o->SetActive(value.get<bool>());
            else
                Fail(path, "\"active\" must be true or false");
        } else if (key == "id") {
            // A value that is not a string becomes empty and meets the same error as an empty one.
            // For a duplicate the first holder keeps the id, and the later object is still read
            // but gets none, so references by that id lead to the first.
            const std::string id = value.is_string() ? value.get<std::string>() : std::string();
            if (id.empty()) {
                Fail(path, "\"id\" must be a non-empty string");
            } else if (ctx_.ids.count(id)) {
                Fail(path, "the id " + id + " is already used by " + ctx_.ids[id]->Path());
            } else {
                ctx_.ids[id] = o;
                ids.emplace_back(id, o);
            }
        } else if (key == "rect") {
            if (!value.is_object()) {
                Fail(path, "\"rect\" must be an object");
                continue;
            }
            for (const auto& [rk, rv] : value.items()) {
                if (!IsOneOf(rk, {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"})) {
                    Fail(path, "unknown key rect." + rk);
                    continue;
                }
                // v starts from the object's present value, so whatever the codec leaves untouched
                // is set back unchanged.
                Vec2 v = rk == "anchorMin"   ? t.anchorMin()
                         : rk == "anchorMax" ? t.anchorMax()
                         : rk == "pivot"     ? t.pivot()
                         : rk == "sizeDelta" ? t.sizeDelta()
                                             : t.anchoredPosition();
                Located(ctx_, path + ": rect." + rk,
                        [&] { meta::Codec<Vec2>::Read(v, meta::json(rv), ctx_); });
                if (rk == "anchorMin") t.SetAnchorMin(v);
                if (rk == "anchorMax") t.SetAnchorMax(v);
                if (rk == "pivot") t.SetPivot(v);
                if (rk == "sizeDelta") t.SetSizeDelta(v);
                if (rk == "anchoredPosition") anchored = v;
            }
        } else if (key == "z") {
            float v = 0;
            Located(ctx_, path + ": z", [&] { meta::Codec<float>::Read(v, meta::json(value), ctx_); });
            z = v;
        } else if (key == "rotation" || key == "scale") {
            Vec3 v = key == "scale" ? t.localScale() : t.localEulerAngles();
            Located(ctx_, path + ": " + key, [&] { meta::Codec<Vec3>::Read(v, meta::json(value), ctx_); });
            if (key == "scale")
                t.SetLocalScale(v);
            else
                t.SetLocalEulerAngles(v);
        } else {
            Fail(path, "unknown key " + key);
        }
    }
    // Depth is set through the local position, which also moves the anchored position; the
    // anchored position goes last so it is exactly the one written.
    const Vec2 finalAnchored = anchored.value_or(t.anchoredPosition());
    // finalAnchored was taken before this call, so an object with a "z" but no "anchoredPosition"
    // gets its former anchored position back, not the one that a local x and y of 0 would give.
    if (z) t.SetLocalPosition({0, 0, *z});
    t.SetAnchoredPosition(finalAnchored);

    if (auto c = j.find("components"); c != j.end()) {
        if (c->is_array())
            for (const auto& comp : *c) ReadComponent(comp, *o, path);
        else
            Fail(path, "\"components\" must be a list");
    }
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) {
            Fail(path, "\"children\" must be a list");
        } else if (depth_ + 1 >= kMaxObjectDepth && !ch->empty()) {
            Fail(path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                           " levels; the children here are skipped");
        } else {
            // Counting a top object as depth 0, the deepest one read is at depth 255, the 256th
            // level; its own children are refused above, though an empty list there is no error.
            // Children are given their parent and no scene.
            ++depth_;
            for (const auto& child : *ch) Read(child, o, nullptr, path);
            --depth_;
        }
    }
    return o;
}

void ObjectReader::ReadComponent(const ojson& j, GameObject& o, const std::string& path) {
    if (!j.is_object()) {
        Fail(path, "a component must be a JSON object, found " + Quote(j));
        return;
    }
    // An unknown key is reported but does not stop the component from being read; a missing or
    // unusable type does, since there is then nothing to create.
    for (const auto& [key, value] : j.items())
        if (!IsOneOf(key, {"type", "enabled", "fields"}))
            Fail(path, "unknown key " + key + " in a component");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        Fail(path, "a component needs a \"type\" string; skipped");
        return;
    }
    const std::string typeName = typeIt->get<std::string>();
    const meta::Type* type = meta::Registry::Get().Find(typeName);
    if (!type) {
        Fail(path, "unknown component type " + typeName + "; skipped");
        return;
    }
    if (!type->isComponent || !type->createComponent) {
        Fail(path, typeName +
                       (type->isComponent ? " cannot be created (abstract)" : " is not a component type") +
                       "; skipped");
        return;
    }
    // The component is attached before its fields are read, and the reads below write straight
    // into it. A field that the data leaves out keeps the value the component was created with,
    // which is what lets ObjectWriter omit defaults.
    Component* c = o.Attach(type->createComponent());
    if (auto e = j.find("enabled"); e != j.end()) {
        if (e->is_boolean())
            c->SetEnabled(e->get<bool>());
        else
            Fail(path, typeName + ": \"enabled\" must be true or false");
    }
    auto fields = j.find("fields");
    if (fields == j.end()) return;
    if (!fields->is_object()) {
        Fail(path, typeName + ": \"fields\" must be an object");
        return;
    }
    for (const auto& [key, value] : fields->items()) {
        const meta::FieldInfo* f = type->FindField(key);
        if (!f) {
            Fail(path, typeName + " has no field " + key);
            continue;
        }
        const std::string where = path + ": " + typeName + "." + key;
        Located(ctx_, where, [&] { meta::ReadFieldInRange(*f, c, meta::json(value), ctx_); });
        if (onTemplate) {
            // VisitLeaves takes a value it may change, so it works on a copy. A field of type
            // "array of ObjectTemplate" with two strings calls onTemplate twice, both times with
            // the same place.
            ojson copy = value;
            VisitLeaves(f->typeName, copy, [&](const std::string& kind, ojson& leaf) {
                if (kind == "ObjectTemplate" && leaf.is_string()) onTemplate(where, leaf.get<std::string>());
            });
        }
    }
}

// --- writing --------------------------------------------------------------------------------

const ojson& ObjectWriter::Defaults(const meta::Type& type) {
    // Writes a newly created component once per type and caches the result. The values go through
    // the same Write and TidyField steps as in ObjectWriter::Write, so the two sides compare like
    // with like. A type without createComponent gets an empty object, and then all its fields are
    // written.
    auto it = defaults_.find(&type);
    if (it != defaults_.end()) return it->second;
    ojson out = ojson::object();
    if (type.createComponent) {
        const std::unique_ptr<Component> fresh = type.createComponent();
        for (const meta::FieldInfo* f : type.AllFields()) {
            ojson v = ojson(f->Write(fresh.get(), ctx_));
            TidyField(f->typeName, v);
            out[f->name] = std::move(v);
        }
    }
    return defaults_.emplace(&type, std::move(out)).first->second;
}

// Leaves out whatever a new object already has, so a plain one comes out as little more than its
// name. Keys are added in the order they should appear in the text, so moving a block here changes
// the files written.
ojson ObjectWriter::Write(const GameObject& object) {
    ojson out = ojson::object();
    out["name"] = object.name;
    if (idOf)
        if (std::string id = idOf(object); !id.empty()) out["id"] = id;
    if (!object.activeSelf()) out["active"] = false;

    const Transform& t = object.transform();
    // A transform as a new object has it; only what differs is written.
    const Transform fresh(const_cast<GameObject&>(object));
    ojson rect = ojson::object();
    if (t.anchorMin() != fresh.anchorMin()) rect["anchorMin"] = Vec(t.anchorMin());
    if (t.anchorMax() != fresh.anchorMax()) rect["anchorMax"] = Vec(t.anchorMax());
    if (t.pivot() != fresh.pivot()) rect["pivot"] = Vec(t.pivot());
    if (t.sizeDelta() != fresh.sizeDelta()) rect["sizeDelta"] = Vec(t.sizeDelta());
    if (t.anchoredPosition() != Vec2{}) rect["anchoredPosition"] = Vec(t.anchoredPosition());
    if (!rect.empty()) out["rect"] = std::move(rect);
    // Depth has its own key because rect holds only two-dimensional values; ObjectReader::Read
    // applies it before the anchored position.
    if (const float z = t.localPosition().z; z != 0) {
        out["z"] = z;
        TidyFloat(out["z"]);
    }
    if (t.localEulerAngles() != Vec3{}) out["rotation"] = Vec(t.localEulerAngles());
    if (t.localScale() != Vec3::One()) out["scale"] = Vec(t.localScale());

    ojson components = ojson::array();
    for (const auto& c : object.components()) {
        const meta::Type* type = c->type();
        if (!type) {
            log::Warning("{}: a component of an unregistered type is not saved", object.Path());
            continue;
        }
        ojson cj = ojson::object();
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        const ojson& defaults = Defaults(*type);
        ojson fields = ojson::object();
        for (const meta::FieldInfo* f : type->AllFields()) {
            ojson v = ojson(f->Write(c.get(), ctx_));
            TidyField(f->typeName, v);
            auto d = defaults.find(f->name);
            // Comparing after TidyField means a float equal to its default has the same short form
            // and is dropped. Because a dropped field loads as whatever the component is created
            // with, changing a default in code also changes objects saved without that field.
            if (d == defaults.end() || *d != v) fields[f->name] = std::move(v);
        }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) out["components"] = std::move(components);

    ojson children = ojson::array();
    // Children are written in their order under the parent, and Read creates them in that same
    // order.
    for (std::size_t i = 0; i < object.childCount(); ++i) children.push_back(Write(*object.GetChild(i)));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

// --- scenes ---------------------------------------------------------------------------------

void BuildScene(World& world, Scene& scene, const ojson& j, meta::LoadContext& ctx,
                const std::function<void(const std::string&, const std::string&)>& onTemplate) {
    if (!j.is_object()) {
        ctx.Error("a scene must be a JSON object with \"name\" and \"objects\"");
        return;
    }
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "objects") ctx.Error("unknown key " + key + " in the scene");
    // The checks run left to right, so the name is read as a string only once it is known to be
    // one. A wrong name is reported, but the objects are still built.
    if (auto n = j.find("name"); n == j.end() || !n->is_string() || n->get<std::string>() != scene.name())
        ctx.Error("the scene's \"name\" must be " + scene.name());
    auto objects = j.find("objects");
    if (objects == j.end() || !objects->is_array()) {
        ctx.Error("a scene needs an \"objects\" list");
        return;
    }
    // One reader serves all top-level objects, so its ids gather those of the whole scene for the
    // attachment made below.
    ObjectReader reader(world, ctx);
    reader.onTemplate = onTemplate;
    for (const auto& o : *objects) reader.Read(o, nullptr, &scene);
    for (const auto& root : scene.roots()) ctx.roots.push_back(root.get());
    auto ids = std::make_unique<SceneObjectIds>();
    for (const auto& [id, o] : reader.ids) ids->Set(id, o);
    scene.AddAttachment(std::move(ids));
    // Run last, when each object exists and its id is known, so a reference may name an object
    // that comes later in the list.
    ctx.RunFixups();
}

std::vector<std::string> ParseBuildList(const ojson& j, std::vector<std::string>& problems) {
    std::vector<std::string> names;
    // find is called only on an object; anything else takes the end iterator and is refused by the
    // next test.
    auto scenes = j.is_object() ? j.find("scenes") : j.end();
    if (!j.is_object() || scenes == j.end() || !scenes->is_array()) {
        problems.push_back("the build list must be {\"scenes\": [\"<name>\", ...]}");
        return names;
    }
    for (const auto& [key, value] : j.items())
        if (key != "scenes") problems.push_back("unknown key " + key + " in the build list");
    for (const auto& s : *scenes) {
        if (!s.is_string() || s.get<std::string>().empty()) {
            problems.push_back("a build list entry must be a scene name, found " + Quote(s));
            continue;
        }
        const std::string name = s.get<std::string>();
        // The first mention keeps its place: ["Menu", "Game", "Menu"] gives Menu and Game and one
        // problem. Bad entries are likewise reported and skipped, so the caller gets the usable
        // names along with the problems.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            problems.push_back("scene " + name + " is listed twice");
            continue;
        }
        names.push_back(name);
    }
    return names;
}

// Returns null after reporting an error when no record can be made from the asset. Unknown keys
// are reported too, but do not prevent a type from being returned.
const meta::Type* SettingsType(const ojson& j, meta::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a settings asset must be {\"type\": \"<record type>\", \"fields\": {...}}");
        return nullptr;
    }
    for (const auto& [key, value] : j.items())
        if (key != "type" && key != "fields") ctx.Error("unknown key " + key + " in a settings asset");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        ctx.Error("a settings asset needs a \"type\" string");
        return nullptr;
    }
    const meta::Type* type = meta::Registry::Get().Find(t->get<std::string>());
    if (!type) {
        ctx.Error("unknown settings type " + t->get<std::string>());
        return nullptr;
    }
    // A component type is refused even if it is registered, and so is a record type without
    // createRecord, since no instance could be made to read the fields into.
    if (type->isComponent || !type->createRecord) {
        ctx.Error(type->name + " is not a record type a settings asset can hold");
        return nullptr;
    }
    return type;
}

// record must point to an instance of type, as the fields are written into it through an untyped
// pointer. An asset without "fields" leaves it as it was created.
void ReadSettingsFields(const ojson& j, const meta::Type& type, void* record, meta::LoadContext& ctx) {
    auto fields = j.find("fields");
    if (fields == j.end()) return;
    if (!fields->is_object()) {
        ctx.Error(type.name + ": \"fields\" must be an object");
        return;
    }
    for (const auto& [key, value] : fields->items()) {
        const meta::FieldInfo* f = type.FindField(key);
        if (!f) {
            ctx.Error(type.name + " has no field " + key);
            continue;
        }
        // A field may be declared by a base of type, so the pointer is first converted to the part
        // of the record that belongs to the field's owner.
        Located(ctx, type.name + "." + key, [&] { f->Read(type.Upcast(record, *f->owner), meta::json(value), ctx); });
    }
    ctx.RunFixups();
}

}  // namespace engine::scene::detail
