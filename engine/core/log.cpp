#include "engine/core/log.hpp"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    Level minimum = Level::Info;
    std::FILE* file = nullptr;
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

}  // namespace

void Write(Level level, std::string_view raw) {
    State& s = GetState();
    std::map<int, Listener> listeners;
    std::string text;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        text = Escaped(raw);
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LevelName(level), text.c_str());
            std::fflush(s.file);
        }
        listeners = s.listeners;
    }
    // Listeners run outside the lock so they may log themselves.
    for (auto& [id, listener] : listeners) listener(level, text);
}

void SetMinimumLevel(Level level) {
    std::lock_guard lock(GetState().mutex);
    GetState().minimum = level;
}

bool OpenFile(const std::string& path) {
    State& s = GetState();
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        Write(Level::Error, "cannot open log file " + path);
        return false;
    }
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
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
