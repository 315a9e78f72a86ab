#pragma once
// The pieces that scroll down past the bird: apples to take, clouds and spikes that end the play.
// Spikes recycle themselves from a reset point below the field to a height above it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine::ui {
class Image;
}
namespace engine::fx {
class ParticleSystem;
}
namespace engine::audio {
class AudioSource;
}

namespace Zumbalo::Nubo {

class LevelUp;
class Sounds;
class Score;
class CountApple;
class ManagerGame;

// A piece scrolls down at the level's speed while its image is shown; a hidden piece stands still.
class MoveObjects : public engine::Component {
public:
    engine::Handle<engine::ui::Image> objectImage;
    engine::Handle<LevelUp> levelUp;
    engine::Handle<engine::GameObject> bird;
    engine::Handle<Sounds> sounds;
    engine::Handle<engine::audio::AudioSource> mySound;

    // Kinds take their own sound here after running this.
    void Awake() override;
    void Update() override;

protected:
    bool IsBird(const engine::Collision2D& collision) const;
    void PlayMySound();
    // Starts the game-over routine on the manager's own object, so it outlives this piece.
    static void StartGameOver(const engine::Handle<ManagerGame>& manager);
};

class CoinApple : public MoveObjects {
public:
    engine::Handle<Score> score;
    engine::Handle<CountApple> countApple;
    engine::Handle<engine::fx::ParticleSystem> particle;
    float delayTime = 0.6f;
    engine::WaitSeconds delay{};
    engine::Vec3 vectorInitial{0, 2450, 0};

    static constexpr int kPoints = 10;
    static constexpr float kFadeSeconds = 0.01f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { taking_ = false; }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    engine::Routine Apple();

private:
    // The bird can leave an apple and touch it again while it is being taken: one apple counts
    // once. A take cut short by hiding the play field leaves the apple to be taken again.
    bool taking_ = false;
};

class ObstacleCloud : public MoveObjects {
public:
    engine::Handle<ManagerGame> manager;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

class ObstacleSpike : public MoveObjects {
public:
    engine::Handle<ManagerGame> manager;
    engine::Vec3 resetPosition{};
    engine::Vec3 myPosition{};
    engine::Handle<engine::GameObject> pointResetPosition;

    // Where a spike jumps back to, above the visible field.
    static constexpr float kResetHeight = 4140;

    void Awake() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace Zumbalo::Nubo
