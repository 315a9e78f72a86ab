#pragma once
// Whole-file reads and atomic writes. A write goes to a temporary file in the same folder, is
// flushed to disk, renamed over the old file and the folder is synced: a crash leaves the old
// file or the new one, never a torn or empty one.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Temporary files that earlier interrupted saves left in the folder are removed first; those of
// writers still at work, in this process or another, are left alone.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);
// Refuses (returns nothing, with a log line) files larger than maxBytes, and anything but a
// regular file: a FIFO or a device in a file's place never blocks the reader.
std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes = 64u << 20);
bool FileExists(const std::string& path);
// Renames a file that could not be read to "<name>.unreadable" beside it ("<name>.unreadable-2",
// "-3", ... when that is taken), so the next save does not overwrite what it held. Returns the
// new path, or nothing (with a log line) when the file is missing or cannot be moved.
std::optional<std::string> MoveAside(const std::string& path);

// What a kind of save file's reader accepts: at most maxBytes that `accepts` takes.
struct SaveFileCheck {
    std::size_t maxBytes = 0;
    std::function<bool(const std::string& bytes)> accepts;
};
// How every save file is written: atomically, and never over a file its reader refuses. Such a
// file is moved aside first; where it cannot be moved aside it is kept as it is and this save is
// skipped (false, with a log line), so what it held can still be recovered.
bool SaveOverReadable(const std::string& path, const std::string& bytes, const SaveFileCheck& check);
bool MakeDirectories(const std::string& path);

}  // namespace engine
