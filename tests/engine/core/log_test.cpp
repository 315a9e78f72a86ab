/*
 * Checks what the log writes and which thread hears it: escaping of control characters, file
 * rotation, and the delivery of lines to listeners. Listeners run on the main thread, so a
 * worker's lines are either held by a HeldLines object and written later with WriteAll(), or
 * queued until DeliverQueued(). The last two tests cover removing a listener while a line is being
 * delivered. Listeners and the log file belong to the whole process, so the tests undo what they
 * register or open.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"

namespace {

// Collects each logged line for as long as it lives. The listener keeps a pointer to this object,
// so it must not be copied or moved. lines is declared before id so that it exists when the
// listener is registered.
struct Capture {
    std::vector<std::string> lines;
    int id =
        engine::log::AddListener([this](engine::log::Level, std::string_view l) { lines.emplace_back(l); });
    ~Capture() { engine::log::RemoveListener(id); }
};

TEST(Log, ControlCharactersFromOutsideCannotForgeLines) {
    using namespace std::string_literals;
    // The case with \0 needs the s suffix, since a plain literal would be cut at the zero byte.
    // The last case shows that UTF-8 text and a backslash already in the text pass through
    // unchanged.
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
    // Gives 0 for a file that cannot be read, so a missing file fails the size check below instead
    // of throwing.
    const auto size = [](const std::string& p) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(p, ec);
        return ec ? std::uintmax_t{0} : n;
    };
    // A file left over the limit by an earlier run is rotated when it is opened.
    std::ofstream(path) << std::string(5000, 'x') << "\n";
    // The limits are 1000 bytes for a file and two old files kept beside it. The leftover file has
    // 5,001 bytes with its newline, so opening must move it whole to .1.
    ASSERT_TRUE(engine::log::OpenFile(path, {1000, 2}));
    EXPECT_EQ(size(path + ".1"), 5001u);
    // Each line takes at least 28 bytes with its prefix and newline, so 200 lines make 5,600 or
    // more. That overflows the 3,000 bytes of the three files and pushes out the oversized
    // leftover.
    for (int i = 0; i < 200; ++i) engine::log::Info("line {:04} of the run", i);
    // The file is closed before its contents are read back.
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
        // While this object lives, lines logged on its thread are kept in it instead of going to
        // listeners.
        engine::log::HeldLines lines;
        engine::log::Error("from the worker: {}", 1);
        engine::log::Debug("below the minimum: not kept");
        held = lines.Take();
        engine::log::Info("after the take");
        // Take() empties the store, so the second call returns only the line logged after the
        // first.
        EXPECT_EQ(lines.Take().size(), 1u);
    });
    worker.join();
    EXPECT_TRUE(capture.lines.empty()) << "no listener ran on the worker";
    ASSERT_EQ(held.size(), 1u);
    // Writing the held lines on the main thread is what finally brings them to the listener.
    engine::log::WriteAll(held);
    EXPECT_EQ(capture.lines, (std::vector<std::string>{"from the worker: 1"}));
    engine::log::Info("main");
    EXPECT_EQ(capture.lines.size(), 2u) << "only the worker's thread was holding";
}

TEST(Log, LinesOfOtherThreadsReachListenersOnlyOnTheMainLoop) {
    engine::log::DeliverQueued();  // nothing left over from earlier tests
    std::vector<std::thread::id> callers;
    std::vector<std::string> lines;
    const int id = engine::log::AddListener([&](engine::log::Level, std::string_view l) {
        callers.push_back(std::this_thread::get_id());
        lines.emplace_back(l);
    });
    std::thread worker([] {
        engine::log::Warning("from the worker: {}", 1);
        engine::log::Info("from the worker: {}", 2);
        engine::log::DeliverQueued();  // only the main loop delivers
    });
    worker.join();
    EXPECT_TRUE(lines.empty()) << "no listener ran on the worker";
    engine::log::Info("main");
    engine::log::DeliverQueued();
    // The main thread's own line is delivered at once, ahead of the worker's lines, which wait for
    // DeliverQueued() and keep their order.
    EXPECT_EQ(lines, (std::vector<std::string>{"main", "from the worker: 1", "from the worker: 2"}));
    for (const auto& t : callers) EXPECT_EQ(t, std::this_thread::get_id());
    engine::log::RemoveListener(id);
}

TEST(Log, AListenerRemovedDuringAPassIsNotCalledAgain) {
    int secondCalls = 0;
    int second = 0;
    // second is captured by reference, because the other listener's id is known only after it is
    // registered below. This listener is registered first and so runs first.
    const int first = engine::log::AddListener([&](engine::log::Level, std::string_view) {
        engine::log::RemoveListener(second);
    });
    second = engine::log::AddListener([&](engine::log::Level, std::string_view) { ++secondCalls; });
    engine::log::Info("one pass");
    EXPECT_EQ(secondCalls, 0) << "removed by the listener before it in the same pass";
    engine::log::RemoveListener(first);
}

TEST(Log, RemovingAListenerFromAnotherThreadWaitsForTheCallInProgress) {
    // Hands out the finishing order: whichever side ends first takes 0 and the other takes 1. The
    // -1 values below mean that a side never got that far.
    std::atomic<int> order{0};
    std::atomic<bool> removing{false};
    int listenerEnded = -1, removeReturned = -1;
    int id = 0;
    std::thread remover;
    id = engine::log::AddListener([&](engine::log::Level, std::string_view) {
        // The removal starts from inside the running listener, so the two are sure to overlap. The
        // listener must not join this thread itself: RemoveListener() waits for the listener to
        // return, and both would wait forever. The join therefore follows the Info() call.
        remover = std::thread([&] {
            removing = true;
            engine::log::RemoveListener(id);
            removeReturned = order++;
        });
        while (!removing) std::this_thread::yield();
        for (int i = 0; i < 1000; ++i) std::this_thread::yield();  // give a wrong removal time to return
        listenerEnded = order++;
    });
    engine::log::Info("slow listener");
    remover.join();
    EXPECT_EQ(listenerEnded, 0);
    EXPECT_EQ(removeReturned, 1) << "RemoveListener returned while its listener was still running";
}

}  // namespace
