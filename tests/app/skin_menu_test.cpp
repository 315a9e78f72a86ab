#ifdef ZB_HAS_SKIN_MENU
#include "tools/skin_menu/skin_menu.hpp"
#include "tests/app/app_fixture.hpp"

namespace apptest {
namespace {

TEST(SigningPassword, EnvironmentWinsThenTheFileThenNothing) {
    TempFolder folder;
    const std::string file = folder.Write("signing.json", R"({"keyPassword": "from-file"})");
    const std::string torn = folder.Write("torn.json", R"({"keyPassword": )");
    const std::string wrongType = folder.Write("number.json", R"({"keyPassword": 42})");
    struct Case {
        const char* env;
        std::string path;
        std::string expected;
    };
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
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("keyPassword"), std::string::npos);
}

}  // namespace
}  // namespace apptest
#endif
