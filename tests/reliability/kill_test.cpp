// The kill test: starts a writer of one kind of save file (kill_test_child), lets it save
// version after version, kills it with SIGKILL a random delay after it begins a save (from a
// microsecond to a few saves' time, seeded) and checks what it left:
// - the file reads back through the game's own reader as the last version the writer finished
//   or the one it had begun, nothing else, and nothing is moved aside;
// - once the next writer's first save has run, no temporary file of an atomic write is left.
//
// With --kept the file in place is damaged and cannot be moved aside (every name beside it is
// taken): each save must skip it with a log line, and every kill must leave it byte for byte.
//
//   kill_test [--kinds eggs,bird,...] [--kills N] [--seed S] [--child PATH] [--kept]
//
// Prints the figures for each kind and exits non-zero when any kill left a wrong file. A failed
// kind keeps its folder for a look; the others are removed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "tests/reliability/save_kinds.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    std::vector<std::string> kinds = killtest::SaveKindNames();
    int kills = 30;
    std::uint64_t seed = 1;
    std::string child = ZB_KILL_TEST_CHILD;
    bool kept = false;
};

// What the kept case puts in the file's place: no reader of any kind takes it.
constexpr std::string_view kDamaged = "<Datos><score>777</score><diamond>55</diamond> cut sh";

// --- the writer --------------------------------------------------------------------------------

