#include "engine/core/log.hpp"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace engine::log {
namespace {

struct Entry {
    Listener listener;
    bool removed = false;  // under the lock
};
using Entries = std::vector<std::shared_ptr<Entry>>;

// Lines from other threads waiting for the main loop; past this many the oldest are dropped.
constexpr std::size_t kQueuedLines = 4096;

struct State {
    std::mutex mutex;
    Level minimum = Level::Info;
    std::FILE* file = nullptr;
    std::string path;
    FileLimits limits;
    std::size_t size = 0;  // bytes in the open file
    std::map<int, std::shared_ptr<Entry>> listeners;
    int nextId = 1;
    std::thread::id mainThread;
    std::deque<std::pair<Level, std::string>> queued;  // escaped already
    std::size_t dropped = 0;
    int delivering = 0;  // listener passes on the main loop's stack
    std::condition_variable delivered;
};

// Read before main() starts, on the thread that starts the program.
const std::thread::id kStartingThread = std::this_thread::get_id();

State& GetState() {
    static State state;
    return state;
}

bool OnMainThread(const State& s) {
    const std::thread::id main = s.mainThread == std::thread::id() ? kStartingThread : s.mainThread;
    return std::this_thread::get_id() == main;
}

Entries Snapshot(State& s) {
    Entries out;
    out.reserve(s.listeners.size());
    for (const auto& [id, e] : s.listeners) out.push_back(e);
    return out;
}

// On the main loop, outside the lock, so listeners may log themselves. An entry removed by an
// earlier listener of this pass is skipped; one removed from another thread waits for the pass.
void Deliver(State& s, const Entries& entries, Level level, const std::string& text) {
    struct Pass {
        State& s;
        ~Pass() {
            std::lock_guard lock(s.mutex);
            if (--s.delivering == 0) s.delivered.notify_all();
        }
    } pass{s};
    for (const auto& e : entries) {
        {
            std::lock_guard lock(s.mutex);
            if (e->removed) continue;
        }
        e->listener(level, text);
    }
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
    Entries listeners;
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
        if (s.listeners.empty()) return;
        if (!OnMainThread(s)) {
            if (s.queued.size() >= kQueuedLines) {
                s.queued.pop_front();
                ++s.dropped;
            }
            s.queued.emplace_back(level, std::move(text));
            return;
        }
        listeners = Snapshot(s);
        ++s.delivering;
    }
    Deliver(s, listeners, level, text);
}

void SetMainThread() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

void DeliverQueued() {
    State& s = GetState();
    std::deque<std::pair<Level, std::string>> lines;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(s.mutex);
        if (!OnMainThread(s) || (s.queued.empty() && s.dropped == 0)) return;
        lines.swap(s.queued);
        dropped = std::exchange(s.dropped, 0);
    }
    if (dropped > 0)
        Write(Level::Warning,
              fmt::format("log: {} lines of other threads were dropped before the main loop took them", dropped));
    for (const auto& [level, text] : lines) {
        Entries listeners;
        {
            std::lock_guard lock(s.mutex);
            listeners = Snapshot(s);
            ++s.delivering;
        }
        Deliver(s, listeners, level, text);
    }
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
    auto e = std::make_shared<Entry>();
    e->listener = std::move(listener);
    s.listeners.emplace(id, std::move(e));
    return id;
}

void RemoveListener(int id) {
    State& s = GetState();
    std::unique_lock lock(s.mutex);
    if (auto it = s.listeners.find(id); it != s.listeners.end()) {
        it->second->removed = true;
        s.listeners.erase(it);
    }
    // On the main loop a pass on the stack skips it from here; elsewhere, wait for the pass.
    if (!OnMainThread(s)) s.delivered.wait(lock, [&s] { return s.delivering == 0; });
}

}  // namespace engine::log
