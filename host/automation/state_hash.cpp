/*
 * Writes a world out as text and folds that text into one 64-bit number. ScenesText starts at the
 * roots of the loaded scenes and WriteObject recurses from there; StateText appends the clock and
 * the random generator's state, and StateHash hashes the whole. Nothing is sorted, so the order of
 * scenes, children and components counts as much as their values.
 */
#include "host/automation/state_hash.hpp"

#include <fmt/core.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.hpp"
#include "engine/meta/value_codec.hpp"

namespace host {
namespace {

// Shortest text that reads back as the same number, so equal states give equal text.
std::string Vec(engine::Vec2 v) {
    return fmt::format("{} {}", v.x, v.y);
}
std::string Vec(engine::Vec3 v) {
    return fmt::format("{} {} {}", v.x, v.y, v.z);
}

// The parent comes before its children and hands its path down: a root Menu with a child Play
// gives "Menu", then "Menu/Play". Siblings with one name share a path and are told apart by their
// place.
void WriteObject(const engine::GameObject& o, const std::string& parentPath,
                 const engine::meta::SaveContext& ctx, std::string& out) {
    const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
    const engine::Transform& t = o.transform();
    out += fmt::format(
        "object {} active {} position {} angles {} scale {} anchors {} {} pivot {} size {} at {}\n", path,
        o.activeSelf() ? 1 : 0, Vec(t.localPosition()), Vec(t.localEulerAngles()), Vec(t.localScale()),
        Vec(t.anchorMin()), Vec(t.anchorMax()), Vec(t.pivot()), Vec(t.sizeDelta()),
        Vec(t.anchoredPosition()));
    for (const auto& c : o.components()) {
        const engine::meta::Type* type = c->type();
        out += fmt::format("  {} enabled {}", type ? type->name : "unregistered", c->enabled() ? 1 : 0);
        // Invalid UTF-8 is replaced because dump would otherwise throw; -1 keeps the fields on the
        // component's line.
        if (type) out += " " + engine::meta::WriteRecordFields(*type, c.get(), ctx).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += "\n";
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) WriteObject(*o.GetChild(i), path, ctx, out);
}

}  // namespace

std::string ScenesText(const engine::World& world, std::string_view only) {
    std::string out;
    for (const auto& scene : world.scenes()) {
        if (!scene->isLoaded() || (!only.empty() && scene->name() != only)) continue;
        out += fmt::format("scene {} index {}\n", scene->name(), scene->buildIndex());
        engine::meta::SaveContext ctx;
        // Every root goes in before the first object is written, so the whole scene is written
        // with the same context.
        for (const auto& r : scene->roots()) ctx.roots.push_back(r.get());
        for (const auto& r : scene->roots()) WriteObject(*r, "", ctx, out);
    }
    return out;
}

std::string StateText(const engine::World& world) {
    std::string out = ScenesText(world);
    const engine::Time& time = world.time();
    out += fmt::format("time {} unscaled {} fixed {} delta {} scale {} frame {}\n", time.time,
                       time.unscaledTime, time.fixedTime, time.deltaTime, time.timeScale, time.frameCount);
    const auto random = world.random().state();
    out +=
        fmt::format("random {:016x} {:016x} {:016x} {:016x}\n", random[0], random[1], random[2], random[3]);
    return out;
}

std::uint64_t HashText(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        // Without the cast a signed char such as 0xC3 would sign-extend and flip the upper 56 bits
        // too.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::uint64_t StateHash(const engine::World& world) {
    return HashText(StateText(world));
}

}  // namespace host
