#include "engine/core/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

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

bool WriteFileAtomic(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string tmp = (folder / ("." + target.filename().string() + ".tmpXXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log::Error("cannot create a temporary file for {}: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        log::Error("cannot write {}: {}", path, std::strerror(savedErrno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log::Error("cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    if (size > maxBytes) {
        log::Error("{} is {} bytes, more than the {} allowed; not read", path, size, maxBytes);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::size_t>(in.gcount()) != size) {
        log::Error("{} could not be read whole", path);
        return std::nullopt;
    }
    return data;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> MoveAside(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::string aside = path + ".unreadable";
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        if (n > 1000) {
            log::Error("cannot find a free name to move {} aside", path);
            return std::nullopt;
        }
        aside = path + ".unreadable-" + std::to_string(n);
    }
    // link + unlink never replaces a file that appeared in between, unlike rename.
    if (::link(path.c_str(), aside.c_str()) != 0 || ::unlink(path.c_str()) != 0) {
        log::Error("cannot move {} aside: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    log::Info("moved the unreadable file {} aside to {}", path, aside);
    return aside;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

}  // namespace engine
