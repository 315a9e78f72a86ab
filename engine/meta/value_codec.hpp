#pragma once
// How field values travel between C++ and scene data. Every value type has one codec, made on
// first use; the JSON work is all done out of line in value_codec.cpp, so the files that
// register types never compile the JSON library. Templates here only name the C++ side of a
// value (a vector's elements, a handle's target, an enum's number).
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.hpp"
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

// Reads a value of one C++ type from its JSON and writes it back; `value` points at the C++
// value. Problems go to the context and leave the value as it was.
class ValueCodec {
  public:
    virtual ~ValueCodec() = default;
    // The kind named in messages and in the registry ("float", "array of Vec2", a record's name).
    virtual std::string Name() const = 0;
    virtual void Read(void* value, const json& j, LoadContext& ctx) const = 0;
    virtual void Write(const void* value, const SaveContext& ctx, json& out) const = 0;
};

// The codec of T: the engine's own value types, enums, vectors, handles, settings references,
// and registered records for everything else.
template <typename T, typename = void>
struct CodecTraits;
template <typename T>
const ValueCodec& CodecFor() {
    return CodecTraits<T>::Get();
}

// Reads the fields present in `j` (an object) into the record; unknown ones are errors.
void ReadRecordFields(const Type& type, void* instance, const json& j, LoadContext& ctx);
// Every field of the chain, by name.
json WriteRecordFields(const Type& type, const void* instance, const SaveContext& ctx);

// Bounds on nesting, so that no reader (nor the JSON library's own recursion) runs out of
// stack on hand-made data. A scene tree takes two levels of text per object.
inline constexpr std::size_t kMaxTextNesting = 640;  // brackets in one JSON text
inline constexpr std::size_t kMaxValueDepth = 64;    // inside one field's value
// The deepest bracket nesting of JSON text, found without recursing; counting stops once it
// passes `limit`, so the result is at most limit + 1.
std::size_t TextNesting(std::string_view text, std::size_t limit = kMaxTextNesting);
// Parses JSON text nested no deeper than kMaxTextNesting; a discarded value otherwise, with
// the reason in `error`.
json ParseBounded(std::string_view text, std::string& error);
// The start of `text` for a message, cut to about 80 characters.
std::string Excerpt(std::string_view text);

// --- the shapes of values whose C++ type is a template parameter ----------------------------

// A registered record, field by field.
class RecordCodec final : public ValueCodec {
  public:
    explicit RecordCodec(const std::type_info& type) : type_(type) {}
    std::string Name() const override;
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;

  private:
    const std::type_info& type_;
};

// The members of an enum that scene data may name, by number. A field of an enum type needs
// them: the code switches over its members, so a number between them would reach no case.
// List them beside the registration, at namespace scope:
//   ZB_ENUM_MEMBERS(DifficultLevel, DifficultLevel::Easy, DifficultLevel::Medium)
template <typename T>
struct EnumMembers;
#define ZB_ENUM_MEMBERS(T, ...)                       \
    template <>                                       \
    struct engine::meta::EnumMembers<T> {             \
        static constexpr T kValues[] = {__VA_ARGS__}; \
    };

// An enum, as its number; only its members are read.
class EnumCodec : public ValueCodec {
  public:
    std::string Name() const override;
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;

  protected:
    explicit EnumCodec(std::vector<int> members) : members_(std::move(members)) {}
    virtual int Get(const void* value) const = 0;
    virtual void Set(void* value, int number) const = 0;

  private:
    std::vector<int> members_;
};

// A list of values of one codec.
class SequenceCodec : public ValueCodec {
  public:
    std::string Name() const override;
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;

  protected:
    virtual const ValueCodec& Element() const = 0;
    virtual std::size_t Size(const void* value) const = 0;
    // Empties the list, then makes `size` default elements whose addresses stay put from then on,
    // so references may defer into them.
    virtual void Reset(void* value, std::size_t size) const = 0;
    virtual void* At(void* value, std::size_t i) const = 0;
    virtual const void* At(const void* value, std::size_t i) const = 0;
};

// A reference to an object, or to a component of the handle's type on that object.
class ReferenceCodec : public ValueCodec {
  public:
    std::string Name() const override;
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;

  protected:
    virtual void Clear(void* value) const = 0;
    // Points the handle at the object or its component; false when it has no such component.
    virtual bool Bind(void* value, GameObject& object) const = 0;
    // The object referred to, or null.
    virtual const GameObject* Target(const void* value) const = 0;
};

// A settings asset, by name.
class SettingsNameCodec : public ValueCodec {
  public:
    std::string Name() const override;
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;

  protected:
    virtual void Clear(void* value) const = 0;
    virtual void SetName(void* value, const std::string& name) const = 0;
    virtual const std::string& NameOf(const void* value) const = 0;
};

