// Types whose registered base is not their first base: the base part sits at an offset inside the
// object, so the registry must never take a component's address for the concrete type's, nor a
// record's for its base's.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/meta/json_codec.hpp"

using engine::GameObject;
using engine::World;
namespace meta = engine::meta;

namespace {

// A contract first, with enough state that a wrong cast lands well away from the fields.
class ITally {
  public:
    virtual ~ITally() = default;
    virtual int Count() const = 0;
    long history[6] = {};
};

class Gauge : public ITally, public engine::Component {
  public:
    float level = 0.5f;
    std::string label = "start";
    int taps = 0;
    int lastStep = 0;
    void Tap() { ++taps; }
    void Step(int by) { lastStep = by; }
    int Count() const override { return taps; }
};

// A base that registers fields of its own, then a derived type with a contract in front of it.
class Dial : public engine::Component {
  public:
    int notch = 1;
    void Turn() { ++notch; }
};
class TallyDial : public ITally, public Dial {
  public:
    std::string caption = "dial";
    int Count() const override { return notch; }
};

// Records: a registered base behind another base.
struct Limits {
    int most = 3;
};
struct Notes {
    virtual ~Notes() = default;
    std::string lines[3];
};
struct TunedLimits : Notes, Limits {
    float speed = 1;
};

void RegisterTypes() {
    meta::RegisterCoreTypes();
    meta::Register<Gauge, engine::Component>("Gauge")
        .Field("level", &Gauge::level)
        .Field("label", &Gauge::label)
        .Op("Tap", &Gauge::Tap)
        .Op("Step", &Gauge::Step);
    meta::Register<Dial, engine::Component>("Dial").Field("notch", &Dial::notch).Op("Turn", &Dial::Turn);
    meta::Register<TallyDial, Dial>("TallyDial").Field("caption", &TallyDial::caption);
    meta::Register<Limits>("Limits").Field("most", &Limits::most);
    meta::Register<TunedLimits, Limits>("TunedLimits").Field("speed", &TunedLimits::speed);
}

struct BaseOffset : testing::Test {
    World world;
    GameObject* object = nullptr;
    BaseOffset() {
        RegisterTypes();
        world.CreateScene("Test");
        object = world.CreateObject("Meter");
    }
};

TEST_F(BaseOffset, FieldsOfAComponentBehindAContractReadAndWrite) {
    auto* gauge = object->AddComponent<Gauge>();
    EXPECT_EQ(meta::GetFieldJson(*gauge, "level"), "0.5");
    EXPECT_EQ(meta::GetFieldJson(*gauge, "label"), "\"start\"");

    EXPECT_TRUE(meta::SetFieldJson(*gauge, "level", "0.75"));
    EXPECT_TRUE(meta::SetFieldJson(*gauge, "label", "\"full\""));
    EXPECT_FLOAT_EQ(gauge->level, 0.75f);
    EXPECT_EQ(gauge->label, "full");
    for (long h : gauge->history) EXPECT_EQ(h, 0) << "the contract's state is untouched";
}

TEST_F(BaseOffset, OperationsOfAComponentBehindAContractRunOnIt) {
    auto* gauge = object->AddComponent<Gauge>();
    EXPECT_TRUE(meta::Invoke(*gauge, "Tap"));
    EXPECT_TRUE(meta::Invoke(*gauge, "Step", 3));
    EXPECT_EQ(meta::SendMessage(*object, "Tap"), 1);
    EXPECT_EQ(gauge->taps, 2);
    EXPECT_EQ(gauge->lastStep, 3);
    EXPECT_EQ(gauge->Count(), 2);
}

TEST_F(BaseOffset, InheritedFieldsAndOperationsReachTheBaseBehindAContract) {
    auto* dial = object->AddComponent<TallyDial>();
    EXPECT_EQ(meta::GetFieldJson(*dial, "notch"), "1");
    EXPECT_TRUE(meta::SetFieldJson(*dial, "notch", "4"));
    EXPECT_TRUE(meta::SetFieldJson(*dial, "caption", "\"big\""));
    EXPECT_TRUE(meta::Invoke(*dial, "Turn"));
    EXPECT_EQ(dial->notch, 5);
    EXPECT_EQ(dial->caption, "big");
}

TEST_F(BaseOffset, ARecordReadsAndWritesTheFieldsOfABaseBehindAnother) {
    TunedLimits record;
    meta::LoadContext ctx;
    meta::Codec<TunedLimits>::Read(record, meta::json::parse(R"({"most": 7, "speed": 2.5})"), ctx);
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(record.most, 7);
    EXPECT_FLOAT_EQ(record.speed, 2.5f);
    for (const auto& line : record.lines) EXPECT_TRUE(line.empty()) << "the other base is untouched";
    EXPECT_EQ(meta::Codec<TunedLimits>::Write(record, meta::SaveContext()),
              meta::json::parse(R"({"most": 7, "speed": 2.5})"));
}

}  // namespace
