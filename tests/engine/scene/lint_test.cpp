/*
 * Runs Lint over folders of scene, template and settings JSON and checks the list of problem
 * strings it returns. The shared test assets must give an empty list, while the other tests write
 * small broken folders into a TempFolder and look for the messages each fault should give. A
 * message starts with the file's path inside the linted folder, followed by the object's path when
 * the fault sits on an object. Most checks compare only the start of a message, so the text after
 * it may change freely.
 */
#include <gtest/gtest.h>

#include "engine/scene/lint.hpp"
#include "tests/engine/scene/scene_fixture.hpp"

namespace scenetest {
namespace {

using engine::scene::Lint;

class Linter : public SceneTest {};

// Used only for failure output, so that a failing check shows the whole problem list, one entry to
// a line.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST_F(Linter, GoodDataHasNoProblems) {
    // Every kind of field, reference, bound event, template and settings asset, all well formed.
    const auto problems = Lint(kTestAssets);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Each object or file below carries a single fault, so one fault maps to one expected line. The
// two loops at the end check both directions, and neither depends on the order in which problems
// are reported.
TEST_F(Linter, ReportsEveryKindOfProblemWithItsFileAndPath) {
    TempFolder folder;
    folder.Write("scenes/build.json", R"({"scenes": ["Broken", "Ghost"]})");
    folder.Write("scenes/Broken.json", R"({"name": "Broken", "objects": [{"name": "Root", "children": [
        {"name": "A", "components": [{"type": "Nope"}]},
        {"name": "B", "components": [{"type": "Target", "fields": {"wrod": "x"}}]},
        {"name": "C", "components": [{"type": "Everything", "fields": {"other": "Root/Missing"}}]},
        {"name": "D", "components": [{"type": "Everything", "fields": {
            "onTap": [{"target": "Root/B", "type": "Target", "op": "Pong"}]}}]},
        {"name": "E", "components": [{"type": "Everything", "fields": {"spawn": "NoSuchTemplate"}}]},
        {"name": "F", "colour": "red"},
        {"name": "G", "components": [{"type": "Everything", "fields": {"tuning": {"levle": 2}}}]}]}]})");
    // Torn is not in build.json, yet a problem is expected for it, so Lint has to go through the
    // files in the scenes folder and not just the listed names.
    folder.Write("scenes/Torn.json", R"({"name": "Torn", )");
    folder.Write("templates/BadItem.json", R"({"name": "BadItem", "children": [
        {"name": "Icon", "components": [{"type": "Everything", "fields": {"other": "BadItem/Nope"}}]}]})");
    folder.Write("settings/BadSettings.json", R"({"type": "TestSettings", "fields": {"lifes": 3}})");
    folder.Write("settings/Unknown.json", R"({"type": "Nope", "fields": {}})");
    // Target is a known type, used as a component above, so it must get a different message from
    // Nope, which is not known at all.
    folder.Write("settings/NotARecord.json", R"({"type": "Target"})");

    // The Torn entry ends after the file name, which leaves the wording of the syntax error open.
    const std::vector<std::string> expected = {
        "scenes/build.json: scene Ghost has no file scenes/Ghost.json",
        "scenes/Broken.json: Root/A: unknown component type Nope",
        "scenes/Broken.json: Root/B: Target has no field wrod",
        "scenes/Broken.json: Root/C: Everything.other: reference Root/Missing does not name an object",
        "scenes/Broken.json: Root/D: Everything.onTap: Target has no operation Pong",
        "scenes/Broken.json: Root/E: Everything.spawn: template NoSuchTemplate does not exist",
        "scenes/Broken.json: Root/F: unknown key colour",
        "scenes/Broken.json: Root/G: Everything.tuning: Tuning has no field levle",
        "scenes/Torn.json: ",
        "templates/BadItem.json: BadItem/Icon: Everything.other: reference BadItem/Nope does not name an "
        "object",
        "settings/BadSettings.json: TestSettings has no field lifes",
        "settings/Unknown.json: unknown settings type Nope",
        "settings/NotARecord.json: Target is not a record type",
    };
    const std::vector<std::string> problems = Lint(folder.path());
    for (const auto& e : expected) {
        std::size_t found = 0;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // starts-with test. Each match adds 1, so a missing problem gives 0 and a doubled one
        // gives 2.
        for (const auto& p : problems) found += p.rfind(e, 0) == 0;
        EXPECT_EQ(found, 1u) << "expected once: " << e << "\ngot:\n" << Join(problems);
    }
    // Nothing else is reported: every problem is one of those above.
    for (const auto& p : problems) {
        bool known = false;
        for (const auto& e : expected) known = known || p.rfind(e, 0) == 0;
        EXPECT_TRUE(known) << "unexpected: " << p;
    }
}

TEST_F(Linter, MalformedValuesAreProblemsAndTheRestIsStillRead) {
    // Hand-edited values that look nearly right must be reported, never thrown out of the reader.
    struct Case {
        const char* fields;
        const char* problem;
    };
    // The second tint begins with the valid digits 12, so a reader that accepted a number as soon
    // as some digits parsed would miss it.
    const Case cases[] = {
        {R"({"tint": "#zzzzzz"})", R"(Everything.tint: expected [r, g, b, a] or "#rrggbb", found "#zzzzzz")"},
        {R"({"tint": "#12zzzz"})", R"(Everything.tint: expected [r, g, b, a] or "#rrggbb", found "#12zzzz")"},
        {R"({"onTap": [{"target": "Root", "op": 5}]})", "Everything.onTap: a bound call's type and op must be strings"},
        {R"({"onTap": [{"target": "Root", "type": ["Target"], "op": "Ping"}]})",
         "Everything.onTap: a bound call's type and op must be strings"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.Write("scenes/build.json", R"({"scenes": ["Odd"]})");
        folder.Write("scenes/Odd.json", std::string(R"({"name": "Odd", "objects": [{"name": "Root", "components": [
            {"type": "Everything", "fields": )") + c.fields + R"(},
            {"type": "Target", "fields": {"wrod": "still read"}}]}]})");
        std::vector<std::string> problems;
        // The vector is declared outside the macro because the macro wraps its statement in a
        // block of its own.
        ASSERT_NO_THROW(problems = Lint(folder.path())) << c.fields;
        ASSERT_EQ(problems.size(), 2u) << c.fields << "\n" << Join(problems);
        EXPECT_EQ(problems[0].rfind(std::string("scenes/Odd.json: Root: ") + c.problem, 0), 0u) << problems[0];
        // This fault is in the second component, so finding it shows that reading went on after
        // the bad value in the first.
        EXPECT_EQ(problems[1], "scenes/Odd.json: Root: Target has no field wrod");
    }
}

TEST_F(Linter, AFolderWithoutABuildListSaysSo) {
    TempFolder folder;
    const auto problems = Lint(folder.path());
    ASSERT_EQ(problems.size(), 1u) << Join(problems);
    EXPECT_EQ(problems[0].rfind("scenes/build.json: ", 0), 0u);
}

}  // namespace
}  // namespace scenetest
