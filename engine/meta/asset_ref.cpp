/*
 * Loads settings assets by name and hands out shared pointers to their records from one
 * process-wide cache.
 */
#include "engine/meta/asset_ref.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/meta/settings_asset.hpp"

namespace engine::meta {
namespace {
std::map<std::string, std::shared_ptr<SettingsAsset>>& Cache() {
    static std::map<std::string, std::shared_ptr<SettingsAsset>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<void> SharedSettingsAsset(const std::string& name, std::type_index expected) {
    auto& cache = Cache();
    auto it = cache.find(name);
    // A failed load is cached too, so a missing file is not tried again until the cache is
    // cleared.
    if (it == cache.end()) it = cache.emplace(name, std::make_shared<SettingsAsset>(LoadSettingsAsset(name))).first;
    const std::shared_ptr<SettingsAsset>& asset = it->second;
    if (!*asset) return nullptr;
    if (asset->type()->cppType != expected) {
        log::Error("settings asset {} holds a {}, not the record this field wants", name, asset->type()->name);
        return nullptr;
    }
    // The record lives as long as the cache entry or the last reference, whichever is longer.
    return std::shared_ptr<void>(asset, asset->get());
}

// An AssetRef that has already resolved keeps its old record; the next unresolved one loads the
// file anew.
void ClearSharedSettingsAssets() { Cache().clear(); }

}  // namespace engine::meta
