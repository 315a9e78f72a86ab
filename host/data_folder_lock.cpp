#include "host/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
    return Result::Owned;
}

}  // namespace host
