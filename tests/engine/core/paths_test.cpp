/*
 * Checks how the engine picks its folders: the assets folder from a small tree built on disk, and
 * the data, cache, state and log folders from environment values passed in as plain strings. The
 * assets fixture creates its tree before each test and deletes it afterwards. The last test uses
 * the folder settings that the whole process shares, so it clears them before and after its
 * checks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/paths.hpp"

namespace fs = std::filesystem;
using engine::paths::AssetsSource;

namespace {

// A small file system with every place the assets can be: an installed tree, a build folder
// under a source tree, a folder of its own, and places that only look like one.
class AssetsLayout : public testing::Test {
protected:
    // The process id in the name keeps test runs going on at the same time apart, and remove_all
    // clears what a crashed run with the same id may have left.
    AssetsLayout() : root_(fs::temp_directory_path() / ("zb-paths-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        Assets("usr/share/zumbalo");
        fs::create_directories(root_ / "usr/bin");
        Assets("src/assets");
        fs::create_directories(root_ / "src/build/release/host");
        Assets("mine");
        // Installed and built side by side: the install's own share folder wins.
        Assets("both/share/zumbalo");
        Assets("both/assets");
        fs::create_directories(root_ / "both/bin");
        // A share folder of another program's leftovers, without the build list.
        fs::create_directories(root_ / "stale/share/zumbalo/scenes");
        Assets("stale/assets");
        fs::create_directories(root_ / "stale/bin");
        fs::create_directories(root_ / "bare/bin");
    }
    ~AssetsLayout() override { fs::remove_all(root_); }

    // Only builds the path and creates nothing, so it also serves for folders that are meant to be
    // missing.
    std::string At(const std::string& relative) const { return (root_ / relative).string(); }

private:
    // Makes a folder count as assets by writing scenes/build.json, the file the search looks for.
    // The folders created directly in the constructor lack it on purpose.
    void Assets(const std::string& relative) {
        fs::create_directories(root_ / relative / "scenes");
        std::ofstream(root_ / relative / "scenes" / "build.json") << "[\"Main\"]";
    }
    fs::path root_;
};

}  // namespace

TEST_F(AssetsLayout, TheEnvironmentThenTheInstallThenTheBuildFolder) {
    // The first four strings of a row are its name, the environment's folder, the executable's
    // folder and the expected choice. From src/build/release/host the search has to climb three
    // levels to reach src/assets, while from both/bin and stale/bin one level is enough.
    struct Case {
        const char* name;
        std::string environment, executable;
        std::string folder;
        AssetsSource source;
    } cases[] = {
        {"installed", "", At("usr/bin"), At("usr/share/zumbalo"), AssetsSource::Installed},
        {"as SDL gives it", "", At("usr/bin") + "/", At("usr/share/zumbalo"), AssetsSource::Installed},
        {"build folder", "", At("src/build/release/host"), At("src/assets"), AssetsSource::BesideExecutable},
        {"environment first", At("mine"), At("usr/bin"), At("mine"), AssetsSource::Environment},
        // Taken as given, so a mistyped folder shows in the log rather than being passed over.
        {"environment wrong", At("missing"), At("usr/bin"), At("missing"), AssetsSource::Environment},
        {"install before build", "", At("both/bin"), At("both/share/zumbalo"), AssetsSource::Installed},
        {"no build list", "", At("stale/bin"), At("stale/assets"), AssetsSource::BesideExecutable},
        {"nothing there", "", At("bare/bin"), "", AssetsSource::NotFound},
        {"no executable", "", "", "", AssetsSource::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = engine::paths::FindAssetsFolder({c.environment, c.executable});
        EXPECT_EQ(choice.source, c.source);
        // An empty result is compared as it is. Other paths are normalised first, so that
        // usr/bin/../share and usr/share count as the same folder.
        if (c.folder.empty()) {
            EXPECT_EQ(choice.folder, "");
        } else {
            EXPECT_EQ(fs::path(choice.folder).lexically_normal(), fs::path(c.folder).lexically_normal());
        }
    }
}

// The stale folder exists and even has a scenes folder, so the existence of folders is not enough:
// the list file itself must be there.
TEST_F(AssetsLayout, OnlyAFolderWithTheBuildListHoldsAssets) {
    EXPECT_TRUE(engine::paths::HoldsAssets(At("mine")));
    EXPECT_FALSE(engine::paths::HoldsAssets(At("stale/share/zumbalo")));
    EXPECT_FALSE(engine::paths::HoldsAssets(At("missing")));
    EXPECT_FALSE(engine::paths::HoldsAssets(""));
}

TEST(DataFolder, FollowsXdgDataHomeThenTheHomeFolder) {
    // An absolute XDG_DATA_HOME wins and is enough even without a home folder. A home folder that
    // is itself relative, like "ana", is refused too, and the result is then empty.
    struct Case {
        std::string dataHome, home, folder;
    } cases[] = {
        {"/x/data", "/home/ana", "/x/data/zumbalo"},
        {"/x/data/", "/home/ana", "/x/data/zumbalo"},
        {"", "/home/ana", "/home/ana/.local/share/zumbalo"},
        // Relative folders would depend on where the app was started: ignored.
        {"data", "/home/ana", "/home/ana/.local/share/zumbalo"},
        {"", "ana", ""},
        {"", "", ""},
        {"/x/data", "", "/x/data/zumbalo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::paths::DataFolderFor({c.dataHome, c.home}), c.folder)
            << "XDG_DATA_HOME='" << c.dataHome << "' HOME='" << c.home << "'";
}

TEST(CacheAndStateFolders, FollowTheirXdgVariableThenTheHomeFolder) {
    // Each row passes the same xdgHome to both functions, as the value of the cache variable for
    // one and of the state variable for the other. The results differ only when it is empty or
    // relative and the home folder's own defaults apply.
    struct Case {
        std::string xdgHome, home, cache, state;
    } cases[] = {
        {"/x/c", "/home/ana", "/x/c/zumbalo", "/x/c/zumbalo"},
        {"", "/home/ana", "/home/ana/.cache/zumbalo", "/home/ana/.local/state/zumbalo"},
        {"rel", "/home/ana", "/home/ana/.cache/zumbalo", "/home/ana/.local/state/zumbalo"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::paths::CacheFolderFor(c.xdgHome, c.home), c.cache) << c.xdgHome << " " << c.home;
        EXPECT_EQ(engine::paths::StateFolderFor(c.xdgHome, c.home), c.state) << c.xdgHome << " " << c.home;
    }
}

TEST(CacheAndStateFolders, StayBesideTheDataUntilSet) {
    // These settings outlive a single test, so they are emptied first to start from a known state.
    engine::paths::SetDataFolder("");
    engine::paths::SetCacheFolder("");
    engine::paths::SetLogFolder("");
    // Without a data folder the cache folder stays empty and does not become "/cache" at the root
    // of the file system.
    EXPECT_EQ(engine::paths::CacheFolder(), "");
    const std::string data = (std::filesystem::temp_directory_path() / "zb-paths-beside").string();
    engine::paths::SetDataFolder(data);
    EXPECT_EQ(engine::paths::CacheFolder(), data + "/cache");
    // Logs go directly into the data folder, while the cache gets a subfolder of its own.
    EXPECT_EQ(engine::paths::LogFolder(), data);
    // Once set, each folder takes precedence over the place derived from the data folder, which is
    // still set at this point.
    engine::paths::SetCacheFolder("/x/cache/zumbalo");
    engine::paths::SetLogFolder("/x/state/zumbalo");
    EXPECT_EQ(engine::paths::CacheFolder(), "/x/cache/zumbalo");
    EXPECT_EQ(engine::paths::LogFolder(), "/x/state/zumbalo");
    // Cleared again so that later tests in this process do not inherit these paths.
    engine::paths::SetCacheFolder("");
    engine::paths::SetLogFolder("");
    engine::paths::SetDataFolder("");
    std::filesystem::remove_all(data);
}
