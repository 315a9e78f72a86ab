#include "engine/video/decoder_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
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
// the program, or in the folder a package installs it to.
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
#ifdef ZB_VIDEO_MODULE_IN_BUILD
    // Programs of the build tree (tests, benchmarks) that live in folders of their own.
    files.push_back(ZB_VIDEO_MODULE_IN_BUILD);
#endif
    return files;
#endif
}

}  // namespace

OpenDecoderFunction LoadDecoderModule(const std::vector<std::string>& files) {
    std::string why;
    const auto add = [&why](const std::string& reason) { why += (why.empty() ? "" : "; ") + reason; };
    for (const std::string& file : files) {
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* e = ::dlerror();
            add(e ? e : file + " cannot be opened");
            continue;
        }
        if (auto* f = reinterpret_cast<OpenDecoderFunction>(::dlsym(handle, kOpenDecoderSymbol))) {
            log::Info("video: decoder module loaded from {}", file);
            return f;
        }
        add(file + " has no " + kOpenDecoderSymbol);
        ::dlclose(handle);
    }
    if (why.empty()) why = "no place to look";
    log::Error("video: the decoder module {} cannot be loaded ({}); videos do not play", kDecoderModuleFile,
               why);
    return nullptr;
}

namespace {

// Loaded once, by whichever thread opens the first video; never unloaded.
OpenDecoderFunction Module() {
    static const OpenDecoderFunction open = LoadDecoderModule(Candidates());
    return open;
}

}  // namespace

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
