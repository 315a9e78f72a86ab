#pragma once
// The raining eggs themselves: the palette, the floor, the spawn row with its release cycle,
// the fall of each egg and what a tap or a landing does.
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/di/container.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
}
namespace engine::fx {
class ParticleSystem;
}
namespace engine::physics {
class BoxCollider2D;
}
namespace engine::audio {
class AudioSource;
}

class Score;
class ManagerGame;
class LevelUp;

class IColors {
public:
    virtual ~IColors() = default;
    virtual void ValidateColors(engine::ui::Image* colorEgg, engine::ui::Image* colorFloor) = 0;
    virtual void AssignColors(engine::ui::Image* image) = 0;
    virtual void AssignColorsSystem(engine::ui::Image* image, engine::fx::ParticleSystem* particleSystem) = 0;
};

// One palette colours both the eggs and the floor, so "same colour" means the same entry.
class Colors : public engine::Component, public IColors {
public:
    std::vector<engine::Color> colorsEgg;

    // The alpha keys of a trail or burst gradient, at its start and end, kept unscaled.
    static constexpr float kParticleAlphaStart = 59;
    static constexpr float kParticleAlphaEnd = 232;

    void ValidateColors(engine::ui::Image* colorEgg, engine::ui::Image* colorFloor) override;
    void AssignColors(engine::ui::Image* image) override;
    void AssignColorsSystem(engine::ui::Image* image, engine::fx::ParticleSystem* particleSystem) override;
};

class Floor : public engine::Component, public engine::di::Injectable {
public:
    engine::Handle<IColors> colors;
    engine::Handle<engine::ui::Image> floor;
    engine::Handle<engine::GameObject> floor2;

    void Inject(const engine::di::Container& container) override;
    // Each game starts on a fresh floor colour.
    void OnEnable() override;
};

class OriginPoints : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Image>> eggs;
    std::vector<engine::Handle<engine::ui::Image>> rectOriPoints;
    int countEgg = 0;

    static constexpr int kEggsPerCycle = 4;
    static constexpr double kReleaseSeconds = 1;  // between two eggs of a cycle

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void InizializatePosition(engine::ui::Image* image);
    void EnableImage();
    engine::Routine ActiveEgg();
};

class IMoveEgg {
public:
    virtual ~IMoveEgg() = default;
    virtual void BuildAnimation() = 0;
    virtual void RandomObject() = 0;
    virtual void CleanAnimation() = 0;
};

class MoveEgg : public engine::Component, public IMoveEgg {
public:
    engine::Handle<engine::ui::Image> egg;
    engine::Handle<engine::ui::Image> floor;
    float x = 0;
    float y = 0;
    engine::Vec3 vector{};

    // The fall duration of every egg, steered by the level-up rule.
    static float moveEgg;
    static constexpr float kStartMoveEgg = 20;
    // Below this the eggs would fall in no time at all; the level-up rule stops here.
    static constexpr float kMinimumMoveEgg = 1;
    // The target lies this far under the floor, so a falling egg always meets the floor.
    static constexpr float kBelowFloor = 1000;
    // The target's x lies within the floor's width divided by this, either side of its centre.
    static constexpr float kTargetSpread = 2.5f;

    // One frame of the fall: the egg covers the out-quart share of one frame of a move to
    // `vector` lasting moveEgg seconds. Restarted every frame from where the egg stands, this is
    // the motion of a fresh out-quart tween per frame: fast at first, slowing near the target.
    void BuildAnimation() override;
    void RandomObject() override;
    // Clears every tween of the app, as a tap or landing resets all motion at once.
    void CleanAnimation() override;

    static float FallDuration();
};

class Egg : public engine::Component {
public:
    engine::Handle<engine::fx::ParticleSystem> particleSmoke;
    engine::Handle<engine::fx::ParticleSystem> particleExplosion;
    engine::Handle<Floor> floor;
    engine::Handle<OriginPoints> originPoints;
    engine::Handle<engine::ui::Image> egg;
    engine::Handle<Score> score;
    engine::Handle<ManagerGame> manager;
    engine::Handle<engine::audio::AudioSource> audioColFloor;
    engine::Handle<engine::audio::AudioSource> audioClick;
    engine::Handle<LevelUp> levelUp;

    // How long a burst egg stays out of play before it waits at a new spawn point.
    static constexpr double kBurstSeconds = 1;

    engine::Handle<engine::physics::BoxCollider2D> eggCollider2D;
    engine::WaitSeconds timeDelay{kBurstSeconds};
    engine::Handle<IMoveEgg> moveEgg;
    engine::Handle<Colors> colors;

    engine::audio::AudioSource* AudioColFloor() const;
    void SetAudioColFloor(engine::audio::AudioSource* source);
    engine::audio::AudioSource* AudioClick() const;
    void SetAudioClick(engine::audio::AudioSource* source);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    void OnClick();
    void EventsGame();
    engine::Routine OrderClick();
    engine::Routine OrderCollision();

private:
    // Hide, burst, clear every tween and take the egg out of the contacts.
    void Burst();
    bool SameColourAsFloor() const;
    void SetCollider(bool on);
    void ShowSmoke(bool on);
    void StartGameOver();

    bool smokeStreaming_ = false;
};

// Shows the symbol that goes with a widget's colour, so a child who cannot tell two colours
// apart can still match an egg to the floor by its pattern. colors[i] pairs with symbols[i].
class PaletteSymbol : public engine::Component {
public:
    engine::Handle<engine::ui::Image> source;
    std::vector<engine::Color> colors;
    std::vector<engine::Sprite> symbols;

    void LateUpdate() override;
};

// Drops its images one after another at random points along its own width.
class GeneratorObjects : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Image>> objects;
    float delayTime = 1;
    float timeInitial = 0;

    engine::Handle<engine::ui::Image> generatorObjects;
    float pointLeft = 0;
    float pointRight = 0;
    engine::Vec3 vectorInitial{0, 2450, 0};
    bool live = true;
    engine::WaitSeconds delay{};
    int countObstacle = 0;

    void Awake() override;
    void OnEnable() override;
    void ResetPosition();
    engine::Routine RandomInstanceObstacle();
};
