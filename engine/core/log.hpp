#pragma once
// The app log: developer diagnostics, never shown to the child.
// Lines go to stderr and, once a file is opened, to the log file in the data folder. Control
// characters in a message are written as escapes ("\n", "\x1b"), so one message is always one line.
#include <fmt/core.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view text);
void SetMinimumLevel(Level level);
// The log file is kept to a few files of a bounded size: when the next line would take it past
// maxBytes it becomes "<path>.1" (the one before becomes ".2", and so on) and a new file starts;
// the oldest of oldFiles is deleted.
struct FileLimits {
    std::size_t maxBytes = 1u << 20;
    int oldFiles = 3;
};
// Opens (appending) the log file; returns false and logs why when it cannot be opened.
bool OpenFile(const std::string& path, FileLimits limits = {});
void CloseFile();

// A listener sees every line written (tests and the crash reporter's breadcrumbs use it).
using Listener = std::function<void(Level, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int id);

template <typename... Args>
void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine::log
