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

}  // namespace

void Write(Level level, std::string_view text) {
    State& s = GetState();
    std::map<int, Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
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
