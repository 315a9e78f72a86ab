#pragma once
// Reading and writing fields from scene data, and the registration of types. Include this only
// in the .cpp files that register types: it brings in the JSON library.
#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/meta/asset_ref.hpp"
#include "engine/meta/bound_event.hpp"
#include "engine/meta/registry.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class World;
}

namespace engine::meta {

using json = nlohmann::json;

// Where references are resolved while a scene or template is read.
class LoadContext {
public:
    std::string source;  // file name, for messages
    std::vector<GameObject*> roots;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<std::function<void()>> fixups;
    std::vector<std::string> errors;
    // Loaded scenes that "Scene:Root/Child" references may reach (a mini-game's reference to
    // the menu it was opened from); null keeps references inside the roots.
    const World* world = nullptr;

    // "Root/Child/Leaf" from one of the roots, "#id", or "Scene:Root/Child" in another loaded scene.
    GameObject* ResolveObject(const std::string& ref) const;
    void Error(std::string message);
    void Defer(std::function<void()> fixup) { fixups.push_back(std::move(fixup)); }
    void RunFixups();
};

// Where references are written from while a scene or template is saved.
class SaveContext {
public:
    std::vector<const GameObject*> roots;
    // When set, writes every reference instead (the scene layer's ids, copies of a subtree).
    std::function<json(const GameObject*)> writeRef;
    // The path of the object from its root, "#id" when the path is not unique, null when it is
    // outside the roots.
    json RefTo(const GameObject* object) const;
};

template <typename T, typename = void>
struct Codec {
    // Records registered with the registry are read field by field.
    static void Read(T& v, const json& j, LoadContext& ctx);
    static json Write(const T& v, const SaveContext& ctx);
    static std::string Name();
};

json ReadRecordFields(const Type& type, void* instance, const json& j, LoadContext& ctx);
json WriteRecordFields(const Type& type, const void* instance, const SaveContext& ctx);

template <typename T, typename E>
void Codec<T, E>::Read(T& v, const json& j, LoadContext& ctx) {
    const Type* t = Registry::Get().Find(typeid(T));
    if (!t) {
        ctx.Error(std::string("no codec for a field of C++ type ") + typeid(T).name());
        return;
    }
    ReadRecordFields(*t, &v, j, ctx);
}
template <typename T, typename E>
json Codec<T, E>::Write(const T& v, const SaveContext& ctx) {
    const Type* t = Registry::Get().Find(typeid(T));
    return t ? WriteRecordFields(*t, &v, ctx) : json();
}
template <typename T, typename E>
std::string Codec<T, E>::Name() {
    const Type* t = Registry::Get().Find(typeid(T));
    return t ? t->name : "record";
}

void ExpectKind(const json& j, bool ok, const char* kind, LoadContext& ctx);

#define ZB_SCALAR_CODEC(T, Check, KindName)                                           \
    template <>                                                                       \
    struct Codec<T> {                                                                 \
        static void Read(T& v, const json& j, LoadContext& ctx) {                     \
            ExpectKind(j, j.Check(), KindName, ctx);                                  \
            if (j.Check()) v = j.get<T>();                                            \
        }                                                                             \
        static json Write(const T& v, const SaveContext&) { return v; }               \
        static std::string Name() { return KindName; }                                \
    };
ZB_SCALAR_CODEC(bool, is_boolean, "bool")
ZB_SCALAR_CODEC(int, is_number_integer, "int")
ZB_SCALAR_CODEC(long long, is_number_integer, "long")
ZB_SCALAR_CODEC(float, is_number, "float")
ZB_SCALAR_CODEC(double, is_number, "double")
ZB_SCALAR_CODEC(std::string, is_string, "string")
#undef ZB_SCALAR_CODEC

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const json& j, LoadContext& ctx) {
        ExpectKind(j, j.is_number_integer(), "enum", ctx);
        if (j.is_number_integer()) v = static_cast<T>(j.get<int>());
    }
    static json Write(const T& v, const SaveContext&) { return static_cast<int>(v); }
    static std::string Name() { return "enum"; }
};

template <>
struct Codec<Vec2> {
    static void Read(Vec2& v, const json& j, LoadContext& ctx);
    static json Write(const Vec2& v, const SaveContext&) { return json::array({v.x, v.y}); }
    static std::string Name() { return "Vec2"; }
};
template <>
struct Codec<Vec3> {
    static void Read(Vec3& v, const json& j, LoadContext& ctx);
    static json Write(const Vec3& v, const SaveContext&) { return json::array({v.x, v.y, v.z}); }
    static std::string Name() { return "Vec3"; }
};
template <>
struct Codec<Color> {
    static void Read(Color& v, const json& j, LoadContext& ctx);
    static json Write(const Color& v, const SaveContext&) { return json::array({v.r, v.g, v.b, v.a}); }
    static std::string Name() { return "Color"; }
};

