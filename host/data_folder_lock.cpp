#include "host/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string_view>

#include <cerrno>
#include <cstring>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"

namespace host {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Take(const std::string& folder, std::string& error) {
    if (!engine::MakeDirectories(folder)) {
        error = "cannot make the data folder " + folder;
        return Result::Failed;
    }
    const std::string file = engine::paths::Join(folder, kFileName);
    // Close-on-exec: a program the app starts must not keep the folder after the app ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file + ": " + std::strerror(errno);
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        if (e == EWOULDBLOCK) {
            ::close(fd);
            return Result::Taken;
        }
        engine::log::Warning("the data folder {} cannot be locked ({}); another copy of the app would not be noticed",
                             folder, std::strerror(e));
        break;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    // The owner's process number, for a later launch to wake this one.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        engine::log::Warning("the data folder's lock file {} does not name this app: {}", file, std::strerror(errno));
    return Result::Owned;
}

namespace {

// The first line of a small file, at most `limit` bytes; empty when it cannot be read.
std::string FirstLine(const std::string& file, std::size_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text(limit, '\0');
    const ssize_t n = ::read(fd, text.data(), limit);
    ::close(fd);
    if (n <= 0) return {};
    text.resize(static_cast<std::size_t>(n));
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool DataFolderLock::AskOwnerToComeForward(const std::string& folder) const {
    const std::string line = FirstLine(engine::paths::Join(folder, kFileName), 32);
    if (line.empty() || line.size() > 10 || line.find_first_not_of("0123456789") != std::string::npos) return false;
    const long pid = std::stol(line);
    if (pid <= 1 || pid == ::getpid()) return false;
    // A stale or foreign number must never be signalled: SIGUSR1 ends a program that does not
    // expect it. Only a zumbalo of this same user is asked.
    const std::string proc = "/proc/" + line;
    struct stat st {};
    if (::stat(proc.c_str(), &st) != 0 || st.st_uid != ::getuid()) return false;
    if (FirstLine(proc + "/comm", 64) != "zumbalo") return false;
    return ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0;
}

}  // namespace host
