#pragma once
// The persistent key-value store of integers, floats and texts. Every change is written at
// once, atomically, to one file in the data folder.
#include <map>
#include <string>
#include <variant>

namespace engine {

class StoredSettings {
public:
    // Reads the file; a missing file is an empty store, an unreadable one is moved aside (logged)
    // and the store starts empty.
    explicit StoredSettings(std::string filePath);

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::string& filePath() const { return path_; }

private:
    using Entry = std::variant<int, float, std::string>;
    void Save() const;
    std::string path_;
    std::map<std::string, Entry> values_;
};

}  // namespace engine
