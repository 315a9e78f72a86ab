#pragma once
// Tuned numbers that the code would take at face value (a grid of 46,341 tiles a side, a 32-bit
// count read from 10^12) are refused where they are read: a number that does not survive the
// read into its field, or falls outside the field's range (TypeBuilder::Range), is reported with
// the field and its default takes its place.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/meta/registry.hpp"
#include "engine/meta/value_codec.hpp"

namespace engine::meta {

// Compares what `given` asked for with what the record `read` back, field by field (nested
// records too), and puts the field's value from `defaults` into `patch` for each number refused.
// `where` names the record in the messages ("Installer" gives "Installer.tuning.gridSize = ...").
void CheckNumbers(const Type& type, const json& given, const json& read, const json& defaults,
                  const std::string& where, json& patch, LoadContext& ctx);

// Whether a field has a range to keep, its own or one inside a record it holds.
bool HasRanges(const FieldInfo& field);

// Reads one field of scene data into an instance (passed as FieldInfo::Read takes it); a number
// outside its range leaves the value the field had before.
void ReadFieldInRange(const FieldInfo& field, void* instance, const json& value, LoadContext& ctx);

}  // namespace engine::meta
