#pragma once
// Servers on 127.0.0.1 for tests of video addresses. A silent one takes every connection (the
// kernel completes it in the listen queue) and never sends a byte; a sending one writes the
// given bytes to each connection, then closes it or holds it open without another byte, as a
// stream that stalls would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalServer {
public:
    enum class After { Close, Hold };

    // Silent.
    LocalServer() { Listen(); }
    LocalServer(std::string bytes, After after) : bytes_(std::move(bytes)), after_(after) {
        Listen();
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LocalServer() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : senders_) t.join();
        for (int fd : clients_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int port() const { return port_; }
    std::string Address(const std::string& scheme, const std::string& path = "") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Listen() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t length = sizeof a;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            return;
        port_ = ntohs(a.sin_port);
    }
    void Accept() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            clients_.push_back(fd);
            senders_.emplace_back([this, fd] { Send(fd); });
        }
    }
    void Send(int fd) {
        std::size_t done = 0;
        while (done < bytes_.size()) {
            const ssize_t n = ::send(fd, bytes_.data() + done, bytes_.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
        if (after_ == After::Close) ::shutdown(fd, SHUT_WR);
    }

    std::string bytes_;
    After after_ = After::Hold;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> senders_;
};

// The same video in Matroska, which plays from a stream that cannot seek (an MP4 may keep its
// index at the end). Made with the ffmpeg program once per machine; empty when it cannot be.
inline std::string MatroskaCopy(const std::string& video) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zb-video-fixture-1";
    const fs::path file = folder / (fs::path(video).stem().string() + ".mkv");
    if (fs::exists(file)) return file.string();
    fs::create_directories(folder);
    const fs::path partial = folder / (fs::path(video).stem().string() + "-" + std::to_string(::getpid()) + ".mkv");
    const std::string command = "ffmpeg -v error -y -i \"" + video + "\" -c copy \"" + partial.string() + "\"";
    if (std::system(command.c_str()) != 0) return {};
    fs::rename(partial, file);
    return file.string();
}

}  // namespace testsupport
