// A damaged save file that cannot be moved aside (every name beside it taken, or the rename
// refused) must survive the next save of every kind, and the skipped save must say so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "tests/reliability/save_kinds.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Reads the raw bytes in one go. A path that cannot be opened gives an empty string, so comparing
// with known text fails when the file is gone as well as when it was changed.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Takes "<file>.unreadable" and every numbered name after it, as earlier damage would have.
void TakeEveryAsideName(const std::string& file) {
    std::ofstream(file + ".unreadable") << "older damage";
    // The links point at nothing, yet each name is occupied. A search that only asks whether the
    // target exists would take them for free.
    for (int n = 2; n <= 1000; ++n) fs::create_symlink("nowhere", file + ".unreadable-" + std::to_string(n));
}

TEST(UnmovableSave, EveryKindKeepsADamagedFileItCannotMoveAside) {
    const std::string damaged = "<Datos><score>777</score><diamond>55</diamond> cut sh";
    for (const std::string& name : killtest::SaveKindNames()) {
        SCOPED_TRACE(name);
        testsupport::TempFolder folder;
        engine::paths::SetDataFolder(folder.path());
        auto kind = killtest::MakeSaveKind(name);
        // Version 1 has to be saved first: it creates the file to damage, and a kind that changes
        // one value at a time expects version n - 1 before version 2.
        ASSERT_TRUE(kind->Save(1));
        const std::string file = kind->Path();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        TakeEveryAsideName(file);

        std::vector<std::string> errors;
        const int listener = engine::log::AddListener([&](engine::log::Level level, std::string_view line) {
            if (level == engine::log::Level::Error) errors.emplace_back(line);
        });
        // The return value is left out on purpose of the checks: what counts is the file's bytes
        // and the logged error. The listener writes into a vector local to this round, so it is
        // removed before the round ends.
        kind->Save(2);
        engine::log::RemoveListener(listener);

        EXPECT_EQ(Slurp(file), damaged) << "the damaged file was written over";
        bool skipped = false;
        for (const auto& line : errors) skipped |= line.find("this save is skipped") != std::string::npos;
        EXPECT_TRUE(skipped) << "no line says the save was skipped";
        EXPECT_EQ(Slurp(file + ".unreadable"), "older damage");
    }
    engine::paths::SetDataFolder("");
}

TEST(UnmovableSave, ADamagedFileGoesAsideWhenANameIsFreeAndTheNextSaveLands) {
    testsupport::TempFolder folder;
    const std::string file = folder.Write("DataGame.xml", "junk");
    std::ofstream(file + ".unreadable") << "first";
    // With the plain name and number 2 both taken, number 3 is the first free one.
    fs::create_symlink("dangling", file + ".unreadable-2");
    const engine::SaveFileCheck check{64, [](const std::string& bytes) { return bytes == "good"; }};
    ASSERT_TRUE(engine::SaveOverReadable(file, "good", check));
    EXPECT_EQ(Slurp(file), "good");
    EXPECT_EQ(Slurp(file + ".unreadable-3"), "junk") << "a dangling link's name is taken too";
    EXPECT_EQ(Slurp(file + ".unreadable"), "first");
    // The file now holds "good", which the check accepts, so it is replaced directly and nothing
    // new goes aside.
    ASSERT_TRUE(engine::SaveOverReadable(file, "good", check)) << "a readable file is replaced";
    EXPECT_FALSE(fs::exists(file + ".unreadable-4"));
}

TEST(UnmovableSave, SomethingElseInASaveFilesPlaceIsKeptWithoutWaitingOnIt) {
    testsupport::TempFolder folder;
    // This check accepts any content, so a refusal below can only come from what sits at the path,
    // not from its bytes.
    const engine::SaveFileCheck check{64, [](const std::string&) { return true; }};
    const std::string fifo = folder.path() + "/Highscore.sav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened for reading as a file, a FIFO would wait for a writer for ever.
    EXPECT_FALSE(engine::SaveOverReadable(fifo, "new", check));
    EXPECT_TRUE(fs::is_fifo(fifo));
    const std::string dir = folder.path() + "/DataGame.xml";
    fs::create_directory(dir);
    // A file inside shows that the folder was neither emptied nor swapped for a new one.
    std::ofstream(dir + "/inside") << "kept";
    EXPECT_FALSE(engine::SaveOverReadable(dir, "new", check));
    EXPECT_EQ(Slurp(dir + "/inside"), "kept");
}

}  // namespace
