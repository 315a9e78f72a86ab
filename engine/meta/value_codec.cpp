/*
 * Converts field values between C++ memory and JSON, one codec per value type, with record
 * functions that walk a type's registered fields and hand each to its codec. Reading has two
 * phases: plain values are stored at once, while references to objects are deferred as fixups and
 * resolved when RunFixups is called. Until then the context, the instance and its containers must
 * stay where they are, because fixups keep their addresses. Bad data is reported through
 * LoadContext::Error rather than thrown, and reading goes on with the next field. Writing mirrors
 * this, with SaveContext turning objects back into reference text.
 */
#include "engine/meta/value_codec.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"

namespace engine::meta {

// Takes three forms of reference. "#12" looks up "12" in ids, "Main:UI/Play" asks the world's
// scene Main for "UI/Play", and "UI/Play" starts from a root named UI. The '#' test comes first,
// so an id may contain a colon. Null means empty or not found, and the caller does the reporting.
GameObject* LoadContext::ResolveObject(const std::string& ref) const {
    if (ref.empty()) return nullptr;
    if (ref[0] == '#') {
        auto it = ids.find(ref.substr(1));
        return it == ids.end() ? nullptr : it->second;
    }
    if (const std::size_t colon = ref.find(':'); colon != std::string::npos) {
        if (!world) return nullptr;
        const Scene* scene = world->GetScene(ref.substr(0, colon));
        return scene ? scene->Find(ref.substr(colon + 1)) : nullptr;
    }
    const std::size_t slash = ref.find('/');
    const std::string first = ref.substr(0, slash);
    // Roots may share a name. A bare name takes the first match, but with a path the search goes
    // on to the next root of that name when the first has no such descendant.
    for (GameObject* root : roots)
        if (root->name == first) {
            if (slash == std::string::npos) return root;
            if (GameObject* o = root->Find(ref.substr(slash + 1))) return o;
        }
    return nullptr;
}

// The log line carries the source, but the stored message does not, which lets ReadRecordFields
// put the type and field name in front of it later.
void LoadContext::Error(std::string message) {
    log::Error("{}: {}", source, message);
    errors.push_back(std::move(message));
}

// The list is moved out before it is walked, so a fixup that defers another does not grow the
// vector under the loop. Such a late fixup waits for the next call.
void LoadContext::RunFixups() {
    auto pending = std::move(fixups);
    fixups.clear();
    for (auto& f : pending) f();
}

// A writeRef hook, when set, decides the whole result, null objects included. Otherwise an object
// whose topmost parent is not among roots is written as null, since its path would mean nothing in
// the saved scene.
json SaveContext::RefTo(const GameObject* object) const {
    if (writeRef) return writeRef(object);
    if (!object) return json();
    const GameObject* root = object;
    while (root->parent()) root = root->parent();
    bool inside = false;
    for (const GameObject* r : roots) inside = inside || r == root;
    if (!inside) {
        log::Warning("reference to {} leaves the saved scene; written as empty", object->name);
        return json();
    }
    // The path must name this object and no sibling with the same name before it.
    const std::string path = object->Path();
    // Checks each level of the path, from the object up to its root. The count includes the object
    // itself, so 1 means unique; with two roots named UI, "UI/Play" reaches 2 at the root level
    // and is warned about, but still returned.
    for (const GameObject* o = object; o; o = o->parent()) {
        const GameObject* p = o->parent();
        std::size_t same = 0;
        if (p) {
            for (std::size_t i = 0; i < p->childCount(); ++i) same += p->GetChild(i)->name == o->name;
        } else {
            for (const GameObject* r : roots) same += r->name == o->name;
        }
        if (same > 1) {
            log::Warning("path {} is not unique; the reference is saved by the path of the first", path);
            break;
        }
    }
    return path;
}

// Measures bracket depth on raw text without parsing it. Brackets inside strings do not count, so
// [["]"]] gives 2, and the escape flag keeps \" from ending a string. Opening and closing kinds
// are not matched against each other; malformed text is left for the parser to refuse.
std::size_t TextNesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit settles the answer, so the rest of the text is not scanned.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

// Depth is checked before parsing, so text nested too deeply is never built into a value. Both
// failures return a discarded value and set error, which is left alone on success; callers need to
// test only is_discarded.
json ParseBounded(std::string_view text, std::string& error) {
    if (TextNesting(text) > kMaxTextNesting) {
        error = "nested deeper than " + std::to_string(kMaxTextNesting) + " levels";
        return json(json::value_t::discarded);
    }
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) error = "not valid JSON";
    return j;
}

