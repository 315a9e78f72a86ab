#include "engine/core/log.hpp"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    Level minimum = Level::Info;
    std::FILE* file = nullptr;
    std::string path;
    FileLimits limits;
    std::size_t size = 0;  // bytes in the open file
    std::map<int, Listener> listeners;
    int nextId = 1;
};

State& GetState() {
    static State state;
    return state;
}

const char* LevelName(Level level) {
    switch (level) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "?";
}

// Links, push messages, file names and FFmpeg's words all reach the log: a newline in them
// would start a line of its own that reads as ours. Every control character is written as an
// escape, whoever logs it.
std::string Escaped(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// "zumbalo.log" becomes "zumbalo.log.1", ".1" becomes ".2", and the oldest falls off the end.
void Rotate(const std::string& path, int oldFiles) {
    const auto name = [&](int n) { return n == 0 ? path : path + "." + std::to_string(n); };
    std::remove(name(oldFiles).c_str());
    for (int n = oldFiles - 1; n >= 0; --n) std::rename(name(n).c_str(), name(n + 1).c_str());
    if (oldFiles <= 0) std::remove(path.c_str());
}

std::size_t SizeOf(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long at = std::ftell(f);
    return at > 0 ? static_cast<std::size_t>(at) : 0;
}

// Under the lock. A line never spans two files: the file is rotated before it would pass the limit.
void WriteToFile(State& s, const char* level, const std::string& text) {
    const std::size_t length = std::strlen(level) + text.size() + 4;  // "[" level "] " text "\n"
    if (s.size > 0 && s.size + length > s.limits.maxBytes) {
        std::fclose(s.file);
        Rotate(s.path, s.limits.oldFiles);
        s.file = std::fopen(s.path.c_str(), "a");
        s.size = 0;
        if (!s.file) {
            std::fprintf(stderr, "[error] cannot reopen log file %s after rotating it\n", s.path.c_str());
            return;
        }
    }
    std::fprintf(s.file, "[%s] %s\n", level, text.c_str());
    std::fflush(s.file);
    s.size += length;
}

}  // namespace

namespace {
// The holder of the lines this thread writes, if any.
thread_local HeldLines* tHeld = nullptr;
}  // namespace

HeldLines::HeldLines() : previous_(tHeld) {
    tHeld = this;
}
HeldLines::~HeldLines() {
    tHeld = previous_;
}
std::vector<HeldLines::Line> HeldLines::Take() {
    return std::exchange(lines_, {});
}

void WriteAll(const std::vector<HeldLines::Line>& lines) {
    for (const auto& line : lines) Write(line.level, line.text);
}

void Write(Level level, std::string_view raw) {
    State& s = GetState();
    std::map<int, Listener> listeners;
    std::string text;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        if (tHeld) {
            tHeld->lines_.push_back({level, std::string(raw)});
            return;
        }
        text = Escaped(raw);
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        if (s.file) WriteToFile(s, LevelName(level), text);
        listeners = s.listeners;
    }
    // Listeners run outside the lock so they may log themselves.
    for (auto& [id, listener] : listeners) listener(level, text);
}

void SetMinimumLevel(Level level) {
    std::lock_guard lock(GetState().mutex);
    GetState().minimum = level;
}

bool OpenFile(const std::string& path, FileLimits limits) {
    State& s = GetState();
    {
        std::lock_guard lock(s.mutex);
        if (s.file) std::fclose(s.file);
        s.file = std::fopen(path.c_str(), "a");
        // A file already at its limit (from earlier runs) starts this run rotated.
        if (s.file && SizeOf(s.file) >= limits.maxBytes) {
            std::fclose(s.file);
            Rotate(path, limits.oldFiles);
            s.file = std::fopen(path.c_str(), "a");
        }
        s.path = path;
        s.limits = limits;
        s.size = s.file ? SizeOf(s.file) : 0;
        if (s.file) return true;
    }
    Write(Level::Error, "cannot open log file " + path);
    return false;
}

void CloseFile() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

int AddListener(Listener listener) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void RemoveListener(int id) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

}  // namespace engine::log
