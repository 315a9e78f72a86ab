/*
 * Keeps typed values in a map that is filled from one JSON file at construction and answers the
 * getters without going back to the disk. A setter or delete changes the map first and then
 * rewrites the whole file through Save, so callers have nothing to flush. Loading and saving share
 * one entry shape, an object with "type" and "value", and must change together.
 */
#include "engine/core/stored_settings.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr std::size_t kMostBytes = 4u << 20;

// With exceptions turned off, malformed text parses to a discarded value, which is not an object,
// so bad syntax and a wrong top level both give false.
bool IsStore(const std::string& text) {
    return json::parse(text, nullptr, false).is_object();
}

}  // namespace

StoredSettings::StoredSettings(std::string filePath) : path_(std::move(filePath)) {
    if (!FileExists(path_)) return;
    const auto text = ReadFile(path_, kMostBytes);
    // A failed read becomes a null document and so takes the same branch below as malformed text.
    const json doc = text ? json::parse(*text, nullptr, false) : json();
    if (!doc.is_object()) {
        // Kept aside, so the next change cannot write over what the file still holds.
        if (const auto aside = MoveAside(path_))
            log::Error("stored settings {} are unreadable; kept aside as {}; starting empty", path_, *aside);
        else
            log::Error("stored settings {} are unreadable and could not be kept aside; starting empty",
                       path_);
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const json& e = it.value();
        // A malformed entry is skipped on its own; the others still load.
        if (!e.is_object() || !e.contains("type") || !e.contains("value")) continue;
        const std::string type = e["type"].is_string() ? e["type"].get<std::string>() : "";
        const json& v = e["value"];
        // The stored type decides how a number is read: 3 under "float" loads as 3.0f, while 3.5
        // under "int" is skipped.
        if (type == "int" && v.is_number_integer())
            values_[it.key()] = v.get<int>();
        else if (type == "float" && v.is_number())
            values_[it.key()] = v.get<float>();
        else if (type == "string" && v.is_string())
            values_[it.key()] = v.get<std::string>();
    }
}

int StoredSettings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Types are not converted: a key last written by SetFloat gives the fallback here.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float StoredSettings::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void StoredSettings::SetInt(const std::string& key, int value) {
    // Replaces the old entry even if it held another type.
    values_[key] = value;
    Save();
}
void StoredSettings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Save();
}
void StoredSettings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Save();
}
void StoredSettings::DeleteKey(const std::string& key) {
    values_.erase(key);
    Save();
}
void StoredSettings::DeleteAll() {
    values_.clear();
    Save();
}

void StoredSettings::Save() const {
    json doc = json::object();
    for (const auto& [key, entry] : values_) {
        if (auto* i = std::get_if<int>(&entry))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&entry))
            doc[key] = {{"type", "float"}, {"value", *f}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(entry)}};
    }
    // A failed write is logged, not reported to the caller; the map keeps the change for this run.
    if (!SaveOverReadable(path_, doc.dump(2), {kMostBytes, IsStore}))
        log::Error("stored settings could not be saved to {}", path_);
}

}  // namespace engine