#define ZB_PATH_CODEC(T, Member, KindName)                                        \
    template <>                                                                   \
    struct Codec<T> {                                                             \
        static void Read(T& v, const json& j, LoadContext& ctx) {                 \
            if (j.is_null()) { v = T{}; return; }                                 \
            ExpectKind(j, j.is_string(), KindName, ctx);                          \
            if (j.is_string()) v.Member = j.get<std::string>();                   \
        }                                                                         \
        static json Write(const T& v, const SaveContext&) {                       \
            return v.Member.empty() ? json() : json(v.Member);                    \
        }                                                                         \
        static std::string Name() { return KindName; }                            \
    };
ZB_PATH_CODEC(Sprite, path, "Sprite")
ZB_PATH_CODEC(AudioClip, path, "AudioClip")
ZB_PATH_CODEC(VideoClip, path, "VideoClip")
ZB_PATH_CODEC(ObjectTemplate, name, "ObjectTemplate")
#undef ZB_PATH_CODEC

template <typename T>
struct Codec<AssetRef<T>> {
    static void Read(AssetRef<T>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = AssetRef<T>();
            return;
        }
        ExpectKind(j, j.is_string(), "settings asset name", ctx);
        if (j.is_string()) v = AssetRef<T>(j.get<std::string>());
    }
    static json Write(const AssetRef<T>& v, const SaveContext&) { return v.name().empty() ? json() : json(v.name()); }
    static std::string Name() { return "settings asset"; }
};

template <>
struct Codec<WaitSeconds> {
    static void Read(WaitSeconds& v, const json& j, LoadContext& ctx) {
        ExpectKind(j, j.is_number(), "seconds", ctx);
        if (j.is_number()) v.seconds = j.get<double>();
    }
    static json Write(const WaitSeconds& v, const SaveContext&) { return v.seconds; }
    static std::string Name() { return "WaitSeconds"; }
};

template <typename T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& v, const json& j, LoadContext& ctx) {
        ExpectKind(j, j.is_array(), "array", ctx);
        if (!j.is_array()) return;
        v.clear();
        v.resize(j.size());  // element addresses are stable from here on, so references may defer into them
        for (std::size_t i = 0; i < j.size(); ++i) Codec<T>::Read(v[i], j[i], ctx);
    }
    static json Write(const std::vector<T>& v, const SaveContext& ctx) {
        json out = json::array();
        for (const auto& e : v) out.push_back(Codec<T>::Write(e, ctx));
        return out;
    }
    static std::string Name() { return "array of " + Codec<T>::Name(); }
};

// A reference to an object or to a component of the field's type on that object.
void ReadObjectRef(Handle<GameObject>& v, const json& j, LoadContext& ctx);

template <typename T>
struct Codec<Handle<T>> {
    static void Read(Handle<T>& v, const json& j, LoadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        ExpectKind(j, j.is_string(), "reference", ctx);
        if (!j.is_string()) return;
        const std::string ref = j.get<std::string>();
        ctx.Defer([&v, ref, &ctx] {
            GameObject* o = ctx.ResolveObject(ref);
            if (!o) {
                ctx.Error("reference " + ref + " does not name an object");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                v = o;
            } else {
                T* c = o->GetComponent<T>();
                if (!c) ctx.Error("object " + ref + " has no component of the referenced type");
                v = c;
            }
        });
    }
    static json Write(const Handle<T>& v, const SaveContext& ctx) {
        T* t = v.Get();
        if (!t) return json();
        if constexpr (std::is_same_v<T, GameObject>)
            return ctx.RefTo(t);
        else
            return ctx.RefTo(&t->gameObject());
    }
    static std::string Name() { return "reference"; }
};

template <>
struct Codec<BoundEvent> {
    static void Read(BoundEvent& v, const json& j, LoadContext& ctx);
    static json Write(const BoundEvent& v, const SaveContext& ctx);
    static std::string Name() { return "BoundEvent"; }
};

template <typename A>
A ConvertArg(const Value& v);

