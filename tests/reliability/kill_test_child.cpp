// The writer the kill test kills: saves one kind of save file, version after version, and tells
// the parent on stdout which version it is about to save ("b N") and which it has saved ("e N").
//
//   kill_test_child <kind> <data folder> <first version> [kept]
//
// With "kept" every save must be skipped with an error in the log (the file in place is
// damaged and cannot be moved aside).
//
// After the first version is saved it says "r <nanoseconds the save took>" and waits for one
// byte on stdin: then it saves the next versions until it is killed; at the end of stdin it
// exits. Exit 2: bad arguments; 3: a save failed or logged an error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "tests/reliability/save_kinds.hpp"

namespace {

// Straight to the pipe, unbuffered: what was written is there for the parent after a kill.
void Say(const std::string& line) {
    std::string_view rest(line);
    while (!rest.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(4);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

int errors = 0;
bool kept = false;
int problems = STDERR_FILENO;  // where this writer's own complaints go

bool SaveVersion(killtest::SaveKind& kind, std::uint64_t version) {
    Say("b " + std::to_string(version) + "\n");
    errors = 0;
    const bool saved = kind.Save(version);
    if (kept ? errors == 0 : !saved || errors > 0) {
        ::dprintf(problems, "kill_test_child: saving version %llu %s\n",
                  static_cast<unsigned long long>(version), kept ? "was not skipped" : "failed");
        return false;
    }
    Say("e " + std::to_string(version) + "\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    kept = argc == 5 && std::string_view(argv[4]) == "kept";
    if (argc != 4 && !kept) {
        std::fprintf(stderr, "usage: kill_test_child <kind> <data folder> <first version> [kept]\n");
        return 2;
    }
    auto kind = killtest::MakeSaveKind(argv[1]);
    const std::string_view first(argv[3]);
    std::uint64_t version = 0;
    const auto parsed = std::from_chars(first.data(), first.data() + first.size(), version);
    if (!kind || parsed.ec != std::errc() || parsed.ptr != first.data() + first.size() || version == 0) {
        std::fprintf(stderr, "kill_test_child: bad kind or first version\n");
        return 2;
    }
    // Each save logs a line or two; only what went wrong matters here.
    engine::log::SetMinimumLevel(engine::log::Level::Warning);
    engine::log::AddListener([](engine::log::Level level, std::string_view) {
        if (level == engine::log::Level::Error) ++errors;
    });
    engine::paths::SetDataFolder(argv[2]);
    if (kept) {
        // Every save logs why it was skipped: expected here, and thousands of lines.
        problems = ::dup(STDERR_FILENO);
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDERR_FILENO);
    }

    const auto start = std::chrono::steady_clock::now();
    if (!SaveVersion(*kind, version)) return 3;
    const auto took =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    Say("r " + std::to_string(took.count()) + "\n");

    char go = 0;
    ssize_t n = 0;
    while ((n = ::read(STDIN_FILENO, &go, 1)) < 0 && errno == EINTR) {
    }
    if (n != 1) return 0;
    for (;;)
        if (!SaveVersion(*kind, ++version)) return 3;
}
