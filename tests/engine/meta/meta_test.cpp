/*
 * Checks that registered component types can be reached by name: fields as JSON text, operations
 * through Invoke and SendMessage, and events whose calls are built in code or read from scene
 * data. The fixture puts a FancyPanel on the object named Menu; that class declares nothing of its
 * own, so what works on it comes from Panel's registration. For an event read from JSON, RunFixups
 * has to follow Read before errors and calls are looked at.
 */
#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/core/world.hpp"
#include "engine/meta/json_codec.hpp"

using engine::GameObject;
using engine::World;
namespace meta = engine::meta;

namespace {

class Panel : public engine::Component {
public:
    int opened = 0;
    int lastLevel = -1;
    std::string lastName;
    float speed = 1.5f;
    engine::BoundEvent onOpen;
    void Open() { ++opened; }
    void SetLevel(int level) { lastLevel = level; }
    void SetName(const std::string& n) { lastName = n; }
    // Throws on purpose, so that the event test can show what happens to the calls after it.
    void Fail() { throw std::runtime_error("broken button"); }
};
class FancyPanel : public Panel {};

void RegisterTestTypes() {
    meta::RegisterCoreTypes();
    meta::Register<Panel, engine::Component>("Panel")
        .Field("speed", &Panel::speed)
        .Field("onOpen", &Panel::onOpen)
        .Op("Open", &Panel::Open)
        .Op("SetLevel", &Panel::SetLevel)
        .Op("SetName", &Panel::SetName)
        .Op("Fail", &Panel::Fail);
    meta::Register<FancyPanel, Panel>("FancyPanel");
}

struct Meta : testing::Test {
    World world;
    GameObject* object = nullptr;
    FancyPanel* panel = nullptr;
    Meta() {
        RegisterTestTypes();
        world.CreateScene("Test");
        object = world.CreateObject("Menu");
        panel = object->AddComponent<FancyPanel>();
    }
};

TEST_F(Meta, DerivedTypesInheritFieldsAndOperations) {
    const meta::Type* t = panel->type();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "FancyPanel");
    EXPECT_TRUE(t->IsA("Panel"));
    EXPECT_NE(t->FindField("speed"), nullptr);
    EXPECT_NE(t->FindOperation("Open"), nullptr);
    // Open takes no argument, so a lookup for one argument finds nothing even though the name
    // fits.
    EXPECT_EQ(t->FindOperation("Open", 1), nullptr);
}

TEST_F(Meta, InvokeByNameWithAndWithoutArgument) {
    EXPECT_TRUE(meta::Invoke(*panel, "Open"));
    EXPECT_TRUE(meta::Invoke(*panel, "SetLevel", 3));
    EXPECT_TRUE(meta::Invoke(*panel, "SetLevel", 4.0f)) << "a float constant converts to an int argument";
    EXPECT_TRUE(meta::Invoke(*panel, "SetName", std::string("Fácil")));
    EXPECT_FALSE(meta::Invoke(*panel, "Close"));
    EXPECT_EQ(panel->opened, 1);
    EXPECT_EQ(panel->lastLevel, 4);
    EXPECT_EQ(panel->lastName, "Fácil");
    // Placed after the check of opened, because it runs Open a second time.
    EXPECT_EQ(meta::SendMessage(*object, "Open"), 1);
}

TEST_F(Meta, BoundEventRunsCallsInOrderSkipsMissingTargetsAndSurvivesAFailingCall) {
    GameObject* other = world.CreateObject("Other");
    GameObject* gone = world.CreateObject("Gone");
    auto* otherPanel = other->AddComponent<Panel>();
    engine::BoundEvent e;
    // gone is destroyed before Invoke and its call is skipped, Fail throws, SetActive addresses
    // the object itself and not a component, and the last Open shows that calls after the throw
    // still run.
    e.calls.push_back({other, "Panel", "SetLevel", 2});
    e.calls.push_back({gone, "Panel", "Open", {}});
    e.calls.push_back({other, "Panel", "Fail", {}});
    e.calls.push_back({object, "GameObject", "SetActive", false});
    e.calls.push_back({other, "Panel", "Open", {}});
    world.Destroy(gone);
    world.Tick(0.02);
    int reports = 0;
    engine::SetUnhandledErrorSink([&](std::string_view, std::string_view) { ++reports; });
    e.Invoke();
    // The sink holds a reference to the local reports, so it must be removed before the test
    // returns; a later error would otherwise write to a dead variable.
    engine::SetUnhandledErrorSink(nullptr);
    EXPECT_EQ(otherPanel->lastLevel, 2);
    EXPECT_EQ(otherPanel->opened, 1);
    // From Fail; the missing target is not reported.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(Meta, FieldsReadAndWriteAsJsonText) {
    EXPECT_EQ(meta::GetFieldJson(*panel, "speed"), "1.5");
    EXPECT_TRUE(meta::SetFieldJson(*panel, "speed", "2.25"));
    EXPECT_FLOAT_EQ(panel->speed, 2.25f);
    EXPECT_FALSE(meta::SetFieldJson(*panel, "speed", "\"fast\"")) << "a wrong kind is refused";
    EXPECT_FLOAT_EQ(panel->speed, 2.25f);
    EXPECT_FALSE(meta::GetFieldJson(*panel, "nope"));
}

TEST_F(Meta, BoundEventFromSceneDataResolvesTargetsAndChecksOperations) {
    meta::LoadContext ctx;
    ctx.source = "test";
    // Target paths start at these roots: Menu is found, while Menu/Nowhere names a child that does
    // not exist.
    ctx.roots.push_back(object);
    engine::BoundEvent e;
    meta::Codec<engine::BoundEvent>::Read(e,
                                          meta::json::parse(R"([
        {"target": "Menu", "type": "Panel", "op": "SetLevel", "arg": 5},
        {"target": "Menu", "type": "Panel", "op": "Missing"},
        {"target": "Menu/Nowhere", "type": "Panel", "op": "Open"}
    ])"),
                                          ctx);
    ctx.RunFixups();
    // The bad entries are reported in their order, and the good one can still be called.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("Missing"), std::string::npos);
    EXPECT_NE(ctx.errors[1].find("Menu/Nowhere"), std::string::npos);
    e.Invoke();
    EXPECT_EQ(panel->lastLevel, 5);
}

}  // namespace
