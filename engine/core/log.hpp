#pragma once
// The app log: developer diagnostics, never shown to the child.
// Lines go to stderr and, once a file is opened, to the log file in the data folder. Control
// characters in a message are written as escapes ("\n", "\x1b"), so one message is always one line.
#include <fmt/core.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
// Listeners run only on the main loop's thread: a line another thread writes goes to stderr
// and the file at once, and waits in a queue for the main loop to hand it to the listeners
// (DeliverQueued, which the world runs at the start of every frame).
using Listener = std::function<void(Level, std::string_view)>;
int AddListener(Listener listener);
// Once it returns the listener is never called again. From another thread it waits for a
// call in progress on the main loop to end, so a listener must not wait for such a thread.
void RemoveListener(int id);

// The thread whose lines reach the listeners at once: the one that started the program,
// unless a host running its main loop elsewhere names its own.
void SetMainThread();
// On the main loop: hands the lines other threads wrote since the last call to the listeners.
void DeliverQueued();

// While it lives, the lines its thread writes are kept in it instead of being written; the main
// loop writes them later with WriteAll. Lines below the minimum level are not kept.
class HeldLines {
public:
    HeldLines();
    ~HeldLines();
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;

    struct Line {
        Level level;
        std::string text;
    };
    // What was held so far; the holding goes on.
    std::vector<Line> Take();

private:
    friend void Write(Level level, std::string_view text);
    std::vector<Line> lines_;
    HeldLines* previous_;
};
void WriteAll(const std::vector<HeldLines::Line>& lines);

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
