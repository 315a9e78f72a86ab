// The video module: looked for only where the program and its install are, and checked before
// and after it is loaded, so a damaged or foreign library is refused instead of crashing the app.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/video/decoder_module.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Loads in a child process, so a module that crashes the loader fails the test instead of
// ending it. The child's exit: 0 refused with one log line naming `reason`, 1 loaded, 2 the
// line was missing; a signal shows as itself.
int LoadInChild(const std::string& file, const std::string& reason) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> errors;
        engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
            if (level == engine::log::Level::Error) errors.emplace_back(line);
        });
        const auto open = engine::video::LoadDecoderModule({file});
        if (open) ::_exit(1);
        ::_exit(errors.size() == 1 && errors[0].find(reason) != std::string::npos ? 0 : 2);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(VideoModule, TheProgramKeepsNoPathOfTheBuildFolder) {
    const std::string program = Slurp(ZB_PROGRAM);
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.find(ZB_MODULE), std::string::npos)
        << "the program would load whatever is put at " << ZB_MODULE;
}

TEST(VideoModule, ADamagedOrForeignModuleIsRefusedWithItsReason) {
    testsupport::TempFolder folder;
    const std::string real = Slurp(ZB_MODULE);
    ASSERT_GT(real.size(), 64u * 1024);
    const auto put = [&](const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        const std::string path = folder.Write(name, bytes);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const struct {
        const char* what;
        std::string file;
        std::string reason;
    } cases[] = {
        {"cut short by an interrupted upgrade", put("cut.so", real.substr(0, 4096)), "is cut short"},
        {"another build's module", ZB_FOREIGN_MODULE, "is from another build"},
        {"not a library", put("text.so", std::string(8192, 'x')), "is not a shared library"},
        {"writable by anyone", put("open.so", real, 0666), "can be changed by any user"},
        {"a folder", folder.path(), "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int status = LoadInChild(c.file, c.reason);
        ASSERT_TRUE(WIFEXITED(status)) << "the loader was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << (WEXITSTATUS(status) == 1 ? "loaded" : "no line with the reason");
    }
    EXPECT_EQ(LoadInChild(put("whole.so", real), ""), 1 << 8) << "a whole copy of the module loads";
}

}  // namespace