std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 80;
    if (text.size() <= kMax) return std::string(text);
    // Reading text[cut] is within bounds because the text is longer than kMax here. If a two-byte
    // character starts at byte 79, byte 80 is its continuation, so the cut moves back to 79 and
    // the whole character is dropped.
    std::size_t cut = kMax;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

namespace {

// Messages quote the data, cut short; text that is not UTF-8 must not make the message fail.
std::string Text(const json& j) {
    return Excerpt(j.dump(-1, ' ', false, json::error_handler_t::replace));
}

// How deep a value nests, walked without recursing; stops counting past `limit`.
std::size_t ValueDepth(const json& root, std::size_t limit) {
    // An explicit stack takes the place of recursion, so a deep value cannot exhaust the call
    // stack. The root counts as level 1 and scalars add nothing: 5 gives 0, [1] gives 1 and [1,
    // [2]] gives 2.
    std::vector<std::pair<const json*, std::size_t>> pending{{&root, 1}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        // Copied out, because pop_back destroys the entry.
        const auto [j, depth] = pending.back();
        pending.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, depth);
        if (deepest > limit) return deepest;
        for (const json& e : *j) pending.emplace_back(&e, depth + 1);
    }
    return deepest;
}

// Whether a JSON number fits T without wrapping or overflowing.
template <typename T>
bool NumberFits(const json& j) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Unsigned values are compared as unsigned first, since a large one would turn negative as
        // int64. For int, 3000000000 exceeds 2147483647 and is refused here, while -1 goes on to
        // the signed comparison.
        if (j.is_number_unsigned())
            return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!j.is_number_integer()) return false;
        const std::int64_t n = j.get<std::int64_t>();
        return n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
               n <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
    } else if constexpr (std::is_same_v<T, float>) {
        // Compared as double, before any narrowing: 1e39 is refused. Non-numbers fail as well,
        // which ReadFloats relies on.
        return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
    } else {
        // No range to check for the remaining types; the caller must already have checked the
        // kind.
        return true;
    }
}

// Only reports. Callers repeat the test themselves to decide whether to go on.
void ExpectKind(const json& j, bool ok, const char* kind, LoadContext& ctx) {
    if (!ok) ctx.Error(std::string("expected ") + kind + ", found " + Text(j));
}

// Kind is checked first by the fits function, then range by NumberFits, and the target is written
// only when both pass, so a refused value leaves the field as it was. The name is kept as a bare
// pointer and must outlive the codec, as a string literal does.
template <typename T>
class ScalarCodec final : public ValueCodec {
  public:
    ScalarCodec(const char* name, bool (*fits)(const json&)) : name_(name), fits_(fits) {}
    std::string Name() const override { return name_; }
    void Read(void* v, const json& j, LoadContext& ctx) const override {
        ExpectKind(j, fits_(j), name_, ctx);
        if (!fits_(j)) return;
        if (!NumberFits<T>(j)) return ctx.Error(Text(j) + " is out of range for " + name_);
        *static_cast<T*>(v) = j.get<T>();
    }
    void Write(const void* v, const SaveContext&, json& out) const override {
        out = *static_cast<const T*>(v);
    }

  private:
    const char* name_;
    bool (*fits_)(const json&);
};

bool IsBool(const json& j) {
    return j.is_boolean();
}
// True for signed and unsigned integers but not for 3.0, which the JSON library holds as a
// floating-point number.
bool IsInteger(const json& j) {
    return j.is_number_integer();
}
// Integers count too, so a float field accepts 3 as well as 3.0.
bool IsNumber(const json& j) {
    return j.is_number();
}
bool IsString(const json& j) {
    return j.is_string();
}

