/*
 * Saves and loads settings records as JSON files under a temporary root and checks what comes back
 * when the file, its type or its values are bad. The fixture registers the record types, and their
 * names are what the "type" entry of a file refers to. A file that gives no record yields an empty
 * asset and a log line; a single bad field is reported, keeps its default and lets the others
 * load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/meta/codec.hpp"
#include "engine/meta/settings_asset.hpp"
#include "tests/engine/di/di_fixture.hpp"

namespace di_test {
namespace {

namespace meta = engine::meta;

// These initial values are also what a refused or absent field ends up with, so the expected
// values in the tests (7, 60 and 4, and 1.5 for Installer's speed) have to change with them.
struct Tuning {
    int gridSize = 7;
    float duration = 60;
    std::string label = "default";
    std::vector<int> weights;
    int count = 4;  // no range: any number that fits
};
struct Installer {
    Tuning tuning;
    double speed = 1.5;
};
class Widget : public engine::Component {};

struct SettingsAssets : testing::Test {
    TempAssets assets;
    SettingsAssets() {
        // Runs before every test of this fixture and the one derived from it, so registering the
        // same name again in one process has to work.
        meta::RegisterCoreTypes();
        di::RegisterDiTypes();
        // Range belongs to the field added just before it. Both ends are allowed: 0.5 and 4 load
        // for speed below.
        meta::Register<Tuning>("Tuning")
            .Field("gridSize", &Tuning::gridSize)
            .Range(3, 16)
            .Field("duration", &Tuning::duration)
            .Range(1, 600)
            .Field("label", &Tuning::label)
            .Field("weights", &Tuning::weights)
            .Field("count", &Tuning::count);
        meta::Register<Installer>("Installer")
            .Field("tuning", &Installer::tuning)
            .Field("speed", &Installer::speed)
            .Range(0.5, 4);
        meta::Register<Widget, engine::Component>("Widget");
    }
};

TEST_F(SettingsAssets, ASavedRecordLoadsBackByName) {
    Tuning saved{3, 42.5f, "Fácil", {1, 2, 5}};
    ASSERT_TRUE(meta::SaveSettingsAsset("Tuning", saved));
    // The first save wrote 3, so reading 9 back proves that the second one replaced it.
    saved.gridSize = 9;
    ASSERT_TRUE(meta::SaveSettingsAsset("Tuning", saved)) << "saving over an asset replaces it";

    const std::string path = assets.root + "/settings/Tuning.json";
    EXPECT_EQ(meta::SettingsAssetPath("Tuning"), path);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets.root + "/settings")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";

    meta::SettingsAsset asset = meta::LoadSettingsAsset("Tuning");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset.type()->name, "Tuning");
    EXPECT_TRUE(asset.errors().empty());
    const Tuning* t = asset.As<Tuning>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gridSize, 9);
    EXPECT_FLOAT_EQ(t->duration, 42.5f);
    EXPECT_EQ(t->label, "Fácil");
    EXPECT_EQ(t->weights, (std::vector<int>{1, 2, 5}));

    // The same call takes a full path as well as a name.
    meta::SettingsAsset byPath = meta::LoadSettingsAsset(path);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath.As<Tuning>()->gridSize, 9);
}

struct BadFile {
    // Serves as both asset name and test name suffix, so it must be unique and made of plain
    // letters or digits.
    const char* name;
    const char* text;  // null: no file at all
    const char* expected;
};

struct BadSettings : SettingsAssets, testing::WithParamInterface<BadFile> {};

TEST_P(BadSettings, IsReportedAndGivesNothing) {
    const BadFile& bad = GetParam();
    if (bad.text) assets.Write(bad.name, bad.text);
    LogCapture log;
    meta::SettingsAsset asset = meta::LoadSettingsAsset(bad.name);
    EXPECT_FALSE(asset);
    EXPECT_EQ(asset.As<Tuning>(), nullptr);
    EXPECT_TRUE(log.HasError({bad.expected}))
        << "log: " << (log.lines.empty() ? "" : log.lines.back().second);
}

// The rows go from the outside in: file, JSON syntax, type entry, known type, kind of type, shape
// of fields. A number as type or a top-level array counts as having no type. Widget is registered,
// but as a component, so it is found and still refused.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettings,
    testing::Values(BadFile{"Missing", nullptr, "not found"},
                    BadFile{"Truncated", R"({"type": "Tun)", "not valid JSON"},
                    BadFile{"NoType", R"({"fields": {}})", "no \"type\""},
                    BadFile{"TypeNotText", R"({"type": 3})", "no \"type\""},
                    BadFile{"TopArray", R"([1, 2])", "no \"type\""},
                    BadFile{"UnknownType", R"({"type": "Tunning", "fields": {}})", "unknown type Tunning"},
                    BadFile{"Component", R"({"type": "Widget"})", "not a record"},
                    BadFile{"Abstract", R"({"type": "AssetInstaller"})", "not a record"},
                    BadFile{"FieldsList", R"({"type": "Tuning", "fields": [1]})", "must be an object"}),
    [](const testing::TestParamInfo<BadFile>& p) { return p.param.name; });

TEST_F(SettingsAssets, BadFieldsAreReportedAndTheOthersStillLoad) {
    // gridSise is an unknown field, so its 6 must not reach gridSize, which keeps the 5 given
    // under the right name.
    assets.Write(
        "Tuning",
        R"({"type": "Tuning", "fields": {"gridSize": 5, "gridSise": 6, "duration": "long", "label": "ok"}})");
    LogCapture log;
    meta::SettingsAsset asset = meta::LoadSettingsAsset("Tuning");
    ASSERT_TRUE(asset);
    const Tuning* t = asset.As<Tuning>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gridSize, 5);
    EXPECT_EQ(t->label, "ok");
    EXPECT_FLOAT_EQ(t->duration, 60) << "an ill-typed value keeps the default";
    EXPECT_TRUE(log.HasError({"Tuning", "gridSise"}));
    EXPECT_TRUE(log.HasError({"expected float"}));
    ASSERT_EQ(asset.errors().size(), 2u);
    const auto& e = asset.errors();
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& m) {
        // Position 0, so the message has to start with the type and field, not merely contain
        // them.
        return m.find("Tuning.duration") == 0;
    })) << "the listed error names the field";
}

TEST_F(SettingsAssets, NumbersOutsideTheirRangeAreReportedAndKeepTheDefault) {
    // A null error marks a row that must load without errors, with values on or inside the limits.
    // In the others the refused field shows its default while its neighbours load, as count does
    // with 9 beside gridSize 46341. count has no range, so only its type limits it: with a 32-bit
    // int, 10000000000 is above 2147483647. Likewise 1e300 is beyond the largest float, about
    // 3.4e38.
    const struct {
        const char* fields;
        const char* error;  // the field named, the value given
        int gridSize, count;
        float duration;
        double speed;
    } cases[] = {
        {R"({"tuning": {"gridSize": 5, "duration": 30}, "speed": 4})", nullptr, 5, 4, 30, 4},
        {R"({"tuning": {"gridSize": 3, "duration": 1}, "speed": 0.5})", nullptr, 3, 4, 1, 0.5},
        {R"({"tuning": {"gridSize": 1000}})", "Installer.tuning.gridSize = 1000 is outside the range 3 to 16",
         7, 4, 60, 1.5},
        {R"({"tuning": {"gridSize": 46341, "count": 9}})", "Installer.tuning.gridSize = 46341", 7, 9, 60,
         1.5},
        {R"({"tuning": {"gridSize": -2}})", "Installer.tuning.gridSize = -2", 7, 4, 60, 1.5},
        {R"({"tuning": {"duration": 0.5}})", "Installer.tuning.duration = 0.5", 7, 4, 60, 1.5},
        {R"({"speed": 1e9})", "Installer.speed = 1000000000.0 is outside", 7, 4, 60, 1.5},
        {R"({"tuning": {"count": 10000000000}})",
         "Installer.tuning.count = 10000000000 does not fit in a field of type int", 7, 4, 60, 1.5},
        {R"({"tuning": {"count": -3000000000}})", "Installer.tuning.count = -3000000000 does not fit", 7, 4,
         60, 1.5},
        {R"({"tuning": {"duration": 1e300}})",
         "Installer.tuning.duration = 1e+300 does not fit in a field of type float", 7, 4, 60, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each row rewrites the same file, and the path returned here must appear in the error.
        const std::string path =
            assets.Write("Installer", std::string(R"({"type": "Installer", "fields": )") + c.fields + "}");
        // New for each row, so an error from an earlier row cannot satisfy this one.
        LogCapture log;
        meta::SettingsAsset asset = meta::LoadSettingsAsset("Installer");
        ASSERT_TRUE(asset);
        const Installer* i = asset.As<Installer>();
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->tuning.gridSize, c.gridSize);
        EXPECT_EQ(i->tuning.count, c.count);
        EXPECT_FLOAT_EQ(i->tuning.duration, c.duration);
        EXPECT_DOUBLE_EQ(i->speed, c.speed);
        if (c.error) {
            EXPECT_TRUE(log.HasError({path, c.error, "the default"}))
                << "log: " << (log.lines.empty() ? "" : log.lines.back().second);
            // A number that does not fit its type is also refused by the field's own reader.
            EXPECT_GE(asset.errors().size(), 1u);
            EXPECT_LE(asset.errors().size(), 2u);
        } else {
            EXPECT_EQ(log.ErrorCount(), 0);
        }
    }
}

TEST_F(SettingsAssets, AskingForAnotherTypeGivesNullAndALogLine) {
    ASSERT_TRUE(meta::SaveSettingsAsset("Tuning", Tuning{}));
    meta::SettingsAsset asset = meta::LoadSettingsAsset("Tuning");
    LogCapture log;
    EXPECT_EQ(asset.As<std::string>(), nullptr);
    EXPECT_TRUE(log.HasError({"holds a Tuning"}));

    // Passed to SaveSettingsAsset without a Register call, so saving must fail and say why.
    struct Unregistered {};
    EXPECT_FALSE(meta::SaveSettingsAsset("Nothing", Unregistered{}));
    EXPECT_TRUE(log.HasError({"not a registered record"}));
}

}  // namespace
}  // namespace di_test
