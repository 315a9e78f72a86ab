/*
 * Exercises the log from its three ends: the text that listeners receive, the file with its
 * rotation, and lines logged on a worker thread. Listeners are registered for the whole process,
 * so the Capture helper adds one and removes it again when its scope ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"

namespace {

// The listener keeps a pointer to this object, so a Capture has to stay where it was built. lines
// is declared before id so that it exists by the time the listener is added.
struct Capture {
    std::vector<std::string> lines;
    int id =
        engine::log::AddListener([this](engine::log::Level, std::string_view l) { lines.emplace_back(l); });
    ~Capture() { engine::log::RemoveListener(id); }
};

TEST(Log, ControlCharactersFromOutsideCannotForgeLines) {
    using namespace std::string_literals;
    // Control characters come out as a visible escape, while UTF-8 letters and a backslash already
    // in the text stay as they are. The "s" suffix in the nul case keeps the zero byte, where a
    // plain literal would end the string.
    const struct {
        std::string given, logged;
    } cases[] = {
        {"link https://x.page.link/?a=1\n[error] forged", "link https://x.page.link/?a=1\\n[error] forged"},
        {"a\r\nb", "a\\r\\nb"},
        {"tab\there", "tab\\there"},
        {"ansi \x1b[2Jclear", "ansi \\x1b[2Jclear"},
        {"nul \0 and del \x7f"s, "nul \\x00 and del \\x7f"},
        {"Canción ñ \\n stays", "Canción ñ \\n stays"},
    };
    for (const auto& c : cases) {
        Capture capture;
        engine::log::Info("{}", c.given);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0], c.logged);
    }
}

TEST(Log, TheFileIsRotatedAtItsLimitKeepingAFewOldFiles) {
    const std::string folder = testing::TempDir() + "zb-log-" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/zumbalo.log";
    // A missing file counts as 0 bytes, so the checks below fail with a message instead of
    // throwing.
    const auto size = [](const std::string& p) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(p, ec);
        return ec ? std::uintmax_t{0} : n;
    };
    // A file left over the limit by an earlier run is rotated when it is opened.
    std::ofstream(path) << std::string(5000, 'x') << "\n";
    // The limit is 1000 bytes a file, with 2 old files kept.
    ASSERT_TRUE(engine::log::OpenFile(path, {1000, 2}));
    EXPECT_EQ(size(path + ".1"), 5001u);
    // A line takes about 28 bytes, so some 35 fit in a file. The 200 lines rotate it several
    // times, enough to push the 5001-byte file out.
    for (int i = 0; i < 200; ++i) engine::log::Info("line {:04} of the run", i);
    engine::log::CloseFile();

    for (const std::string& p : {path, path + ".1", path + ".2"}) {
        SCOPED_TRACE(p);
        EXPECT_GT(size(p), 0u);
        EXPECT_LE(size(p), 1000u);
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line)) EXPECT_EQ(line.rfind("[info] line ", 0), 0u) << "whole lines only";
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".3"));
    std::ifstream newest(path);
    const std::string text((std::istreambuf_iterator<char>(newest)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("line 0199 of the run"), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST(Log, AWorkerHoldsItsLinesForTheMainLoopToWrite) {
    Capture capture;
    std::vector<engine::log::HeldLines::Line> held;
    std::thread worker([&] {
        // While this object lives, lines logged on this thread are collected in it instead of
        // going to the listeners.
        engine::log::HeldLines lines;
        engine::log::Error("from the worker: {}", 1);
        engine::log::Debug("below the minimum: not kept");
        held = lines.Take();
        // Take has emptied the holder, so this line is alone in the second take. That result is
        // dropped, and so the line never reaches the listener.
        engine::log::Info("after the take");
        EXPECT_EQ(lines.Take().size(), 1u);
    });
    worker.join();
    EXPECT_TRUE(capture.lines.empty()) << "no listener ran on the worker";
    ASSERT_EQ(held.size(), 1u);
    // held was filled on the worker; reading it here is sound because join has returned.
    engine::log::WriteAll(held);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"from the worker: 1"}));
    engine::log::Info("main");
    EXPECT_EQ(capture.lines.size(), 2u) << "only the worker's thread was holding";
}

}  // namespace