// May fill part of out before it meets a bad element and returns false. Callers therefore pass a
// local array and copy it to the field only on success.
bool ReadFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!NumberFits<float>(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

class Vec2Codec final : public ValueCodec {
    std::string Name() const override { return "Vec2"; }
    void Read(void* value, const json& j, LoadContext& ctx) const override {
        Vec2& v = *static_cast<Vec2*>(value);
        float f[2] = {v.x, v.y};
        if (!ReadFloats(j, f, 2, 2)) return ctx.Error("expected [x, y], found " + Text(j));
        v = {f[0], f[1]};
    }
    void Write(const void* value, const SaveContext&, json& out) const override {
        const Vec2& v = *static_cast<const Vec2*>(value);
        out = json::array({v.x, v.y});
    }
};

class Vec3Codec final : public ValueCodec {
    std::string Name() const override { return "Vec3"; }
    void Read(void* value, const json& j, LoadContext& ctx) const override {
        Vec3& v = *static_cast<Vec3*>(value);
        // Two numbers are enough, and z then becomes 0 instead of keeping its old value: [1, 2]
        // reads as (1, 2, 0).
        float f[3] = {v.x, v.y, 0};
        if (!ReadFloats(j, f, 2, 3)) return ctx.Error("expected [x, y, z], found " + Text(j));
        v = {f[0], f[1], f[2]};
    }
    void Write(const void* value, const SaveContext&, json& out) const override {
        const Vec3& v = *static_cast<const Vec3*>(value);
        out = json::array({v.x, v.y, v.z});
    }
};

// "#rrggbb" or "#rrggbbaa"; nothing for any other text.
std::optional<Color> HexColor(const std::string& s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    unsigned long bits = 0;
    const char* end = s.data() + s.size();
    // Eight hex digits fit in the 32 bits that unsigned long has at least. Parsing must also stop
    // exactly at the end, otherwise "#12g456" would pass as 0x12.
    const auto [stop, ec] = std::from_chars(s.data() + 1, end, bits, 16);
    if (ec != std::errc() || stop != end) return std::nullopt;
    // Each channel is one byte scaled to 0..1. "#ff8000" gives red 255/255 = 1, green 128/255,
    // about 0.502, blue 0 and alpha 1; in the nine-character form alpha is the lowest byte, so the
    // other shifts grow by 8.
    auto channel = [&](int shift) { return static_cast<float>((bits >> shift) & 255) / 255.0f; };
    if (s.size() == 7) return Color{channel(16), channel(8), channel(0), 1};
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

class ColorCodec final : public ValueCodec {
    std::string Name() const override { return "Color"; }
    void Read(void* value, const json& j, LoadContext& ctx) const override {
        Color& v = *static_cast<Color*>(value);
        // A string that is not a hex color falls through to ReadFloats, which refuses anything but
        // an array, so it ends in the same error message as other bad input.
        if (j.is_string())
            if (const std::optional<Color> hex = HexColor(j.get<std::string>())) {
                v = *hex;
                return;
            }
        // With three numbers alpha becomes 1, whatever it was before.
        float f[4] = {v.r, v.g, v.b, 1};
        if (!ReadFloats(j, f, 3, 4))
            return ctx.Error("expected [r, g, b, a] or \"#rrggbb\", found " + Text(j));
        v = {f[0], f[1], f[2], f[3]};
    }
    void Write(const void* value, const SaveContext&, json& out) const override {
        const Color& v = *static_cast<const Color*>(value);
        out = json::array({v.r, v.g, v.b, v.a});
    }
};

// An asset named by its path: null for none.
template <typename T, std::string T::*Path>
class PathCodec final : public ValueCodec {
  public:
    explicit PathCodec(const char* name) : name_(name) {}
    std::string Name() const override { return name_; }
    void Read(void* value, const json& j, LoadContext& ctx) const override {
        T& v = *static_cast<T*>(value);
        // Null resets the whole asset value, whereas a string replaces only the path member. Write
        // turns an empty path back into null, so "none" survives a round trip.
        if (j.is_null()) {
            v = T{};
            return;
        }
        ExpectKind(j, j.is_string(), name_, ctx);
        if (j.is_string()) v.*Path = j.get<std::string>();
    }
    void Write(const void* value, const SaveContext&, json& out) const override {
        const std::string& path = static_cast<const T*>(value)->*Path;
        out = path.empty() ? json() : json(path);
    }

  private:
    const char* name_;
};

class SecondsCodec final : public ValueCodec {
    std::string Name() const override { return "WaitSeconds"; }
    void Read(void* value, const json& j, LoadContext& ctx) const override {
        ExpectKind(j, j.is_number(), "seconds", ctx);
        if (j.is_number()) static_cast<WaitSeconds*>(value)->seconds = j.get<double>();
    }
    void Write(const void* value, const SaveContext&, json& out) const override {
        out = static_cast<const WaitSeconds*>(value)->seconds;
    }
};

// The JSON form picks the type: 3 becomes an int, 3.0 a float. An integer too large for int is not
// turned into a float, which could lose digits; it reaches the error below, as do null, arrays and
// objects.
Value ReadValue(const json& j, LoadContext& ctx) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) {
        if (NumberFits<int>(j)) return j.get<int>();
    } else if (j.is_number() && NumberFits<float>(j)) {
        return j.get<float>();
    }
    if (j.is_string()) return j.get<std::string>();
    ctx.Error("a bound call's arg must be a flag, a number in range or a text, found " + Text(j));
    return {};
}

