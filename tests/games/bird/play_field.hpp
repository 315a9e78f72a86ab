/*
 * Builds a fresh world for each test and offers helpers to add pieces, start a play and step the
 * clock. SetUp makes the objects and wires their pointers by hand; a test then adds its pieces
 * with AddPiece, calls Play to bring up the field, and moves time on with Run. The screens carry
 * witnesses that write to one shared journal, which Play empties so that a test starts with a
 * clean record.
 */
#pragma once
// A small bird scene for the tests: the manager and its screens, the play field with the speed
// level, the bird and whatever pieces a test adds, the score and apple counters and the sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets.hpp"
#include "games/bird/flight.hpp"
#include "games/bird/game_flow.hpp"
#include "games/bird/panels.hpp"
#include "games/bird/pieces.hpp"

namespace birdtest {

using engine::GameObject;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::Text;
using namespace Zumbalo::Nubo;

// Canvas units a second for one world unit a second.
inline constexpr float kUnit = 192;
// Run moves the world in steps of this size, so 0.5 s is 25 steps and a wait can end up to a step
// late.
inline constexpr double kStep = 0.02;

// Writes every switch of the objects it sits on, so the order of a manager's steps shows.
struct Journal {
    std::vector<std::string> lines;
};
struct Witness : engine::Component {
    // The hooks use this without a null check, so it must be set before the object is first
    // switched on.
    Journal* journal = nullptr;
    void OnEnable() override { journal->lines.push_back("on " + gameObject().name); }
    void OnDisable() override { journal->lines.push_back("off " + gameObject().name); }
};

class PlayField : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets folder is a process-wide setting, so the old value is kept for TearDown to
        // put back.
        previousAssets = engine::paths::AssetsFolder();
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world.CreateScene("Bird");
        world.AddSystem<engine::tween::Tweens>(world);
        world.AddSystem<engine::physics::PhysicsSystem>(world);
        world.AddSystem<engine::audio::AudioSystem>(engine::audio::AudioOutput::Silent);

        root = world.CreateObject("Canvas");
        root->transform().SetSizeDelta({1080, 1920});
        manager = world.CreateObject("Manager", root)->AddComponent<ManagerGame>();
        // The order fixes each object's index in screens; the assignments below and the Screen
        // enum rely on it.
        for (const char* name : {"Game", "GameOver", "Ready", "Score", "CountApple", "BackGroundUI", "Start",
                                 "HighScore", "Settings", "Home"}) {
            GameObject* o = world.CreateObject(name, root);
            // Hidden before the witness is added, so no hook runs while its journal is still null.
            o->SetActive(false);
            o->AddComponent<Witness>()->journal = &journal;
            screens.push_back(o);
        }
        manager->game = screens[0];
        manager->gameOver = screens[1];
        manager->ready = screens[2];
        manager->score = screens[3];
        manager->countApple = screens[4];
        manager->backGroundUI = screens[5];
        manager->start = screens[6];
        manager->highScore = screens[7];
        manager->settings = screens[8];
        manager->home = screens[9];
        game = screens[0];
        game->transform().SetSizeDelta({1080, 1920});

        GameObject* sound = world.CreateObject("Sounds", root);
        sounds = sound->AddComponent<Sounds>();
        music = Source(sound, "Music", "sounds/bird/music.ogg");
        music->loop = true;
        click = Source(sound, "Click", "sounds/bird/click.ogg");
        hit = Source(sound, "Hit", "sounds/bird/hit.ogg");
        pickup = Source(sound, "Apple", "sounds/bird/apple.ogg");
        sounds->soundGeneral = music;
        sounds->buttonsAudios = {click};
        sounds->obstaclesAudio = hit;
        sounds->applesAudio = pickup;

        score = screens[3]->AddComponent<Score>();
        score->scoreText = world.CreateObject("Value", screens[3])->AddComponent<Text>();
        apples = screens[4]->AddComponent<CountApple>();
        apples->textApples = world.CreateObject("Value", screens[4])->AddComponent<Text>();