namespace detail {

template <typename T, typename = void>
struct HasEnumMembers : std::false_type {};
template <typename T>
struct HasEnumMembers<T, std::void_t<decltype(EnumMembers<T>::kValues)>> : std::true_type {};

template <typename T>
class EnumCodecOf final : public EnumCodec {
    static_assert(
        HasEnumMembers<T>::value,
        "a field of an enum type needs its members: ZB_ENUM_MEMBERS(T, ...) beside the registration");

  public:
    EnumCodecOf() : EnumCodec(Numbers()) {}

  private:
    static std::vector<int> Numbers() {
        std::vector<int> out;
        for (const T v : EnumMembers<T>::kValues) out.push_back(static_cast<int>(v));
        return out;
    }
    int Get(const void* v) const override { return static_cast<int>(*static_cast<const T*>(v)); }
    void Set(void* v, int n) const override { *static_cast<T*>(v) = static_cast<T>(n); }
};

template <typename T>
class VectorCodec final : public SequenceCodec {
    static_assert(!std::is_same_v<T, bool>, "a list of flags has no addressable elements");
    using V = std::vector<T>;
    const ValueCodec& Element() const override { return CodecFor<T>(); }
    std::size_t Size(const void* v) const override { return static_cast<const V*>(v)->size(); }
    void Reset(void* v, std::size_t size) const override {
        static_cast<V*>(v)->clear();
        static_cast<V*>(v)->resize(size);
    }
    void* At(void* v, std::size_t i) const override { return &(*static_cast<V*>(v))[i]; }
    const void* At(const void* v, std::size_t i) const override { return &(*static_cast<const V*>(v))[i]; }
};

template <typename T>
class HandleCodec final : public ReferenceCodec {
    using H = Handle<T>;
    void Clear(void* v) const override { static_cast<H*>(v)->Reset(); }
    bool Bind(void* v, GameObject& object) const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            *static_cast<H*>(v) = &object;
            return true;
        } else {
            T* c = object.GetComponent<T>();
            *static_cast<H*>(v) = c;
            return c != nullptr;
        }
    }
    const GameObject* Target(const void* v) const override {
        const T* t = static_cast<const H*>(v)->Get();
        if constexpr (std::is_same_v<T, GameObject>)
            return t;
        else
            return t ? &t->gameObject() : nullptr;
    }
};

template <typename T>
class AssetRefCodec final : public SettingsNameCodec {
    void Clear(void* v) const override { *static_cast<AssetRef<T>*>(v) = AssetRef<T>(); }
    void SetName(void* v, const std::string& name) const override {
        *static_cast<AssetRef<T>*>(v) = AssetRef<T>(name);
    }
    const std::string& NameOf(const void* v) const override {
        return static_cast<const AssetRef<T>*>(v)->name();
    }
};

}  // namespace detail

template <typename T, typename>
struct CodecTraits {
    static const ValueCodec& Get() {
        static const RecordCodec codec(typeid(T));
        return codec;
    }
};
template <typename T>
struct CodecTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static const ValueCodec& Get() {
        static const detail::EnumCodecOf<T> codec;
        return codec;
    }
};
template <typename T>
struct CodecTraits<std::vector<T>> {
    static const ValueCodec& Get() {
        static const detail::VectorCodec<T> codec;
        return codec;
    }
};
template <typename T>
struct CodecTraits<Handle<T>> {
    static const ValueCodec& Get() {
        static const detail::HandleCodec<T> codec;
        return codec;
    }
};
template <typename T>
struct CodecTraits<AssetRef<T>> {
    static const ValueCodec& Get() {
        static const detail::AssetRefCodec<T> codec;
        return codec;
    }
};

// The engine's own value types, made in value_codec.cpp.
#define ZB_ENGINE_CODEC(T)              \
    template <>                         \
    struct CodecTraits<T> {             \
        static const ValueCodec& Get(); \
    };
ZB_ENGINE_CODEC(bool)
ZB_ENGINE_CODEC(int)
ZB_ENGINE_CODEC(long long)
ZB_ENGINE_CODEC(float)
ZB_ENGINE_CODEC(double)
ZB_ENGINE_CODEC(std::string)
ZB_ENGINE_CODEC(Vec2)
ZB_ENGINE_CODEC(Vec3)
ZB_ENGINE_CODEC(Color)
ZB_ENGINE_CODEC(Sprite)
ZB_ENGINE_CODEC(AudioClip)
ZB_ENGINE_CODEC(VideoClip)
ZB_ENGINE_CODEC(ObjectTemplate)
ZB_ENGINE_CODEC(WaitSeconds)
ZB_ENGINE_CODEC(BoundEvent)
#undef ZB_ENGINE_CODEC

}  // namespace engine::meta
