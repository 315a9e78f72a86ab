#pragma once
// The pieces that scroll past the character: pickups for the counter, obstacles that end the
// play, and limit pieces that recycle themselves from a reset point back to the far side of the
// field. Each game derives its own piece base from Piece; the kinds are made over that base, so
// every kind is also a piece of its game.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/routine/routine.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/ui/widgets.hpp"
#include "games/shared/character.hpp"
#include "games/shared/game_flow.hpp"

namespace Zumbalo::SideScroll {

// A piece scrolls at the level's speed while its image is shown; a hidden piece stands still.
class Piece : public engine::Component, public Tuned {
  public:
    using Tuned::Tuned;

    engine::Handle<engine::ui::Image> objectImage;
    engine::Handle<LevelUp> levelUp;
    // The character's object, to tell its contacts from the others.
    engine::Handle<engine::GameObject> player;
    engine::Handle<Sounds> sounds;
    engine::Handle<engine::audio::AudioSource> mySound;
    float velocity = 0;

    // The obstacles' sound is the default; kinds take their own after running this.
    void Awake() override;
    void Update() override;

  protected:
    // Back at the place the scene gave the piece, in a game whose track starts afresh each play.
    void Rewind();
    bool IsPlayer(const engine::Collision2D& collision) const;
    void PlayMySound();
    // Starts the game-over routine on the manager's own object, so it outlives this piece.
    static void StartGameOver(const engine::Handle<ManagerGame>& manager);

  private:
    engine::Vec3 scenePosition_{};
};

template <typename Base>
class Pickup : public Base {
  public:
    engine::Handle<Counter> counter;
    // Where the pickup's points go, in a game that gives points for it.
    engine::Handle<Score> score;
    // The part of the character that takes pickups, in a game that has one.
    engine::Handle<engine::GameObject> collector;
    engine::Handle<engine::fx::ParticleSystem> particle;
    float delayTime = 0.6f;
    engine::WaitSeconds delay{};
    engine::Vec3 vectorInitial{0, 2450, 0};

    static constexpr float kFadeSeconds = 0.01f;

    void Awake() override {
        Base::Awake();
        if (this->sounds) this->mySound = this->sounds->pickupAudio;
        delay = engine::WaitSeconds{delayTime};
    }

    void OnEnable() override {
        engine::ui::Image* image = this->objectImage.Get();
        if (!image) return;
        engine::tween::DoFade([image] { return image->color; },
                              [image](engine::Color c) { image->SetColor(c); }, 1, kFadeSeconds, image);
    }

    void OnDisable() override {
        taking_ = false;
        if (!this->tuning().rewindsTrack) return;
        this->Rewind();
        if (this->objectImage) this->objectImage->SetEnabled(true);
    }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        if (!TakenBy(collision) || taking_) return;
        taking_ = true;
        this->StartRoutine(Take(), "Take");
    }

    engine::Routine Take() {
        this->PlayMySound();
        if (particle) particle->Play();
        if (counter) counter->count += 1;
        const Tuning& t = this->tuning();
        if (t.pickupPoints != 0 && score) score->scoreCount += static_cast<float>(t.pickupPoints);
        co_await delay;
        // Parked even when a spawner placed it again meanwhile: its next turn brings it back.
        if (this->objectImage) this->objectImage->SetEnabled(false);
        this->transform().SetLocalPosition(vectorInitial);
        if (!t.levelStepOnTap && this->levelUp) this->levelUp->AdjustLevel();
        taking_ = false;
    }

  private:
    bool TakenBy(const engine::Collision2D& collision) const {
        if (!this->tuning().pickupsByCollector) return this->IsPlayer(collision);
        return collector && collision.gameObject == collector.Get();
    }

    // The character can leave a pickup and touch it again while it is being taken: one pickup
    // counts once. A take cut short by hiding the play field leaves it to be taken again.
    bool taking_ = false;
};

template <typename Base>
class Obstacle : public Base {
  public:
    engine::Handle<ManagerGame> manager;

    void OnDisable() override {
        if (this->tuning().rewindsTrack) this->Rewind();
    }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        if (!this->IsPlayer(collision)) return;
        this->PlayMySound();
        Base::StartGameOver(manager);
    }
};

// How far the piece's leading edge has gone into the reset point, along the scroll and in the
// piece's parent's units: 0 when they only touch.
float Overlap(const Piece& piece, const engine::GameObject& resetPoint);

template <typename Base>
class Limit : public Base {
  public:
    engine::Handle<ManagerGame> manager;
    engine::Vec3 resetPosition{};
    engine::Vec3 myPosition{};
    engine::Handle<engine::GameObject> pointResetPosition;

    void Awake() override {
        Base::Awake();
        const engine::Vec3 p = this->transform().localPosition();
        resetPosition = {p.x, this->tuning().resetHeight, 0};
        myPosition = {p.x, p.y, 0};
    }

    void OnDisable() override { this->transform().SetLocalPosition(myPosition); }

    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        // The reset point first: a piece that meets it and the character at once still ends
        // the play.
        if (pointResetPosition && collision.gameObject == pointResetPosition.Get()) JumpBack();
        if (this->IsPlayer(collision)) {
            this->PlayMySound();
            Base::StartGameOver(manager);
        }
    }

  private:
    // The contact comes in the first physics step after the piece reached the reset point, by
    // then some way into it; the jump keeps that way, or each recycle would leave the pieces of
    // a chain a little further apart and, at a high speed, open holes between them.
    void JumpBack() {
        const float into = Overlap(*this, *pointResetPosition) * this->tuning().scrollDirection;
        this->transform().SetLocalPosition({resetPosition.x, resetPosition.y + into, resetPosition.z});
    }
};

}  // namespace Zumbalo::SideScroll
