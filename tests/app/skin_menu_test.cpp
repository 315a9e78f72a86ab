/*
 * Built only where ZB_HAS_SKIN_MENU is defined, this checks the signing password lookup and the
 * command that stores a reskinned assets folder. The command works on a temporary copy, so the
 * app's own assets stay as they are. One test expects the stored main scene to come back
 * unchanged. The other edits a title in the scene's JSON, runs the command, starts the app without
 * a window, taps through to the video and reads the title from the analytics file.
 */
#ifdef ZB_HAS_SKIN_MENU
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

#include "host/app.hpp"
#include "host/automation/driver.hpp"
#include "host/register_types.hpp"
#include "tests/app/app_fixture.hpp"
#include "tools/skin_menu/skin_menu.hpp"

namespace apptest {
namespace {

TEST(SigningPassword, EnvironmentWinsThenTheFileThenNothing) {
    TempFolder folder;
    const std::string file = folder.Write("signing.json", R"({"keyPassword": "from-file"})");
    // This text stops after the colon, so it cannot be parsed; the next file parses but holds a
    // number. Both must give an empty password, not an error.
    const std::string torn = folder.Write("torn.json", R"({"keyPassword": )");
    const std::string wrongType = folder.Write("number.json", R"({"keyPassword": 42})");
    struct Case {
        const char* env;
        std::string path;
        std::string expected;
    };
    // A null env means the variable is absent, and an empty one counts the same: the file is then
    // used. The environment value wins even though the file also has a password.
    const Case cases[] = {
        {"from-env", file, "from-env"},
        {"", file, "from-file"},
        {nullptr, file, "from-file"},
        {nullptr, folder.path() + "/missing.json", ""},
        {nullptr, torn, ""},
        {nullptr, wrongType, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(skin_menu::SigningKeyPassword(c.env, c.path), c.expected) << c.path;
}

TEST(SigningPassword, StoredProjectSettingsCarryNoPassword) {
    // The committed asset must leave the secret out entirely.
    std::ifstream in(std::string(ZB_TEST_ASSETS) + "/settings/ProjectSettings.json");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // A file that could not be opened would read as empty and let the search below pass without
    // checking anything.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("keyPassword"), std::string::npos);
}

// A copy of the app's assets that a test may reskin and store back.
class AssetsCopy {
public:
    // The folder in use is remembered before anything else can change it. The types are registered
    // here because these tests do not use the AppTest fixture.
    AssetsCopy() : previous_(engine::paths::AssetsFolder()) {
        host::RegisterAllTypes();
        std::filesystem::copy(ZB_TEST_ASSETS, path(), std::filesystem::copy_options::recursive);
    }
    // Puts the process-wide folder back, whatever the test set it to in between.
    ~AssetsCopy() { engine::paths::SetAssetsFolder(previous_); }
    std::string path() const { return folder_.path() + "/assets"; }
    std::string MainScene() const { return path() + "/scenes/Main.json"; }

private:
    TempFolder folder_;
    std::string previous_;
};

// Binary mode keeps line ends as they are, so two files can be compared byte for byte. A missing
// file reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every component of a type in scene data, wherever it sits.
void ForEachComponent(nlohmann::json& object, const std::string& type,
                      const std::function<void(nlohmann::json&)>& fn) {
    // Indexing a missing key adds it as null, and a loop over null runs zero times, so an object
    // without components or children needs no special case.
    for (auto& c : object["components"])
        if (c["type"] == type) fn(c);
    for (auto& child : object["children"]) ForEachComponent(child, type, fn);
}

TEST(SkinMenu, TheStoredMainSceneIsWhatTheCommandStores) {
    // A hand edit that the command would undo or rewrite shows up here.
    AssetsCopy assets;
    ASSERT_EQ(skin_menu::Run({assets.path()}), 0);
    EXPECT_EQ(ReadText(assets.MainScene()), ReadText(std::string(ZB_TEST_ASSETS) + "/scenes/Main.json"));
}

TEST(SkinMenu, AReskinnedTitleIsTheOneVideoStartedReports) {
    AssetsCopy assets;
    auto scene = nlohmann::json::parse(ReadText(assets.MainScene()));
    int setups = 0;
    for (auto& object : scene["objects"])
        ForEachComponent(object, "AplicationSetup", [&](nlohmann::json& c) {
            // Index 1 is the second title, matching the entry "Video (1)" that the script taps.
            c["fields"]["tittleVideoS"][1] = "El burrito sabanero";
            ++setups;
        });
    // Without this count, a scene with no such component would be stored unedited and fail only
    // much later.
    ASSERT_EQ(setups, 1);
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the command reads it.
    std::ofstream(assets.MainScene(), std::ios::binary) << scene.dump(2);
    ASSERT_EQ(skin_menu::Run({assets.path()}), 0);

    // A data folder of its own keeps other runs' events out. It is declared before the app, so it
    // is removed after the app has gone.
    TempFolder data;
    host::Options o;
    o.headless = true;
    o.width = 270;
    o.height = 480;
    o.dataDir = data.path();
    host::App app(o);
    ASSERT_TRUE(app.LoadFirstScene());
    host::AutomationDriver driver(app.world(), app, 1.0 / 60);
    // The script returns 0 only when each step worked. Its last line confirms that the video plays
    // before the events are read.
    ASSERT_EQ(driver.RunText("advance 0.5\n"
                             "tap AppMainMenu/UIMenu/VideoButton\n"
                             "advance 0.2\n"
                             "tap \"AppMainMenu/UIModernMenu/UIPlayList/ScrollView/VerticalLayout/"
                             "Video (1)\"\n"
                             "advance 0.5\n"
                             "expect VideoPlayer.isPlaying == true\n"),
              0);

    std::vector<std::string> titles;
    std::istringstream events(ReadText(data.path() + "/analytics/events.jsonl"));
    for (std::string line; std::getline(events, line);) {
        // Exceptions are switched off for this parse: a broken line gives a discarded value, which
        // is not an object and is passed over.
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("name", "") == "video_started")
            titles.push_back(event["params"].value("title", ""));
    }
    // Comparing the whole list also proves that the start was reported exactly once.
    EXPECT_EQ(titles, std::vector<std::string>{"El burrito sabanero"});
}

}  // namespace
}  // namespace apptest
#endif
