/*
 * Feeds damaged scenes, settings assets and templates to the loaders and checks that each problem
 * is reported and that whatever is sound still loads. Each test writes its files into a temporary
 * folder and goes through the engine's own entry points: Lint, LoadSceneNow, LoadSettingsAsset or
 * Instantiate. A value of the wrong kind or range costs only its field, while nesting is held by
 * three limits: 640 levels for the text, 256 for objects and 64 for a field's value. An ErrorLog
 * is made before the load it watches, so that it catches the messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/meta/settings_asset.hpp"
#include "engine/scene/lint.hpp"
#include "engine/scene/scene_library.hpp"
#include "engine/scene/templates.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::World;
using engine::scene::SceneLibrary;

class DamagedData : public SceneTest {};

// Builds the text in loops, so even a depth of a million takes no stack here. Nested("[", "]", 3)
// gives "[[[1]]]".
std::string Nested(const char* open, const char* close, std::size_t depth, const std::string& inner = "1") {
    std::string out;
    out.reserve(depth * 2 + inner.size());
    for (std::size_t i = 0; i < depth; ++i) out += open;
    out += inner;
    for (std::size_t i = 0; i < depth; ++i) out += close;
    return out;
}

// A value of the wrong kind, or a number that does not fit, is reported with the file and the
// field, and the field keeps its default; the object and its other components still load.
TEST_F(DamagedData, SceneFieldsOfTheWrongKindOrOutOfRangeAreReportedAndSkipped) {
    struct Case {
        const char* fields;
        // A part of the expected message, so the text around it may differ.
        const char* problem;
    };
    // The numbers sit just past a border where they can. 4294967297 is 2^32 + 1 and would turn
    // into 1 if cut to 32 bits, -2147483649 is one below the smallest int, and 3.5e38 is a little
    // above the largest float.
    const Case cases[] = {
        {R"({"count": 4294967297})", "Everything.count: 4294967297 is out of range for int"},
        {R"({"count": -2147483649})", "Everything.count: -2147483649 is out of range for int"},
        {R"({"count": 18446744073709551615})", "Everything.count: 18446744073709551615 is out of range"},
        {R"({"count": 1e400})", "number overflow"},  // the text itself does not parse: the file is refused
        {R"({"count": "3"})", "Everything.count: expected int"},
        {R"({"count": 2.5})", "Everything.count: expected int"},
        {R"({"ratio": 1e300})", "Everything.ratio: 1e+300 is out of range for float"},
        {R"({"ratio": -3.5e38})", "Everything.ratio: -3.5e+38 is out of range for float"},
        {R"({"ratio": [1]})", "Everything.ratio: expected float"},
        {R"({"flag": 1})", "Everything.flag: expected bool"},
        {R"({"label": 7})", "Everything.label: expected string"},
        {R"({"offset": [1, 1e300]})", "Everything.offset: expected [x, y]"},
        {R"({"offset": {"x": 1}})", "Everything.offset: expected [x, y]"},
        {R"({"spin": [1, "2", 3]})", "Everything.spin: expected [x, y, z]"},
        {R"({"tint": [1, 1, 1e39]})", "Everything.tint: expected [r, g, b, a]"},
        {R"({"tint": "#GG0000"})", "Everything.tint: expected [r, g, b, a]"},
        {R"({"tint": "#-12345"})", "Everything.tint: expected [r, g, b, a]"},
        {R"({"tint": 16777215})", "Everything.tint: expected [r, g, b, a]"},
        {R"({"icon": 3})", "Everything.icon: expected Sprite"},
        {R"({"mood": 99999999999})", "Everything.mood: 99999999999 is out of range for an enum"},
        {R"({"mood": "Happy"})", "Everything.mood: expected enum"},
        {R"({"mood": 3})", "Everything.mood: 3 is not a member of the enum (0, 1, 2)"},
        {R"({"mood": -1})", "Everything.mood: -1 is not a member of the enum"},
        {R"({"numbers": [1, 5000000000]})", "Everything.numbers: 5000000000 is out of range for int"},
        {R"({"numbers": 4})", "Everything.numbers: expected array"},
        {R"({"other": 12})", "Everything.other: expected reference"},
        {R"({"onTap": {"target": "Root"}})", "Everything.onTap: expected a list of calls"},
        {R"({"onTap": [{"target": "Root", "type": "Target", "op": "SetCount", "arg": 1e300}]})",
         "Everything.onTap: a bound call's arg must be"},
        {R"({"onTap": [{"target": "Root", "type": "Target", "op": "SetCount", "arg": 9999999999999}]})",
         "Everything.onTap: a bound call's arg must be"},
        {R"({"tuning": [1]})", "Everything.tuning: expected the fields of Tuning"},
        {R"({"tuning": {"level": 1e20}})", "Everything.tuning: Tuning.level: expected int"},
        {R"({"tuning": {"level": 3000000000}})",
         "Everything.tuning: Tuning.level: 3000000000 is out of range"},
        {R"({"tuning": {"tags": [1]}})", "Everything.tuning: Tuning.tags: expected string"},
        {R"({"spawn": false})", "Everything.spawn: expected ObjectTemplate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TempFolder folder;
        folder.Write("scenes/build.json", R"({"scenes": ["Odd"]})");
        // The damaged component comes first and Target second in the same object, so reading the
        // word proves that loading went on past the damage.
        folder.Write("scenes/Odd.json",
                     std::string(R"({"name": "Odd", "objects": [{"name": "Root", "components": [
            {"type": "Everything", "fields": )") +
                         c.fields + R"(},
            {"type": "Target", "fields": {"word": "still read"}}]}]})");
        std::vector<std::string> problems;
        ASSERT_NO_THROW(problems = engine::scene::Lint(folder.path()));
        bool found = false;
        for (const auto& p : problems)
            found = found || (p.rfind("scenes/Odd.json", 0) == 0 && p.find(c.problem) != std::string::npos);
        EXPECT_TRUE(found) << testing::PrintToString(problems);

        // Declared before the world that holds a pointer to it, so it is destroyed after that
        // world.
        SceneLibrary library(folder.path());
        World w;
        w.SetSceneSource(&library);
        engine::Scene* scene = nullptr;
        ASSERT_NO_THROW(scene = w.LoadSceneNow("Odd"));
        if (!scene) continue;  // a file that is not JSON at all is not loaded
        const Everything* e = scene->Find("Root")->GetComponent<Everything>();
        ASSERT_NE(e, nullptr);
        // Comparing with a new object keeps the test right when a default changes.
        const Everything fresh;
        EXPECT_EQ(e->count, fresh.count);
        EXPECT_EQ(e->ratio, fresh.ratio);
        // Expects two elements for the case with 5000000000 and none for the others: a bad element
        // does not drop the list or shorten it, while a value that is no array leaves the list
        // empty.
        EXPECT_EQ(e->numbers.size(), 2u * (std::string(c.fields).find("5000000000") != std::string::npos));
        // Also holds when another field of Tuning, such as tags, is the damaged one.
        EXPECT_EQ(e->tuning.level, fresh.tuning.level);
        EXPECT_EQ(e->mood, fresh.mood);
        EXPECT_EQ(scene->Find("Root")->GetComponent<Target>()->word, "still read");
    }
}

TEST_F(DamagedData, SettingsAssetFieldsOfTheWrongKindOrOutOfRangeAreReportedAndSkipped) {
    struct Case {
        const char* fields;
        const char* problem;
    };
    // 4294967299 is 2^32 + 3, so cutting it to 32 bits would give a believable 3 lives and hide
    // the damage.
    const Case cases[] = {
        {R"({"lives": 4294967299})", "TestSettings.lives: 4294967299 is out of range for int"},
        {R"({"lives": "many"})", "TestSettings.lives: expected int"},
        {R"({"lives": null})", "TestSettings.lives: expected int"},
        {R"({"title": ["a"]})", "TestSettings.title: expected string"},
        {R"({"tuning": {"speed": 1e300}})", "Tuning.speed: 1e+300 is out of range for float"},
        {R"({"tuning": {"speed": true}})", "Tuning.speed: expected float"},
        {R"({"tuning": "fast"})", "TestSettings.tuning: expected the fields of Tuning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        TempFolder folder;
        const std::string path = folder.Write(
            "settings/Damaged.json", std::string(R"({"type": "TestSettings", "fields": )") + c.fields + "}");
        ErrorLog log;
        // The optional lets the asset be made inside the assertion and still be used after it.
        std::optional<engine::meta::SettingsAsset> asset;
        ASSERT_NO_THROW(asset.emplace(engine::meta::LoadSettingsAsset(path)));
        // Damaged fields do not make the asset itself invalid, unlike the endless nesting tested
        // at the end.
        ASSERT_TRUE(*asset);
        const auto* s = asset->As<TestSettings>();
        ASSERT_NE(s, nullptr);
        const TestSettings fresh;
        EXPECT_EQ(s->lives, fresh.lives);
        EXPECT_EQ(s->title, fresh.title);
        EXPECT_EQ(s->tuning.speed, fresh.tuning.speed);
        bool found = false;
        // The field's problem is looked for in the asset's own error list, and the file's name in
        // the log.
        for (const auto& e : asset->errors()) found = found || e.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << testing::PrintToString(asset->errors());
        EXPECT_TRUE(log.Contains("Damaged.json")) << log.All();
    }
}

// Data nested without end is refused with a short message, never read by recursion.
TEST_F(DamagedData, DeepNestingIsRefusedWithAShortMessage) {
    // Each child adds two levels to the text, its object and its children array, so 10,000 of them
    // come to about 20,000 levels.
    const std::string deepChildren = [] {
        std::string out;
        for (int i = 0; i < 10000; ++i) out += R"({"name": "N", "children": [)";
        out += R"({"name": "Leaf"})";
        for (int i = 0; i < 10000; ++i) out += "]}";
        return out;
    }();
    const std::string deepValue = R"({"count": )" + Nested("[", "]", 50000) + "}";
    // One level past the limit of 64 for a value, yet far below the 640 for the text. The file
    // therefore parses, and the field alone is reported.
    const std::string wideValue = R"({"numbers": )" + Nested("[", "]", 65) + "}";
    struct Case {
        const char* what;
        std::string objects;
        const char* problem;
    };
    const Case cases[] = {
        {"10,000 nested children", deepChildren, "nests deeper than 640 levels"},
        {"a field 50,000 deep",
         R"({"name": "Root", "components": [{"type": "Everything", "fields": )" + deepValue + "}]}",
         "nests deeper than 640 levels"},
        {"a field 65 deep",
         R"({"name": "Root", "components": [{"type": "Everything", "fields": )" + wideValue + "}]}",
         "Everything.numbers: the value nests deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("scenes/build.json", R"({"scenes": ["Deep"]})");
        folder.Write("scenes/Deep.json", R"({"name": "Deep", "objects": [)" + c.objects + "]}");
        ErrorLog log;
        const std::vector<std::string> problems = engine::scene::Lint(folder.path());
        bool found = false;
        for (const auto& p : problems) {
            found = found || p.find(c.problem) != std::string::npos;
            // Keeps a message from quoting the nested text it complains about. The cut to 300
            // characters does the same for this test's own output.
            EXPECT_LT(p.size(), 300u) << p.substr(0, 300);
        }
        EXPECT_TRUE(found) << testing::PrintToString(problems);
        for (const auto& l : log.lines) EXPECT_LT(l.size(), 300u) << l.substr(0, 300);
    }
}

// The object tree is bounded by its own limit, below what the text allows.
TEST_F(DamagedData, ObjectsNestedPastTheirLimitAreCutThereAndTheRestLoads) {
    std::string objects;
    // Two levels of text for each of 300 objects, two around them and one for the leaf make 603,
    // under 640. The text is accepted, so it is the limit of 256 objects that applies.
    for (int i = 0; i < 300; ++i) objects += R"({"name": "N", "children": [)";
    objects += R"({"name": "Leaf"})";
    for (int i = 0; i < 300; ++i) objects += "]}";
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Deep"]})");
    folder.Write("scenes/Deep.json",
                 R"({"name": "Deep", "objects": [)" + objects + R"(, {"name": "Next"}]})");
    SceneLibrary library(folder.path());
    World w;
    w.SetSceneSource(&library);
    ErrorLog log;
    engine::Scene* scene = w.LoadSceneNow("Deep");
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->Find("Next"), nullptr);
    EXPECT_TRUE(log.Contains("objects nest deeper than 256 levels")) << log.All().substr(0, 2000);
    std::size_t depth = 0;
    // Walks down the first children and counts only objects that have a child themselves.
    for (const engine::GameObject* o = scene->Find("N"); o && o->childCount() > 0; o = o->GetChild(0))
        ++depth;
    // A chain cut at 256 objects has 255 with a child; the last one kept has none.
    EXPECT_EQ(depth, 255u);
}

TEST_F(DamagedData, ATemplateOfAMillionNestedArraysIsRefused) {
    TempFolder folder;
    folder.Write("templates/Deep.json", Nested("[", "]", 1000000));
    // Templates are looked up under the assets folder, so it has to point at the temporary one
    // before Instantiate.
    engine::paths::SetAssetsFolder(folder.path());
    // Without this a template named Deep kept from an earlier load could be used in place of the
    // file just written.
    engine::scene::ClearTemplateCache();
    World w;
    ErrorLog log;
    engine::GameObject* made = nullptr;
    ASSERT_NO_THROW(made = engine::scene::Instantiate(w, engine::ObjectTemplate{"Deep"}, nullptr));
    // The refusal comes back as a null object and a logged message, not as an exception.
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(log.Contains("nests deeper than 640 levels")) << log.All().substr(0, 2000);
}

TEST_F(DamagedData, ASettingsAssetNestedWithoutEndIsRefused) {
    TempFolder folder;
    const std::string path =
        folder.Write("settings/Deep.json",
                     R"({"type": "TestSettings", "fields": {"title": )" + Nested("[", "]", 100000) + "}}");
    ErrorLog log;
    const engine::meta::SettingsAsset asset = engine::meta::LoadSettingsAsset(path);
    // The nesting sits inside title, but it is the text that cannot be read, so the whole asset is
    // refused and no field falls back to its default.
    EXPECT_FALSE(asset);
    // The wording here is "nested deeper", while scenes and templates say "nests deeper", so the
    // two checks cannot share one string.
    EXPECT_TRUE(log.Contains("nested deeper than 640 levels")) << log.All().substr(0, 2000);
}

}  // namespace
}  // namespace scenetest