        levelUp = world.CreateObject("LevelUp", game)->AddComponent<LevelUp>();
        levelUp->score = score;
        GameObject* b = world.CreateObject("Bird", game);
        b->transform().SetSizeDelta({100, 100});
        b->transform().SetAnchoredPosition({0, -500});
        birdImage = b->AddComponent<Image>();
        b->AddComponent<engine::physics::BoxCollider2D>();
        bird = b->AddComponent<MoveBird>();
        bird->levelUp = levelUp;
        bird->particle = world.CreateObject("Sparkle", b)->AddComponent<engine::fx::ParticleSystem>();
        // The bird sits under the hidden Game, so this is set before Play first shows it.
        bird->particle->playOnAwake = false;
        score->moveBird = bird;

        resetPoint = world.CreateObject("ResetPoint", game);
        resetPoint->transform().SetSizeDelta({1080, 200});
        // The field is 1920 high, so its lower edge is at -960 and this point lies below it.
        resetPoint->transform().SetAnchoredPosition({0, -1200});
        resetPoint->AddComponent<engine::physics::BoxCollider2D>();
    }
    void TearDown() override { engine::paths::SetAssetsFolder(previousAssets); }

    engine::audio::AudioSource* Source(GameObject* parent, const char* name, const char* clip) {
        // The source is set not to play by itself before the clock moves, so a sound that plays
        // was asked for.
        auto* s = world.CreateObject(name, parent)->AddComponent<engine::audio::AudioSource>();
        s->playOnAwake = false;
        s->clip = engine::AudioClip{clip};
        return s;
    }

    // A piece of kind T with its image shown, laid out under the play field at (x, y).
    template <typename T>
    T* AddPiece(const std::string& name, Vec3 at, engine::Vec2 size = {100, 100}) {
        GameObject* o = world.CreateObject(name, game);
        o->transform().SetSizeDelta(size);
        o->transform().SetAnchoredPosition({at.x, at.y});
        o->AddComponent<Image>();
        o->AddComponent<engine::physics::BoxCollider2D>();
        // The piece goes on last, so its object already has the Image and the collider; its own
        // picture pointer is not filled in here.
        T* piece = o->AddComponent<T>();
        piece->levelUp = levelUp;
        piece->bird = &bird->gameObject();
        piece->sounds = sounds;
        // The branch must be decided at compile time, since the members named in one half need not
        // exist in the types that take the other.
        if constexpr (std::is_same_v<T, CoinApple>) {
            piece->score = score;
            piece->countApple = apples;
        } else {
            piece->manager = manager;
        }
        if constexpr (std::is_same_v<T, ObstacleSpike>) piece->pointResetPosition = resetPoint;
        return piece;
    }

    // The play as the countdown leaves it: field, score and counters on, the bird flying.
    void Play() {
        // The order matters: EnableReady shows the field but hides the score and the apple
        // counter, and EnableGame then shows both and hides Ready. Swapped, the play would start
        // with the counters off.
        manager->EnableReady();
        manager->EnableGame();
        bird->SetIsMove(true);
        journal.lines.clear();
    }
    void Run(double seconds) { world.Advance(seconds, kStep); }
    // The position is relative to the parent, so for a piece it is in canvas units within the play
    // field.
    Vec3 At(const engine::Component* c) const { return c->transform().localPosition(); }
    // Reads the object's own switch, whatever its parents' state.
    bool On(int screen) const { return screens[static_cast<std::size_t>(screen)]->activeSelf(); }

    std::string previousAssets;
    engine::World world;
    Journal journal;
    // The world owns the objects and components; these pointers are plain references, good for the
    // length of one test.
    GameObject* root = nullptr;
    ManagerGame* manager = nullptr;
    std::vector<GameObject*> screens;
    GameObject* game = nullptr;
    Sounds* sounds = nullptr;
    engine::audio::AudioSource* music = nullptr;
    engine::audio::AudioSource* click = nullptr;
    engine::audio::AudioSource* hit = nullptr;
    engine::audio::AudioSource* pickup = nullptr;
    Score* score = nullptr;
    CountApple* apples = nullptr;
    LevelUp* levelUp = nullptr;
    Image* birdImage = nullptr;
    MoveBird* bird = nullptr;
    GameObject* resetPoint = nullptr;
};

// Indexes of PlayField::screens.
enum Screen {
    // The values must follow the name list in SetUp: kStart is 6 because Start is the seventh name
    // there.
    kGame,
    kGameOver,
    kReady,
    kScore,
    kCountApple,
    kBackGroundUI,
    kStart,
    kHighScore,
    kSettings,
    kHome
};

}  // namespace birdtest