// A running kill_test_child: its stdin (one byte starts the loop) and its reports.
class Writer {
  public:
    Writer() = default;
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() {
        CloseGo();
        if (reports_ >= 0) ::close(reports_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    bool Start(const Options& options, const std::string& kind, const std::string& folder,
               std::uint64_t version, std::string& error) {
        int go[2], reports[2];
        if (::pipe2(go, O_CLOEXEC) != 0) return Failed("pipe", error);
        if (::pipe2(reports, O_CLOEXEC) != 0) {
            ::close(go[0]);
            ::close(go[1]);
            return Failed("pipe", error);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, go[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, reports[1], STDOUT_FILENO);
        std::string first = std::to_string(version);
        std::string kept = "kept";
        std::vector<char*> argv{const_cast<char*>(options.child.c_str()), const_cast<char*>(kind.c_str()),
                                const_cast<char*>(folder.c_str()), first.data(), nullptr, nullptr};
        if (options.kept) argv[4] = kept.data();
        const int spawned =
            ::posix_spawn(&pid_, options.child.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(go[0]);
        ::close(reports[1]);
        go_ = go[1];
        reports_ = reports[0];
        ::fcntl(reports_, F_SETFL, O_NONBLOCK);
        if (spawned != 0) {
            pid_ = -1;
            error = "cannot start " + options.child + ": " + std::strerror(spawned);
            return false;
        }
        return true;
    }

    // The next line the writer wrote; false once it is gone and all it wrote is read. Spinning
    // instead of waiting sees the line within a microsecond of its writing.
    bool ReadLine(std::string& line, bool spin = false) {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            if (!spin) {
                pollfd ready{reports_, POLLIN, 0};
                if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
            }
            char chunk[4096];
            const ssize_t n = ::read(reports_, chunk, sizeof chunk);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    bool Go() {
        const char byte = 'g';
        return ::write(go_, &byte, 1) == 1;
    }
    void CloseGo() {
        if (go_ >= 0) ::close(go_);
        go_ = -1;
    }
    void Kill() { ::kill(pid_, SIGKILL); }

    // The wait status.
    int Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status;
    }

  private:
    static bool Failed(const char* what, std::string& error) {
        error = std::string(what) + ": " + std::strerror(errno);
        return false;
    }

    pid_t pid_ = -1;
    int go_ = -1;
    int reports_ = -1;
    std::string buffer_;
};

std::string StatusText(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "stopped";
}

// What the writer's reports say it got to.
struct Progress {
    std::uint64_t begun = 0;
    std::uint64_t ended = 0;
    std::int64_t firstSaveNanos = -1;  // set once the writer waits for the go

    void Take(std::string_view line) {
        if (line.size() < 3 || line[1] != ' ') return;
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(line.data() + 2, line.data() + line.size(), n);
        if (ec != std::errc() || end != line.data() + line.size() || n < 0) return;
        if (line[0] == 'b') begun = static_cast<std::uint64_t>(n);
        if (line[0] == 'e') ended = static_cast<std::uint64_t>(n);
        if (line[0] == 'r') firstSaveNanos = n;
    }
};

// --- one kind ----------------------------------------------------------------------------------

struct Figures {
    int kills = 0;
    int insideSave = 0;       // the writer had begun a version and not yet said it was saved
    int leftTemporary = 0;    // a temporary file of the atomic write was there after the kill
    int newAlreadyThere = 0;  // inside a save, and the new version was already in place
    int failures = 0;
    double slowestFirstSaveMs = 0;
    double longestDelayMs = 0;
};

bool IsTemporaryOf(const std::string& entry, const std::string& file) {
    const std::string prefix = "." + file + ".tmp";
    return entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0;
}

class KindRun {
  public:
    // Each kind draws its own delays, so a kind's run repeats whichever kinds run with it.
    KindRun(const Options& options, std::string name, std::uint64_t kindNumber)
        : options_(options), name_(std::move(name)) {
        std::seed_seq seed{options.seed, kindNumber};
        random_.seed(seed);
    }

    Figures Run() {
        std::string pattern = (fs::temp_directory_path() / ("zb-kill-" + name_ + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            Fail("cannot make a folder: " + std::string(std::strerror(errno)));
            return figures_;
        }
        data_ = pattern;
        engine::paths::SetDataFolder(data_);
        kind_ = killtest::MakeSaveKind(name_);
        file_ = fs::path(kind_->Path());
        if (options_.kept && !PutDamaged()) return figures_;

        for (int round = 0; round <= options_.kills && figures_.failures == 0; ++round)
            Round(round, round == options_.kills);

        std::error_code ec;
        if (figures_.failures == 0)
            fs::remove_all(data_, ec);
        else
            std::fprintf(stderr, "%s: the files are kept in %s\n", name_.c_str(), data_.c_str());
        return figures_;
    }

  private:
    void Fail(const std::string& what) {
        ++figures_.failures;
        std::fprintf(stderr, "%s: FAILED: %s\n", name_.c_str(), what.c_str());
    }

    // The damaged file, and every name it could be moved aside to taken.
    bool PutDamaged() {
        std::error_code ec;
        fs::create_directories(file_.parent_path(), ec);
        const std::string file = file_.string();
        bool ok = WriteWhole(file, kDamaged) && WriteWhole(file + ".unreadable", "older damage");
        for (int n = 2; ok && n <= 1000; ++n) {
            fs::create_symlink("nowhere", file + ".unreadable-" + std::to_string(n), ec);
            ok = !ec;
        }
        if (!ok) Fail("cannot put the damaged file in place");
        return ok;
    }

    static bool WriteWhole(const std::string& path, std::string_view bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }

    // The kept case: the damaged file is still there, byte for byte.
    bool StillDamaged(const std::string& when) {
        std::string held;
        if (std::FILE* f = std::fopen(file_.c_str(), "rb")) {
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) held.append(chunk, n);
            std::fclose(f);
        }
        if (held == kDamaged) return true;
        Fail(when + ": the damaged file was written over; it holds \"" + held + "\"");
        return false;
    }

    // The temporary files beside the save file; anything else there but the file is a fault.
    std::vector<std::string> Temporaries(const std::string& when) {
        std::vector<std::string> temporaries;
        std::error_code ec;
        const std::string aside = file_.filename().string() + ".unreadable";
        for (const auto& entry : fs::directory_iterator(file_.parent_path(), ec)) {
            const std::string entryName = entry.path().filename().string();
            if (entryName == file_.filename().string()) continue;
            if (options_.kept && entryName.compare(0, aside.size(), aside) == 0) continue;
            if (IsTemporaryOf(entryName, file_.filename().string()))
                temporaries.push_back(entryName);
            else
                Fail(when + ": " + entryName + " is beside the file");
        }
        if (ec) Fail(when + ": cannot list " + file_.parent_path().string() + ": " + ec.message());
        return temporaries;
    }

    // Which of the versions the file holds, or nothing (a failure) when it is none of them.
    std::optional<std::uint64_t> Holds(const std::string& when, std::uint64_t older, std::uint64_t newer) {
        std::string error;
        const std::optional<std::string> read = kind_->ReadBack(error);
        if (read && *read == kind_->Expected(newer)) return newer;
        if (read && *read == kind_->Expected(older)) return older;
        std::string what = when + ": the file ";
        what += read ? "holds \"" + *read + "\"" : "cannot be read (" + error + ")";
        what += ", not version " + std::to_string(older) + " \"" + kind_->Expected(older) + "\"";
        if (newer != older) what += " or " + std::to_string(newer) + " \"" + kind_->Expected(newer) + "\"";
        Fail(what);
        return std::nullopt;
    }

    // A delay spread evenly over the orders of magnitude from a microsecond to a few saves.
    std::chrono::nanoseconds PickDelay(std::int64_t saveNanos) {
        const double shortest = 1e3;
        // A save held up by a busy disk must not stretch the run by seconds a kill.
        const double longest = std::clamp(3.0 * static_cast<double>(saveNanos), 2e6, 50e6);
        std::uniform_real_distribution<double> exponent(std::log(shortest), std::log(longest));
        return std::chrono::nanoseconds(static_cast<std::int64_t>(std::exp(exponent(random_))));
    }

    void Round(int round, bool last) {
        const std::string when = "kill " + std::to_string(round + 1);
        const std::string afterLast =
            round == 0 ? std::string("the first save") : "the save after kill " + std::to_string(round);
        const std::uint64_t first = onDisk_ + 1;
        Writer writer;
        std::string error;
        if (!writer.Start(options_, name_, data_, first, error)) return Fail(error);
        Progress progress;
        std::string line;
        while (progress.firstSaveNanos < 0 && writer.ReadLine(line)) progress.Take(line);
        if (progress.firstSaveNanos < 0) {
            writer.CloseGo();
            return Fail(afterLast + ": the writer " + StatusText(writer.Wait()) +
                        " before the save was done");
        }
        figures_.slowestFirstSaveMs = std::max(figures_.slowestFirstSaveMs, progress.firstSaveNanos / 1e6);

        // The writer waits now, its first save done: what earlier kills left must be gone.
        if (const auto left = Temporaries(afterLast); !left.empty())
            Fail(afterLast + ": the temporary file " + left.front() + " is still there");
        if (options_.kept) {
            if (!StillDamaged(afterLast)) return;
        } else {
            if (!Holds(afterLast, first, first)) return;
            onDisk_ = first;
        }

        if (last) {
            writer.CloseGo();
            if (const int status = writer.Wait(); !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                Fail("the last writer " + StatusText(status));
            return;
        }

        const auto delay = PickDelay(progress.firstSaveNanos);
        figures_.longestDelayMs = std::max(figures_.longestDelayMs, delay.count() / 1e6);
        if (!writer.Go()) return Fail(when + ": the writer is gone before the go");
        // The delay counts from the moment the next save begins, not from the go: the writer
        // takes a while to wake, and a kill before it does would test nothing.
        while (progress.begun == first && writer.ReadLine(line, true)) progress.Take(line);
        const auto deadline = Clock::now() + delay;
        // Spinning: a sleep would wake far too late for the shortest delays.
        while (Clock::now() < deadline) {
        }
        writer.Kill();
        const int status = writer.Wait();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            return Fail(when + ": the writer " + StatusText(status) + " before the kill");
        while (writer.ReadLine(line)) progress.Take(line);

        ++figures_.kills;
        const bool inside = progress.begun > progress.ended;
        if (inside) ++figures_.insideSave;
        if (!Temporaries(when).empty()) ++figures_.leftTemporary;
        if (options_.kept) {
            StillDamaged(when + " (" + std::to_string(delay.count() / 1000) + " us into a save)");
            onDisk_ = progress.begun;  // versions go on rising, none of them saved
            return;
        }
        const auto held = Holds(when + " (" + std::to_string(delay.count() / 1000) + " us into a save)",
                                progress.ended, progress.begun);
        if (!held) return;
        if (inside && *held == progress.begun) ++figures_.newAlreadyThere;
        onDisk_ = *held;
    }

    const Options& options_;
    std::string name_;
    std::mt19937_64 random_;
    std::string data_;
    std::unique_ptr<killtest::SaveKind> kind_;
    fs::path file_;
    std::uint64_t onDisk_ = 0;  // the version the file holds; 0 before the first save
    Figures figures_;
};

// --- the command line --------------------------------------------------------------------------

bool ParseNumber(std::string_view text, std::uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--kept") {
            options.kept = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view value = argv[++i];
        std::uint64_t n = 0;
        if (arg == "--kills" && ParseNumber(value, n) && n <= 10'000'000) {
            options.kills = static_cast<int>(n);
        } else if (arg == "--seed" && ParseNumber(value, n)) {
            options.seed = n;
        } else if (arg == "--child") {
            options.child = value;
        } else if (arg == "--kinds") {
            options.kinds.clear();
            for (std::size_t start = 0; start <= value.size();) {
                const std::size_t comma = std::min(value.find(',', start), value.size());
                options.kinds.emplace_back(value.substr(start, comma - start));
                if (!killtest::MakeSaveKind(options.kinds.back())) return std::nullopt;
                start = comma + 1;
            }
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::string kinds;
        for (const auto& k : killtest::SaveKindNames()) kinds += (kinds.empty() ? "" : ",") + k;
        std::fprintf(stderr, "usage: kill_test [--kinds %s] [--kills N] [--seed S] [--child PATH] [--kept]\n",
                     kinds.c_str());
        return 2;
    }
    // A writer gone before its go must not take the test with it.
    ::signal(SIGPIPE, SIG_IGN);
    // The readers log a line for every load; what went wrong is still shown.
    engine::log::SetMinimumLevel(engine::log::Level::Warning);

    int failures = 0;
    std::printf("kill test: %d kills per kind, seed %llu%s\n", options->kills,
                static_cast<unsigned long long>(options->seed),
                options->kept ? ", a damaged file that cannot be moved aside" : "");
    for (const auto& name : options->kinds) {
        const auto& names = killtest::SaveKindNames();
        const auto number =
            static_cast<std::uint64_t>(std::find(names.begin(), names.end(), name) - names.begin());
        const Figures f = KindRun(*options, name, number).Run();
        std::printf(
            "%-13s %d kills: %d inside a save (%d before its temporary file, %d while it was there, %d "
            "after the new file was in place), %d between saves; %d failures; delays up to %.2f ms, "
            "first saves up to %.2f ms\n",
            (name + (options->kept ? " kept" : "")).c_str(), f.kills, f.insideSave, f.insideSave - f.leftTemporary - f.newAlreadyThere,
            f.leftTemporary, f.newAlreadyThere, f.kills - f.insideSave, f.failures, f.longestDelayMs,
            f.slowestFirstSaveMs);
        std::fflush(stdout);
        failures += f.failures;
    }
    return failures == 0 ? 0 : 1;
}
