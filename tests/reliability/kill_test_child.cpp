// The writer the kill test kills: saves one kind of save file, version after version, and tells
// the parent on stdout which version it is about to save ("b N") and which it has saved ("e N").
//
//   kill_test_child <kind> <data folder> <first version>
//
// After the first version is saved it says "r <nanoseconds the save took>" and waits for one
// byte on stdin: then it saves the next versions until it is killed; at the end of stdin it
// exits. Exit 2: bad arguments; 3: a save failed or logged an error.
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

bool SaveVersion(killtest::SaveKind& kind, std::uint64_t version) {
    Say("b " + std::to_string(version) + "\n");
    const bool saved = kind.Save(version);
    if (!saved || errors > 0) {
        std::fprintf(stderr, "kill_test_child: saving version %llu failed\n",
                     static_cast<unsigned long long>(version));
        return false;
    }
    Say("e " + std::to_string(version) + "\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kill_test_child <kind> <data folder> <first version>\n");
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