class BoundEventCodec final : public ValueCodec {
    std::string Name() const override { return "BoundEvent"; }
    void Read(void* value, const json& j, LoadContext& ctx) const override;
    void Write(const void* value, const SaveContext& ctx, json& out) const override;
};

void BoundEventCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    BoundEvent& v = *static_cast<BoundEvent*>(value);
    v.calls.clear();
    // Keeps null apart from an empty list: null leaves set false and [] makes it true with no
    // calls. Write relies on the flag to give the same form back.
    v.set = !j.is_null();
    if (j.is_null()) return;
    ExpectKind(j, j.is_array(), "a list of calls", ctx);
    if (!j.is_array()) return;
    // Sized once, before the loop, because the fixups below capture references to the elements and
    // growing the vector later would leave them dangling. A malformed entry keeps its slot as a
    // default call.
    v.calls.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& c = j[i];
        BoundCall& call = v.calls[i];
        if (!c.is_object() || !c.contains("target") || !c.contains("op")) {
            ctx.Error("a bound call needs target and op: " + Text(c));
            continue;
        }
        if (!c["op"].is_string() || (c.contains("type") && !c["type"].is_string())) {
            ctx.Error("a bound call's type and op must be strings: " + Text(c));
            continue;
        }
        call.type = c.value("type", std::string("GameObject"));
        call.operation = c["op"].get<std::string>();
        // A target that is not a string, null included, becomes an empty reference. ResolveObject
        // finds nothing for it, so it is reported when the fixup runs.
        const std::string target = c["target"].is_string() ? c["target"].get<std::string>() : std::string();
        // An objectArg string wins over arg. It is resolved in a fixup because the named object
        // may not have been loaded yet.
        if (c.contains("objectArg") && c["objectArg"].is_string()) {
            const std::string arg = c["objectArg"].get<std::string>();
            ctx.Defer([&call, arg, &ctx] {
                GameObject* o = ctx.ResolveObject(arg);
                if (!o) ctx.Error("bound call argument " + arg + " does not name an object");
                call.argument = Handle<GameObject>(o);
            });
        } else if (c.contains("arg")) {
            call.argument = ReadValue(c["arg"], ctx);
        }
        // Checks the call only once its target can be found. The target is stored before the
        // checks, so an unknown type or operation is reported but leaves the call bound to its
        // object.
        ctx.Defer([&call, target, &ctx] {
            GameObject* o = ctx.ResolveObject(target);
            if (!o) {
                ctx.Error("bound call target " + target + " does not name an object");
                return;
            }
            call.target = o;
            // GameObject is handled apart from the registry, with SetActive as the one operation
            // accepted.
            if (call.type == "GameObject") {
                if (call.operation != "SetActive") ctx.Error("GameObject has no operation " + call.operation);
                return;
            }
            const Type* t = Registry::Get().Find(call.type);
            if (!t) return ctx.Error("bound call names unknown type " + call.type);
            if (!t->FindOperation(call.operation))
                return ctx.Error(call.type + " has no operation " + call.operation);
            bool onTarget = false;
            // A component of a derived type also satisfies the call, as IsA follows the base
            // chain. Components without a registered type are passed over.
            for (const auto& comp : o->components()) {
                const Type* ct = comp->type();
                onTarget = onTarget || (ct && ct->IsA(*t));
            }
            if (!onTarget) ctx.Error("bound call target " + target + " has no " + call.type);
        });
    }
}

