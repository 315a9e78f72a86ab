#include "engine/video/decoder_module.hpp"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"

namespace engine::video {

namespace {

void WriteForModule(log::Level level, const char* text, std::size_t size) {
    log::Write(level, std::string_view(text, size));
}
const DecoderHost kHost{&WriteForModule};

// Where the module may be: ZUMBALO_VIDEO_MODULE names the file when set. On Android the app's
// own library folder is searched by name, as System.loadLibrary does; elsewhere it sits beside
// the program, or in the lib folder of the install the program belongs to. Nothing else: a
// path fixed at build time would outlive the build folder, and whoever can write there could
// put code into the app.
std::vector<std::string> Candidates() {
    if (const char* file = std::getenv("ZUMBALO_VIDEO_MODULE"); file && *file) return {file};
#ifdef __ANDROID__
    return {kDecoderModuleFile};
#else
    std::vector<std::string> files;
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n > 0) {
        self.resize(static_cast<std::size_t>(n));
        const std::string folder = self.substr(0, self.rfind('/') + 1);
        files.push_back(folder + kDecoderModuleFile);
        files.push_back(folder + "../lib/zumbalo/decoders/" + kDecoderModuleFile);
    }
    return files;
#endif
}

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__arm__)
constexpr int kMachine = EM_ARM;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#elif defined(__riscv)
constexpr int kMachine = EM_RISCV;
#endif

#if __SIZEOF_POINTER__ == 8
constexpr unsigned char kClass = ELFCLASS64;
#else
constexpr unsigned char kClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

bool ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset) {
    auto* p = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

const DecoderStamp& ExpectedDecoderStamp() {
    static constexpr DecoderStamp stamp = MakeDecoderStamp(ZB_VERSION);
    return stamp;
}

std::string ModuleFileProblem(int fd, const std::string& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return file + " is not a regular file";
    if ((st.st_mode & S_IWOTH) != 0) return file + " can be changed by any user";
    if (st.st_uid != 0 && st.st_uid != ::getuid()) return file + " belongs to another user";
    const auto size = static_cast<std::uint64_t>(st.st_size);
    ElfW(Ehdr) header{};
    if (!ReadAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return file + " is not a shared library";
    if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kByteOrder ||
        header.e_machine != kMachine || header.e_type != ET_DYN)
        return file + " is a library for another kind of machine";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
        header.e_phoff > size || std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)) > size - header.e_phoff)
        return file + " is cut short (" + std::to_string(size) + " bytes)";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return file + " cannot be read";
    for (const auto& segment : segments) {
        if (segment.p_type != PT_LOAD) continue;
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset)
            return file + " is cut short (" + std::to_string(size) + " bytes, its segments need " +
                   std::to_string(std::uint64_t{segment.p_offset} + segment.p_filesz) + ")";
    }
    return {};
}

namespace {

// The library's own stamp against ours; empty when they agree.
std::string StampProblem(void* handle, const std::string& file) {
    const auto* stamp = static_cast<const DecoderStamp*>(::dlsym(handle, kDecoderStampSymbol));
    if (!stamp) return file + " has no " + kDecoderStampSymbol + "; it is not a module of this app";
    const DecoderStamp& ours = ExpectedDecoderStamp();
    if (std::memcmp(stamp, &ours, sizeof ours) == 0) return {};
    std::string version(stamp->version, strnlen(stamp->version, sizeof stamp->version));
    return file + " is from another build (version " + version + ", interface " +
           std::to_string(stamp->interface) + "; this app is " + ours.version + ", interface " +
           std::to_string(ours.interface) + ")";
}

// Opens the very file that was checked, not whatever the name leads to a moment later.
void* OpenChecked(int fd, const std::string& file) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::access(self.c_str(), F_OK) == 0) return ::dlopen(self.c_str(), RTLD_NOW | RTLD_LOCAL);
    return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

OpenDecoderFunction LoadDecoderModule(const std::vector<std::string>& files) {
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    for (const std::string& file : files) {
        void* handle = nullptr;
        if (file.find('/') == std::string::npos) {
            // A bare name: the system's loader searches the app's own library folder.
            handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        } else {
            const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                add(file + ": " + std::strerror(errno));
                continue;
            }
            if (std::string problem = ModuleFileProblem(fd, file); !problem.empty()) {
                ::close(fd);
                add(problem);
                continue;
            }
            handle = OpenChecked(fd, file);
            ::close(fd);
        }
        if (!handle) {
            const char* e = ::dlerror();
            add(e ? e : file + " cannot be opened");
            continue;
        }
        auto* f = reinterpret_cast<OpenDecoderFunction>(::dlsym(handle, kOpenDecoderSymbol));
        if (!f) {
            add(file + " has no " + kOpenDecoderSymbol);
            ::dlclose(handle);
            continue;
        }
        if (std::string problem = StampProblem(handle, file); !problem.empty()) {
            add(problem);
            ::dlclose(handle);
            continue;
        }
        log::Info("video: decoder module loaded from {}", file);
        return f;
    }
    if (why.empty()) why = "no place to look";
    log::Error("video: the decoder module {} cannot be loaded ({}); videos do not play", kDecoderModuleFile,
               why);
    return nullptr;
}

namespace {

struct KeptWorkers {
    std::mutex mutex;
    std::vector<std::pair<std::thread, std::function<bool()>>> workers;

    ~KeptWorkers() {
        std::lock_guard lock(mutex);
        for (auto& [worker, finished] : workers)
            if (worker.joinable()) worker.join();
        workers.clear();  // what the finished tests hold may be the module's too
    }
};

KeptWorkers& Kept() {
    static KeptWorkers kept;
    return kept;
}

// Loaded once, by whichever thread opens the first video; never unloaded while the program
// runs. The kept workers are made after the module has loaded, so at exit they are joined
// before the module's own statics go.
OpenDecoderFunction Module() {
    static const OpenDecoderFunction open = [] {
        const OpenDecoderFunction f = LoadDecoderModule(Candidates());
        Kept();
        return f;
    }();
    return open;
}

}  // namespace

void KeepUntilUnload(std::thread worker, std::function<bool()> finished) {
    Module();  // loaded before the list is made, whichever thread got there first
    KeptWorkers& kept = Kept();
    std::lock_guard lock(kept.mutex);
    std::erase_if(kept.workers, [](auto& w) {
        if (!w.second()) return false;
        if (w.first.joinable()) w.first.join();
        return true;
    });
    if (worker.joinable()) kept.workers.emplace_back(std::move(worker), std::move(finished));
}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, Audio audio, std::string& error,
                                                 const Waits& waits) {
    const OpenDecoderFunction open = Module();
    if (!open) {
        error = "the video decoder is not available";
        return nullptr;
    }
    return std::unique_ptr<VideoDecoder>(open(kHost, path, audio, error, waits));
}

}  // namespace engine::video
