/*
 * Finds numbers that were changed by being read into a field or that break its range, and puts the
 * earlier or default value back. CheckNumbers compares three JSON views of a record: what was
 * asked for, what the field now holds and what to fall back on. ReadFieldInRange produces those
 * views for a single field by writing it out before and after the read.
 */
#include "engine/meta/ranges.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace engine::meta {
namespace {

bool IsNumberType(const std::string& typeName, bool& integral) {
    integral = typeName == "int" || typeName == "long";
    return integral || typeName == "float" || typeName == "double";
}

}  // namespace

void CheckNumbers(const Type& type, const json& given, const json& read, const json& defaults,
                  const std::string& where, json& patch, LoadContext& ctx) {
    for (auto it = given.begin(); it != given.end(); ++it) {
        const FieldInfo* f = type.FindField(it.key());
        // Keys that are unknown to the type, or absent from what was read back, are passed over
        // without a message.
        if (!f || !read.contains(it.key())) continue;
        const json& value = it.value();
        const json& got = read[it.key()];
        const json fallback = defaults.contains(it.key()) ? defaults[it.key()] : json();
        const std::string name = where.empty() ? it.key() : where + "." + it.key();
        if (value.is_object()) {
            const Type* nested = Registry::Get().Find(f->typeName);
            if (nested && got.is_object() && fallback.is_object()) {
                json inner = json::object();
                CheckNumbers(*nested, value, got, fallback, name, inner, ctx);
                // An empty inner patch is left out, so an empty patch at the top means that no
                // number was refused.
                if (!inner.empty()) patch[it.key()] = std::move(inner);
            }
            continue;
        }
        bool integral = false;
        if (!value.is_number() || !IsNumberType(f->typeName, integral)) continue;
        if (integral && !value.is_number_integer()) continue;  // the reader has refused it already
        std::string problem;
        // Integers must come back exactly. Floats may differ by a millionth of their size, at
        // least 1e-6: 0.1 stored as a float is off by about 1.5e-9 and passes. Range limits are
        // inclusive, so with Range(3, 16) both 3 and 16 pass and 17 is refused.
        if (integral ? got != value
                     : !got.is_number() || std::abs(got.get<double>() - value.get<double>()) >
                                               1e-6 * std::max(1.0, std::abs(value.get<double>())))
            problem = "does not fit in a field of type " + f->typeName;
        else if (f->range && (got.get<double>() < f->range->min || got.get<double>() > f->range->max))
            problem = fmt::format("is outside the range {} to {}", f->range->min, f->range->max);
        if (problem.empty()) continue;
        // A float default reads as written in the code (0.05), not as the double it widens to.
        const std::string shown = f->typeName == "float" && fallback.is_number()
                                      ? fmt::format("{}", fallback.get<float>())
                                      : fallback.dump();
        ctx.Error(fmt::format("{} = {} {}; the default {} is used", name, value.dump(), problem, shown));
        patch[it.key()] = fallback;
    }
}

bool HasRanges(const FieldInfo& field) {
    if (field.range) return true;
    const Type* record = Registry::Get().Find(field.typeName);
    if (!record || record->isComponent) return false;
    const auto fields = record->AllFields();
    return std::any_of(fields.begin(), fields.end(), [](const FieldInfo* f) { return HasRanges(*f); });
}

void ReadFieldInRange(const FieldInfo& field, void* instance, const json& value, LoadContext& ctx) {
    if (!HasRanges(field)) return field.Read(instance, value, ctx);
    const SaveContext plain;
    json given = json::object(), read = json::object(), before = json::object();
    // Must be written before the read below, which overwrites the value. If a field with Range(3,
    // 16) holds 8 and is given 50, before has 8, read has 50, and the patch puts 8 back.
    before[field.name] = field.Write(instance, plain);
    field.Read(instance, value, ctx);
    given[field.name] = value;
    read[field.name] = field.Write(instance, plain);
    json patch = json::object();
    // Starting from the declaring type makes FindField find this very field, even if a derived
    // type has one of the same name.
    CheckNumbers(*field.owner, given, read, before, "", patch, ctx);
    // For a record the patch holds just the refused numbers, so this relies on the codec leaving
    // absent keys as they are.
    if (patch.contains(field.name)) field.Read(instance, patch[field.name], ctx);
}

}  // namespace engine::meta