void BoundEventCodec::Write(const void* value, const SaveContext& ctx, json& out) const {
    const BoundEvent& v = *static_cast<const BoundEvent*>(value);
    if (!v.set) {
        out = json();
        return;
    }
    out = json::array();
    for (const auto& call : v.calls) {
        json c;
        c["target"] = ctx.RefTo(call.target.Get());
        c["type"] = call.type;
        c["op"] = call.operation;
        // An object argument goes under its own key, because as plain text it could not be told
        // from a string when read back. An argument of none of these types writes neither key.
        if (auto* h = std::get_if<Handle<GameObject>>(&call.argument))
            c["objectArg"] = ctx.RefTo(h->Get());
        else if (auto* b = std::get_if<bool>(&call.argument))
            c["arg"] = *b;
        else if (auto* i = std::get_if<int>(&call.argument))
            c["arg"] = *i;
        else if (auto* f = std::get_if<float>(&call.argument))
            c["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&call.argument))
            c["arg"] = *s;
        out.push_back(std::move(c));
    }
}

}  // namespace

// --- the engine's own value types ----------------------------------------------------------

#define ZB_CODEC(T, ...)                       \
    const ValueCodec& CodecTraits<T>::Get() {  \
        static const auto codec = __VA_ARGS__; \
        return codec;                          \
    }
// Each codec is a function-local static, built on first use and shared by every field of its type.
// FieldAccess keeps a reference to it, so Get must return the same object each time.
ZB_CODEC(bool, ScalarCodec<bool>("bool", IsBool))
ZB_CODEC(int, ScalarCodec<int>("int", IsInteger))
ZB_CODEC(long long, ScalarCodec<long long>("long", IsInteger))
ZB_CODEC(float, ScalarCodec<float>("float", IsNumber))
ZB_CODEC(double, ScalarCodec<double>("double", IsNumber))
ZB_CODEC(std::string, ScalarCodec<std::string>("string", IsString))
ZB_CODEC(Vec2, Vec2Codec())
ZB_CODEC(Vec3, Vec3Codec())
ZB_CODEC(Color, ColorCodec())
ZB_CODEC(Sprite, PathCodec<Sprite, &Sprite::path>("Sprite"))
ZB_CODEC(AudioClip, PathCodec<AudioClip, &AudioClip::path>("AudioClip"))
ZB_CODEC(VideoClip, PathCodec<VideoClip, &VideoClip::path>("VideoClip"))
ZB_CODEC(ObjectTemplate, PathCodec<ObjectTemplate, &ObjectTemplate::name>("ObjectTemplate"))
ZB_CODEC(WaitSeconds, SecondsCodec())
ZB_CODEC(BoundEvent, BoundEventCodec())
#undef ZB_CODEC

// --- shapes ----------------------------------------------------------------------------------

std::string RecordCodec::Name() const {
    // Looked up by C++ type at each call, so the record may be registered after the fields that
    // use it.
    const Type* t = Registry::Get().Find(std::type_index(type_));
    return t ? t->name : "record";
}

void RecordCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    const Type* t = Registry::Get().Find(std::type_index(type_));
    if (!t) return ctx.Error(std::string("no codec for a field of C++ type ") + type_.name());
    // Recurses into the nested record with the same context, so its errors and fixups join those
    // of the outer one.
    ReadRecordFields(*t, value, j, ctx);
}

void RecordCodec::Write(const void* value, const SaveContext& ctx, json& out) const {
    const Type* t = Registry::Get().Find(std::type_index(type_));
    out = t ? WriteRecordFields(*t, value, ctx) : json();
}

std::string EnumCodec::Name() const {
    return "enum";
}

void EnumCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    ExpectKind(j, j.is_number_integer(), "enum", ctx);
    if (!j.is_number_integer()) return;
    if (!NumberFits<int>(j)) return ctx.Error(Text(j) + " is out of range for an enum");
    const int number = j.get<int>();
    // Only listed numbers are stored. With members 0, 1 and 2, the input 5 gives "5 is not a
    // member of the enum (0, 1, 2)" and the field keeps its value.
    if (std::find(members_.begin(), members_.end(), number) == members_.end()) {
        std::string known;
        for (const int m : members_) known += (known.empty() ? "" : ", ") + std::to_string(m);
        return ctx.Error(Text(j) + " is not a member of the enum (" + known + ")");
    }
    Set(value, number);
}

void EnumCodec::Write(const void* value, const SaveContext&, json& out) const {
    out = Get(value);
}

std::string SequenceCodec::Name() const {
    return "array of " + Element().Name();
}

void SequenceCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    ExpectKind(j, j.is_array(), "array", ctx);
    if (!j.is_array()) return;
    // The full size is set before any element is read, because elements such as references defer
    // fixups that point at their slots. Anything that resizes the sequence before RunFixups would
    // break them.
    Reset(value, j.size());
    for (std::size_t i = 0; i < j.size(); ++i) Element().Read(At(value, i), j[i], ctx);
}

void SequenceCodec::Write(const void* value, const SaveContext& ctx, json& out) const {
    out = json::array();
    for (std::size_t i = 0; i < Size(value); ++i) {
        json e;
        Element().Write(At(value, i), ctx, e);
        out.push_back(std::move(e));
    }
}

std::string ReferenceCodec::Name() const {
    return "reference";
}

void ReferenceCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    // Cleared first, so null, a wrong kind or an object that cannot be found leaves the reference
    // empty, not pointing at an earlier target.
    Clear(value);
    if (j.is_null()) return;
    ExpectKind(j, j.is_string(), "reference", ctx);
    if (!j.is_string()) return;
    const std::string ref = j.get<std::string>();
    // Captures the address of the field itself, so the instance must not move or be freed before
    // the fixups run. Bind returns false when the object lacks the wanted component.
    ctx.Defer([this, value, ref, &ctx] {
        GameObject* o = ctx.ResolveObject(ref);
        if (!o) {
            ctx.Error("reference " + ref + " does not name an object");
            return;
        }
        if (!Bind(value, *o)) ctx.Error("object " + ref + " has no component of the referenced type");
    });
}

void ReferenceCodec::Write(const void* value, const SaveContext& ctx, json& out) const {
    const GameObject* target = Target(value);
    out = target ? ctx.RefTo(target) : json();
}

std::string SettingsNameCodec::Name() const {
    return "settings asset";
}

void SettingsNameCodec::Read(void* value, const json& j, LoadContext& ctx) const {
    // Only null clears the name; a value of the wrong kind is reported and the old name stays.
    if (j.is_null()) {
        Clear(value);
        return;
    }
    ExpectKind(j, j.is_string(), "settings asset name", ctx);
    if (j.is_string()) SetName(value, j.get<std::string>());
}

void SettingsNameCodec::Write(const void* value, const SaveContext&, json& out) const {
    const std::string& name = NameOf(value);
    out = name.empty() ? json() : json(name);
}

// --- records ---------------------------------------------------------------------------------

void ReadRecordFields(const Type& type, void* instance, const json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected the fields of " + type.name + " as an object, found " + Text(j));
        return;
    }
    // Driven by the keys in the data, not by the type's fields: a field the data leaves out keeps
    // its value. This is what lets defaults stand and a partial object be read over a filled
    // record.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            ctx.Error(type.name + " has no field " + it.key());
            continue;
        }
        // A higher count means this field reported something, and its last message then gets the
        // field's name in front. Nested records add one prefix per level, as in "Outer.inner:
        // Inner.x: ...". Errors raised later by fixups do not pass through here.
        const std::size_t before = ctx.errors.size();
        // The field may come from a base type, and its access expects a pointer to the type that
        // declared it.
        f->Read(type.Upcast(instance, *f->owner), it.value(), ctx);
        if (ctx.errors.size() > before)
            ctx.errors.back() = type.name + "." + it.key() + ": " + ctx.errors.back();
    }
}

// Writes every field of the base chain, including those still at their defaults, so the result can
// be compared field by field with that of a blank record.
json WriteRecordFields(const Type& type, const void* instance, const SaveContext& ctx) {
    json out = json::object();
    for (const FieldInfo* f : type.AllFields())
        out[f->name] = f->Write(type.Upcast(instance, *f->owner), ctx);
    return out;
}

void FieldInfo::Read(void* instance, const json& value, LoadContext& ctx) const {
    // Checked before the codec runs, since sequence and record codecs recurse with the data. A
    // scalar has depth 0, and fields of nested records are measured again from their own value.
    if (ValueDepth(value, kMaxValueDepth) > kMaxValueDepth)
        return ctx.Error("the value nests deeper than " + std::to_string(kMaxValueDepth) + " levels");
    access->Read(instance, value, ctx);
}

json FieldInfo::Write(const void* instance, const SaveContext& ctx) const {
    json out;
    access->Write(instance, ctx, out);
    return out;
}

}  // namespace engine::meta
