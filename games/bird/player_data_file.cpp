#include "games/bird/player_data_file.hpp"

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/serial/msnrbf.hpp"

namespace Zumbalo::Nubo::PlayerDataFile {

namespace {

// The score in the file, or nothing with the reason in `error`.
std::optional<int> Parse(const std::string& path, std::string& error) {
    // One byte more than any stream the reader takes, so an oversized file reads as oversized.
    auto bytes = engine::ReadFile(path, engine::serial::kMaxRecordStreamBytes + 1);
    if (!bytes) {
        error = "it cannot be read";
        return std::nullopt;
    }
    auto record = engine::serial::ReadInt32Record(*bytes, error);
    if (!record) return std::nullopt;
    auto value = record->Member(kMemberName);
    if (record->className != kClassName || record->members.size() != 1 || !value) {
        error = "it holds a " + record->className + ", not a " + kClassName;
        return std::nullopt;
    }
    return *value;
}

bool SetAside(const std::string& path, const std::string& error) {
    engine::log::Error("Unreadable best-score file {}: {}", path, error);
    return engine::MoveAside(path).has_value();
}

}  // namespace

bool Write(const std::string& path, int score) {
    std::string error;
    if (engine::FileExists(path) && !Parse(path, error) && !SetAside(path, error)) {
        engine::log::Error("The best score was not saved, so {} is kept as it is", path);
        return false;
    }
    const engine::serial::Int32Record record{kLibraryName, kClassName, {{kMemberName, score}}};
    if (!engine::WriteFileAtomic(path, engine::serial::WriteInt32Record(record))) {
        engine::log::Error("Could not save the best score to {}", path);
        return false;
    }
    return true;
}

std::optional<int> Read(const std::string& path) {
    if (!engine::FileExists(path)) {
        engine::log::Error("File does not exist.");
        return 0;
    }
    std::string error;
    auto score = Parse(path, error);
    if (!score) SetAside(path, error);
    return score;
}

}  // namespace Zumbalo::Nubo::PlayerDataFile