// Fluent registration, one line per field, operation or routine:
//   Register<DoActionAfterTime, Component>("DoActionAfterTime")
//       .Field("timeDelay", &DoActionAfterTime::timeDelay)
//       .Routine("ActionAfterTime", &DoActionAfterTime::ActionAfterTime);
template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(Type& t) : t_(t) {}

    template <typename F, typename Owner>
    TypeBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<F>::Name();
        f.read = [member](void* obj, const json& j, LoadContext& ctx) {
            Codec<F>::Read(static_cast<T*>(static_cast<Owner*>(obj))->*member, j, ctx);
        };
        f.write = [member](const void* obj, const SaveContext& ctx) {
            return Codec<F>::Write(static_cast<const T*>(static_cast<const Owner*>(obj))->*member, ctx);
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

    // The sound range of the field registered just before: .Field("gridSize", ...).Range(3, 16).
    TypeBuilder& Range(double min, double max) {
        t_.fields.back().range = NumberRange{min, max};
        return *this;
    }

    // A property over getter and setter, for values that are not plain fields.
    template <typename F>
    TypeBuilder& Property(const char* name, std::function<F(const T&)> get, std::function<void(T&, const F&)> set) {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<F>::Name();
        f.read = [set](void* obj, const json& j, LoadContext& ctx) {
            F value{};
            Codec<F>::Read(value, j, ctx);
            if (set) set(*static_cast<T*>(obj), value);
        };
        f.write = [get](const void* obj, const SaveContext& ctx) {
            return Codec<F>::Write(get(*static_cast<const T*>(obj)), ctx);
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Op(const char* name, void (Owner::*fn)()) {
        OperationInfo op;
        op.name = name;
        op.invoke = [fn](void* obj, const Value&) { (static_cast<T*>(obj)->*fn)(); };
        t_.operations.push_back(std::move(op));
        return *this;
    }

    template <typename Owner, typename A>
    TypeBuilder& Op(const char* name, void (Owner::*fn)(A)) {
        using Arg = std::remove_cv_t<std::remove_reference_t<A>>;
        OperationInfo op;
        op.name = name;
        op.arity = 1;
        op.argumentType = ArgName<Arg>();
        op.invoke = [fn](void* obj, const Value& v) { (static_cast<T*>(obj)->*fn)(ConvertArg<Arg>(v)); };
        t_.operations.push_back(std::move(op));
        return *this;
    }

    template <typename Owner>
    TypeBuilder& Routine(const char* name, engine::Routine (Owner::*fn)()) {
        RoutineInfo r;
        r.name = name;
        r.make = [fn](Component& c) { return (static_cast<T&>(c).*fn)(); };
        t_.routines.push_back(std::move(r));
        return *this;
    }

    Type& type() { return t_; }

private:
    template <typename A>
    static std::string ArgName() {
        if constexpr (std::is_same_v<A, bool>) return "bool";
        else if constexpr (std::is_integral_v<A>) return "int";
        else if constexpr (std::is_floating_point_v<A>) return "float";
        else if constexpr (std::is_same_v<A, std::string>) return "string";
        else return "object";
    }
    Type& t_;
};

// Turns a bound call's constant into the operation's argument type.
template <typename A>
A ConvertArg(const Value& v) {
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        return false;
    } else if constexpr (std::is_integral_v<A>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* b = std::get_if<bool>(&v)) return static_cast<A>(*b);
        return A{};
    } else if constexpr (std::is_floating_point_v<A>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<A>(*i);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return ValueToString(v);
    } else if constexpr (std::is_pointer_v<A>) {
        using P = std::remove_cv_t<std::remove_pointer_t<A>>;
        auto* h = std::get_if<Handle<GameObject>>(&v);
        GameObject* o = h ? h->Get() : nullptr;
        if constexpr (std::is_same_v<P, GameObject>) return o;
        else return o ? o->template GetComponent<P>() : nullptr;
    } else {
        static_assert(sizeof(A) == 0, "operations take bool, int, float, string or an object pointer");
    }
}

// Registers a type. Base is the registered base class (Component for plain components).
// A component type that can be constructed gets a factory; records get create and destroy.
template <typename T, typename Base = void>
TypeBuilder<T> Register(const char* name) {
    Type& t = Registry::Get().Add(name, typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        t.base = Registry::Get().Find(typeid(Base));
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        t.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.createComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        t.createRecord = [] { return static_cast<void*>(new T()); };
        t.destroyRecord = [](void* p) { delete static_cast<T*>(p); };
    }
    return TypeBuilder<T>(t);
}

// Registers the engine's own core types (Component); called once by RegisterEngineTypes.
void RegisterCoreTypes();

}  // namespace engine::meta
