#pragma once
// A field that refers to a settings asset by name ("AdsSettings"). Every reference to one name
// shares one loaded record for the life of the app, as an asset would; a missing or foreign
// file reads as empty (with a line in the app log).
#include <memory>
#include <string>
#include <typeindex>

namespace engine::meta {

// The shared record of a settings asset, or null; loaded on first use.
std::shared_ptr<void> SharedSettingsAsset(const std::string& name, std::type_index expected);
// Forgets the loaded records (tests and the skinning tool reload edited files).
void ClearSharedSettingsAssets();

template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}
    // Holds a record made in code (tests); it is not shared by name.
    static AssetRef FromRecord(std::shared_ptr<T> record, std::string name = {}) {
        AssetRef r(std::move(name));
        r.record_ = std::move(record);
        r.resolved_ = true;
        return r;
    }

    const std::string& name() const { return name_; }
    T* Get() const {
        if (!resolved_ && !name_.empty()) {
            record_ = std::static_pointer_cast<T>(SharedSettingsAsset(name_, typeid(T)));
            resolved_ = true;
        }
        return record_.get();
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const AssetRef& o) const { return name_ == o.name_ && Get() == o.Get(); }

private:
    std::string name_;
    mutable std::shared_ptr<T> record_;
    mutable bool resolved_ = false;
};

}  // namespace engine::meta
