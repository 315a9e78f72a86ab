#pragma once
// Settings assets: registered records kept as JSON files in assets/settings/, written as
//   {"type": "Match3Installer", "fields": {...}}
// Loading makes the registered record and reads its fields; the handle owns the record.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/meta/registry.hpp"

namespace engine::meta {

// An owned instance of a registered record, or nothing when loading failed.
class SettingsAsset {
public:
    SettingsAsset() = default;
    // An instance made by type.createRecord.
    SettingsAsset(const Type& type, RecordPtr instance, std::string source)
        : type_(&type), instance_(std::move(instance)), source_(std::move(source)) {}

    explicit operator bool() const { return instance_ != nullptr; }
    const Type* type() const { return type_; }
    void* get() const { return instance_.get(); }
    // Where it was read from, for messages.
    const std::string& source() const { return source_; }
    // Field problems met while reading; the other fields were still read.
    const std::vector<std::string>& errors() const { return errors_; }
    void AddErrors(std::vector<std::string> errors);

    // The record as its exact C++ type; null (with a log line) when the file holds another type.
    // The instance is stored as the registered type itself, so only that type is a safe cast.
    template <typename T>
    T* As() const {
        if (!instance_) return nullptr;
        if (type_->cppType == std::type_index(typeid(T))) return static_cast<T*>(instance_.get());
        ReportWrongType(typeid(T).name());
        return nullptr;
    }

private:
    void ReportWrongType(const char* wanted) const;

    const Type* type_ = nullptr;
    RecordPtr instance_;
    std::string source_;
    std::vector<std::string> errors_;
};

// A bare name ("Match3Installer") is a file of assets/settings/; anything with a slash or a
// .json ending is a path as given.
std::string SettingsAssetPath(const std::string& pathOrName);

// Unreadable files, bad JSON, an unknown or non-record type give an empty handle and a log line.
// Unknown or ill-typed fields are logged and listed in errors(); the rest of the record loads.
SettingsAsset LoadSettingsAsset(const std::string& pathOrName);

// Writes the record atomically; false (with a log line) when it cannot. A null type is a
// record that was never registered.
bool SaveSettingsAsset(const std::string& pathOrName, const Type* type, const void* instance);
bool SaveSettingsAsset(const std::string& pathOrName, const SettingsAsset& asset);
template <typename T>
bool SaveSettingsAsset(const std::string& pathOrName, const T& record) {
    return SaveSettingsAsset(pathOrName, Registry::Get().Find(std::type_index(typeid(T))), &record);
}

}  // namespace engine::meta
