/*
 * Gives the scene tests their hook journal and registers the types that scene data refers to by
 * name. Target's hooks append to one list that lives as long as the process, so entries pile up
 * across objects and worlds until someone clears it. Registration ties text names to members and
 * operations, and has to run before data using those names is read.
 */
#include "tests/engine/scene/test_types.hpp"

#include "engine/meta/codec.hpp"

ZB_ENUM_MEMBERS(scenetest::Mood, scenetest::Mood::Calm, scenetest::Mood::Happy, scenetest::Mood::Angry)

namespace scenetest {

std::vector<std::string>& Journal() {
    // Built on the first call and returned by reference, so callers can clear it in place.
    static std::vector<std::string> journal;
    return journal;
}

// The name is read when the hook runs, so a later rename does not alter lines already written.
// Fancy inherits these hooks and writes the same form.
void Target::Awake() {
    Journal().push_back(gameObject().name + ".Awake");
}
void Target::OnEnable() {
    Journal().push_back(gameObject().name + ".OnEnable");
}
void Target::OnDisable() {
    Journal().push_back(gameObject().name + ".OnDisable");
}
void Target::OnDestroy() {
    Journal().push_back(gameObject().name + ".OnDestroy");
}

void RegisterTestTypes() {
    using engine::meta::Register;
    engine::meta::RegisterCoreTypes();
    // Records first: the fields that hold them take their names at registration.
    Register<Tuning>("Tuning")
        .Field("level", &Tuning::level)
        .Field("speed", &Tuning::speed)
        .Field("tags", &Tuning::tags);
    Register<TestSettings>("TestSettings")
        .Field("title", &TestSettings::title)
        .Field("lives", &TestSettings::lives)
        .Field("tuning", &TestSettings::tuning);
    // pings, lastCount, lastWord and followed are left out: they record what the operations did
    // and are not part of the registered data.
    Register<Target, engine::Component>("Target")
        .Field("word", &Target::word)
        .Op("Ping", &Target::Ping)
        .Op("SetCount", &Target::SetCount)
        .Op("SetWord", &Target::SetWord)
        .Op("Follow", &Target::Follow);
    // Comes after Target, which it names as its base.
    Register<Fancy, Target>("Fancy").Field("extra", &Fancy::extra);
    Register<Everything, engine::Component>("Everything")
        .Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("ratio", &Everything::ratio)
        .Field("label", &Everything::label)
        .Field("offset", &Everything::offset)
        .Field("spin", &Everything::spin)
        .Field("tint", &Everything::tint)
        .Field("icon", &Everything::icon)
        .Field("mood", &Everything::mood)
        .Field("numbers", &Everything::numbers)
        .Field("objects", &Everything::objects)
        .Field("other", &Everything::other)
        .Field("target", &Everything::target)
        .Field("onTap", &Everything::onTap)
        .Field("onScore", &Everything::onScore)
        .Field("tuning", &Everything::tuning)
        .Field("spawn", &Everything::spawn);
}

}  // namespace scenetest
