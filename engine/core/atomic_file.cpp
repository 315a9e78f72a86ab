#include "engine/core/atomic_file.hpp"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

static bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// A save that was killed leaves its temporary file behind. Every writer holds an flock on its
// temporary file for as long as the file has that name, and takes it while it holds a shared
// lock on the folder; whoever holds the folder exclusively therefore sees every live writer's
// lock, and a temporary file whose lock it can take belongs to nobody. Where the file system
// has no locks, only temporary files older than this are taken for left behind.
constexpr auto kStaleTempAge = std::chrono::minutes(10);

// "." + name + ".tmp" + the six characters mkstemp picks.
bool IsTempName(std::string_view name) {
    return name.size() > 11 && name.front() == '.' && name.substr(name.size() - 10, 4) == ".tmp";
}

bool LocksUnsupported(int error) {
    return error == ENOLCK || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

bool Stale(const std::string& path, bool locking) {
    if (!locking) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtime);
        return std::chrono::system_clock::now() - modified > kStaleTempAge;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return stale;
}

// Call with the folder locked exclusively (or, without locks, not at all).
void RemoveStaleTemps(const std::filesystem::path& folder, bool locking) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (IsTempName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(dir);
    for (const auto& name : names) {
        const std::string path = (folder / name).string();
        if (!Stale(path, locking)) continue;
        if (::unlink(path.c_str()) == 0) log::Info("removed {}, left behind by an interrupted save", path);
    }
}

// Removes what interrupted saves left in the folder, then holds the folder shared so no one
// cleans it while this writer's temporary file is made and locked.
void EnterFolder(int dirFd, const std::filesystem::path& folder) {
    if (dirFd < 0) return;
    if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
        RemoveStaleTemps(folder, true);
    } else if (LocksUnsupported(errno)) {
        RemoveStaleTemps(folder, false);
        return;
    }
    // Otherwise another writer is making its file just now: the next save cleans up.
    while (::flock(dirFd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EnterFolder(dirFd, folder);
    std::string tmp = (folder / ("." + target.filename().string() + ".tmpXXXXXX")).string();
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    const int createErrno = errno;
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);  // a new file: nobody else holds it
    if (dirFd >= 0) ::flock(dirFd, LOCK_UN);
    const auto finish = [dirFd](bool ok) {
        if (dirFd >= 0) {
            if (ok) ::fsync(dirFd);
            ::close(dirFd);
        }
        return ok;
    };
    if (fd < 0) {
        log::Error("cannot create a temporary file for {}: {}", path, std::strerror(createErrno));
        return finish(false);
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    if (!written) {
        log::Error("cannot write {}: {}", path, std::strerror(savedErrno));
        ::unlink(tmp.c_str());
        ::close(fd);
        return finish(false);
    }
    // Renamed before it is closed: the lock holds until the temporary name is gone.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log::Error("cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tmp.c_str());
        ::close(fd);
        return finish(false);
    }
    ::close(fd);
    return finish(true);
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
    // Non-blocking open: a FIFO in a file's place would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        log::Error("{} is not a regular file; not read", path);
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        log::Error("{} is {} bytes, more than the {} allowed; not read", path, size, maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    // No more than the size checked: a file that grows meanwhile is read up to it.
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != data.size()) {
        log::Error("{} could not be read whole", path);
        return std::nullopt;
    }
    return data;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

namespace {

// Gives the file a new name unless that name is taken, never replacing what is there.
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    // A file system without the flag: link + unlink never replaces a file either.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    if (::unlink(from.c_str()) != 0) {
        const int e = errno;
        ::unlink(to.c_str());
        errno = e;
        return -1;
    }
    return 0;
}

constexpr int kMostAsideNames = 1000;

}  // namespace

std::optional<std::string> MoveAside(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    for (int n = 1; n <= kMostAsideNames; ++n) {
        const std::string aside = n == 1 ? path + ".unreadable" : path + ".unreadable-" + std::to_string(n);
        // A dangling link is a name taken too.
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        if (RenameNoReplace(path, aside) == 0) {
            log::Info("moved the unreadable file {} aside to {}", path, aside);
            return aside;
        }
        if (errno == EEXIST) continue;  // taken since the look
        log::Error("cannot move {} aside: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    log::Error("cannot find a free name to move {} aside", path);
    return std::nullopt;
}

bool SaveOverReadable(const std::string& path, const std::string& bytes, const SaveFileCheck& check) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        const auto held = ReadFile(path, check.maxBytes);
        if (!held || !check.accepts || !check.accepts(*held)) {
            if (!MoveAside(path)) {
                log::Error("{} cannot be read nor moved aside; it is kept as it is and this save is skipped",
                           path);
                return false;
            }
        }
    }
    return WriteFileAtomic(path, bytes);
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

}  // namespace engine
