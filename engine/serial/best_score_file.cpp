#include "engine/serial/best_score_file.hpp"

#include <filesystem>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/serial/msnrbf.hpp"

namespace engine::serial {

namespace {

constexpr const char* kMember = "dataScore";

// The score of a whole record of the class with its one member, or nothing with the reason.
std::optional<std::int32_t> Read(const std::string& path, const std::string& className, std::string& error) {
    // One byte more than any stream the reader takes, so an oversized file reads as oversized.
    auto bytes = ReadFile(path, kMaxRecordStreamBytes + 1);
    if (!bytes) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    auto record = ReadInt32Record(*bytes, error);
    if (!record) return std::nullopt;
    auto value = record->Member(kMember);
    if (record->className != className || record->members.size() != 1 || !value) {
        error = "it holds a " + record->className + " record, not a " + className + " with one " + kMember;
        return std::nullopt;
    }
    return value;
}

// A game's file that never existed: its score may still wait at the shared place, under this
// game's class. Anything else there belongs to another game, or to no one, and is left as it is.
std::optional<std::int32_t> TakeFromSharedPlace(const BestScoreFile& file) {
    if (file.sharedPath.empty() || file.sharedPath == file.path || !FileExists(file.sharedPath))
        return std::nullopt;
    std::string why;
    auto score = Read(file.sharedPath, file.className, why);
    if (!score) {
        log::Info("left {} as it is: {}", file.sharedPath, why);
        return std::nullopt;
    }
    log::Info("took the best score {} from {} into {}", *score, file.sharedPath, file.path);
    SaveBestScore(file, *score);
    return score;
}

}  // namespace

bool SaveBestScore(const BestScoreFile& file, std::int32_t score) {
    const Int32Record record{file.libraryName, file.className, {{kMember, score}}};
    const std::string folder = std::filesystem::path(file.path).parent_path().string();
    // A file that was never loaded may still be unreadable: it goes aside, never under the new one.
    const auto readable = [&file](const std::string& bytes) {
        std::string error;
        auto read = ReadInt32Record(bytes, error);
        if (read && read->className == file.className && read->members.size() == 1 && read->Member(kMember))
            return true;
        if (!read) log::Error("Unreadable best-score file {}: {}", file.path, error);
        else log::Error("Unreadable best-score file {}: it holds a {} record", file.path, read->className);
        return false;
    };
    if ((!folder.empty() && !MakeDirectories(folder)) ||
        !SaveOverReadable(file.path, WriteInt32Record(record), {kMaxRecordStreamBytes, readable})) {
        log::Error("Could not save the best score to {}", file.path);
        return false;
    }
    return true;
}

std::optional<std::int32_t> LoadBestScore(const BestScoreFile& file) {
    if (!FileExists(file.path)) {
        if (auto taken = TakeFromSharedPlace(file)) return taken;
        log::Error("File does not exist.");
        return 0;
    }
    std::string error;
    if (auto score = Read(file.path, file.className, error)) return score;
    log::Error("Unreadable best-score file {}: {}", file.path, error);
    // MoveAside says where the file went, or why it could not go.
    MoveAside(file.path);
    return std::nullopt;
}

}  // namespace engine::serial
