/*
 * Loads a registered record from a JSON file into an owning handle and writes records back in the
 * same form. Loading goes from name to path, text, bounded parse and registry lookup, then makes a
 * blank record and reads the file's fields over it. A failure before the record exists ends in an
 * empty handle, while field errors gather in the load context and move to the handle at the end.
 * Saving needs only a type and an instance, so handles and plain records share one writer.
 */
#include "engine/meta/settings_asset.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/meta/json_codec.hpp"
#include "engine/meta/ranges.hpp"

namespace engine::meta {
namespace {
// Settings are a few tuned numbers and names; anything near this size is not one.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;

// The size test comes first because the subtraction would wrap for an s shorter than tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void SettingsAsset::AddErrors(std::vector<std::string> errors) {
    for (auto& e : errors) errors_.push_back(std::move(e));
}

void SettingsAsset::ReportWrongType(const char* wanted) const {
    log::Error("settings asset {} holds a {}, not the C++ type {}", source_, type_->name, wanted);
}

std::string SettingsAssetPath(const std::string& pathOrName) {
    if (pathOrName.find('/') != std::string::npos || EndsWith(pathOrName, ".json")) return pathOrName;
    return paths::Join(paths::AssetsFolder(), "settings/" + pathOrName + ".json");
}

SettingsAsset LoadSettingsAsset(const std::string& pathOrName) {
    const std::string path = SettingsAssetPath(pathOrName);
    if (!FileExists(path)) {
        log::Error("settings asset {} not found at {}", pathOrName, path);
        return {};
    }
    const std::optional<std::string> text = ReadFile(path, kMaxSettingsBytes);
    if (!text) return {};  // ReadFile has said why
    std::string why;
    const json j = ParseBounded(*text, why);
    if (j.is_discarded()) {
        log::Error("settings asset {} is {}", path, why);
        return {};
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        log::Error("settings asset {} has no \"type\" naming its record", path);
        return {};
    }
    const std::string typeName = j["type"].get<std::string>();
    const Type* type = Registry::Get().Find(typeName);
    if (!type) {
        log::Error("settings asset {} names the unknown type {}", path, typeName);
        return {};
    }
    if (!type->createRecord) {
        log::Error("settings asset {}: {} is not a record that can be made", path, typeName);
        return {};
    }
    // A file without "fields" is accepted and gives the record as createRecord made it.
    const json fields = j.contains("fields") ? j["fields"] : json::object();
    if (!fields.is_object()) {
        log::Error("settings asset {}: \"fields\" must be an object, found {}", path,
                   Excerpt(fields.dump(-1, ' ', false, json::error_handler_t::replace)));
        return {};
    }

    SettingsAsset asset(*type, type->createRecord(), path);
    LoadContext ctx;
    ctx.source = path;
    ReadRecordFields(*type, asset.get(), fields, ctx);
    // Fixups hold references to ctx and may point into the record, so they run while both are
    // alive and before the record is written out below.
    ctx.RunFixups();
    {
        // A second, untouched record supplies the defaults. CheckNumbers gets them beside the
        // values as read, and what it puts in patch is read over the loaded record.
        const RecordPtr blank = type->createRecord();
        const json defaults = WriteRecordFields(*type, blank.get(), SaveContext());
        json patch = json::object();
        CheckNumbers(*type, fields, WriteRecordFields(*type, asset.get(), SaveContext()), defaults,
                     type->name, patch, ctx);
        if (!patch.empty()) ReadRecordFields(*type, asset.get(), patch, ctx);
    }
    // Moved last, so that errors from the fixups and the number check are included.
    asset.AddErrors(std::move(ctx.errors));
    return asset;
}

bool SaveSettingsAsset(const std::string& pathOrName, const Type* type, const void* instance) {
    // An empty handle arrives here with both pointers null.
    if (!type || !instance) {
        log::Error("cannot save settings asset {}: not a registered record", pathOrName);
        return false;
    }
    json j;
    j["type"] = type->name;
    j["fields"] = WriteRecordFields(*type, instance, SaveContext());
    return WriteFileAtomic(SettingsAssetPath(pathOrName), j.dump(2) + "\n");
}

bool SaveSettingsAsset(const std::string& pathOrName, const SettingsAsset& asset) {
    return SaveSettingsAsset(pathOrName, asset.type(), asset.get());
}

}  // namespace engine::meta
