/*
 * Puts a small playable scene into an engine::World and gives tests the handles to drive it by
 * hand. SetUp builds the object tree, wires components to each other through their public fields
 * and switches Sounds on last, once its sources are in place. A test then adds pieces or a
 * spawner, calls Play to open the field, advances time with Run and delivers contacts with Touch.
 * The world owns the objects, so the raw pointers kept in the fixture are borrowed. The assets
 * folder, data folder and SaveLoadManager::data are shared by the whole process, which is why
 * SetUp replaces them and TearDown puts them back.
 */
#pragma once
// A small runner scene for the tests: the manager and its screens, the play field with the speed
// level, Tobal with its coin collector, the spawner and whatever pieces a test adds, the score
// and purse displays, the panels and the sounds. The data folder is a fresh one per test.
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
#include "games/runner/game_flow.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/panels.hpp"
#include "games/runner/pieces.hpp"
#include "games/runner/saved_data.hpp"
#include "games/runner/spawner.hpp"
#include "tests/support/temp_folder.hpp"

namespace runnertest {

using engine::GameObject;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::Text;
using namespace Zumbalo::Tobal;

// Canvas units a second for one world unit a second.
inline constexpr float kUnit = 192;
// Step length in seconds handed to the world, so Run(1) covers its second in 50 steps. A piece
// scrolling 3 world units a second moves 3 * 192 * 0.02 = 11.52 canvas units in one step.
inline constexpr double kStep = 0.02;

// A fixture derived from this one must run RunnerField::SetUp before its own wiring, because the
// pointers below are null until then.
class RunnerField : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both folders are read before either is changed, since TearDown needs the old values for
        // tests that run later in the same process.
        previousAssets = engine::paths::AssetsFolder();
        previousData = engine::paths::DataFolder();
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        engine::paths::SetDataFolder(folder.path());
        // The record is static, so coins, skins or switches left by an earlier test would
        // otherwise carry over into this one.
        SaveLoadManager::data = PlayerData{};
        world.CreateScene("Runner");
        world.AddSystem<engine::tween::Tweens>(world);
        world.AddSystem<engine::physics::PhysicsSystem>(world);
        world.AddSystem<engine::audio::AudioSystem>(engine::audio::AudioOutput::Silent);

        root = world.CreateObject("Canvas");
        root->transform().SetSizeDelta({1080, 1920});
        manager = world.CreateObject("Manager", root)->AddComponent<ManagerGame>();
        // The names stand in the order of ScreenIndex, because screens is indexed with those
        // enumerators: "Store" is pushed eleventh and is read back as screens[10], kStore. A
        // screen added here needs its enumerator at the same place.
        for (const char* name : {"Game", "GameOver", "Ready", "Score", "CountCoins", "BackGroundUI", "Start",
                                 "HighScore", "Settings", "Tutorial", "Store"}) {
            GameObject* o = world.CreateObject(name, root);
            // Screens start switched off, so the components added to them below get their fields
            // before the manager shows them.
            o->SetActive(false);
            screens.push_back(o);
        }
        manager->game = screens[kGame];
        manager->gameOver = screens[kGameOver];
        manager->ready = screens[kReady];
        manager->score = screens[kScore];
        manager->countCoins = screens[kCountCoins];
        manager->backGroundUI = screens[kBackGroundUI];
        manager->start = screens[kStart];
        manager->highScore = screens[kHighScore];
        manager->settings = screens[kSettings];
        manager->tutorial = screens[kTutorial];
        manager->store = screens[kStore];
        game = screens[kGame];
        game->transform().SetSizeDelta({1080, 1920});

        GameObject* sound = world.CreateObject("Sounds", root);
        // Off while its sources are built and assigned; the last line of SetUp switches it on.
        sound->SetActive(false);
        sounds = sound->AddComponent<Sounds>();
        music = Source(sound, "Music", "sounds/runner/music.ogg");
        music->loop = true;
        click = Source(sound, "Click", "sounds/runner/click.ogg");
        hit = Source(sound, "Hit", "sounds/runner/hit.ogg");
        pickup = Source(sound, "Coin", "sounds/runner/coin.ogg");
        sounds->soundGeneral = music;
        sounds->buttonsAudios = {click};
        sounds->obstaclesAudio = hit;
        sounds->coinAudio = pickup;

        score = screens[kScore]->AddComponent<Score>();
        score->scoreText = world.CreateObject("Value", screens[kScore])->AddComponent<Text>();
        purse = screens[kCountCoins]->AddComponent<CountCoins>();
        purse->textCoins = world.CreateObject("Value", screens[kCountCoins])->AddComponent<Text>();

        levelUp = world.CreateObject("LevelUp", game)->AddComponent<LevelUp>();
        levelUp->score = score;
        GameObject* t = world.CreateObject("Tobal", game);
        t->transform().SetSizeDelta({100, 100});
        // Tobal starts at height 500 and the reset point lies above him at 1300, the side towards
        // which the runner's pieces rise.
        t->transform().SetAnchoredPosition({0, 500});
        tobalImage = t->AddComponent<Image>();
        t->AddComponent<engine::physics::BoxCollider2D>();
        tobal = t->AddComponent<Tobal>();
        tobal->levelUp = levelUp;
        // As scene data gives it, so the store can dress Tobal before his field was ever shown.
        tobal->tobal = tobalImage;
        tobal->particle = world.CreateObject("Dust", t)->AddComponent<engine::fx::ParticleSystem>();
        tobal->particle->playOnAwake = false;
        // A child of Tobal, so it moves with him, but with a smaller box of its own: 60 by 60
        // inside his 100 by 100. AddPiece hands this object to coins.
        collector = world.CreateObject("Collector", t);
        collector->transform().SetSizeDelta({60, 60});
        collector->AddComponent<engine::physics::BoxCollider2D>();
        score->tobal = tobal;

        resetPoint = world.CreateObject("ResetPoint", game);
        resetPoint->transform().SetSizeDelta({1080, 200});
        resetPoint->transform().SetAnchoredPosition({0, 1300});
        resetPoint->AddComponent<engine::physics::BoxCollider2D>();

        // The panels, each on its own screen object.
        gameOver = screens[kGameOver]->AddComponent<PanelGameOver>();
        screens[kGameOver]->AddComponent<Image>();
        gameOver->newScore = world.CreateObject("NewScore", screens[kGameOver])->AddComponent<Text>();
        gameOver->maxScore = world.CreateObject("MaxScore", screens[kGameOver])->AddComponent<Text>();
        gameOver->score = score;
        highScore = screens[kHighScore]->AddComponent<PanelHighScore>();
        highScore->textHighScore = world.CreateObject("Best", screens[kHighScore])->AddComponent<Text>();
        highScore->textCoins = world.CreateObject("Coins", screens[kHighScore])->AddComponent<Text>();
        highScore->gameOver = gameOver;
        highScore->countCoins = purse;
        sound->SetActive(true);
    }
    // The world still exists while this runs, as members are destroyed after TearDown returns.
    void TearDown() override {
        engine::paths::SetAssetsFolder(previousAssets);
        engine::paths::SetDataFolder(previousData);
        SaveLoadManager::data = PlayerData{};
    }

    engine::audio::AudioSource* Source(GameObject* parent, const char* name, const char* clip) {
        auto* s = world.CreateObject(name, parent)->AddComponent<engine::audio::AudioSource>();
        // Switched off so that activating the parent does not start the clip by itself; whether
        // the music plays is then up to the code under test.
        s->playOnAwake = false;
        s->clip = engine::AudioClip{clip};
        return s;
    }

    // A piece of kind T with its image shown, laid out under the play field at (x, y).
    template <typename T>
    T* AddPiece(const std::string& name, Vec3 at, engine::Vec2 size = {100, 100}) {
        GameObject* o = world.CreateObject(name, game);
        o->transform().SetSizeDelta(size);
        // Position is taken from x and y; at.z is ignored.
        o->transform().SetAnchoredPosition({at.x, at.y});
        Image* image = o->AddComponent<Image>();
        o->AddComponent<engine::physics::BoxCollider2D>();
        T* piece = o->AddComponent<T>();
        piece->objectImage = image;  // as its create hook will, for a field not shown yet
        piece->levelUp = levelUp;
        piece->tobal = &tobal->gameObject();
        piece->sounds = sounds;
        // Decided at compile time, so the branch not taken is dropped and T needs just the fields
        // of its own branch: Coins gets the purse and the collector, other kinds get the manager.
        if constexpr (std::is_same_v<T, Coins>) {
            piece->countCoin = purse;
            piece->tobalColCoin = collector;
        } else {
            piece->manager = manager;
        }
        // A limit piece has already received the manager above and needs the reset point as well.
        if constexpr (std::is_same_v<T, ObstaclesLimits>) piece->pointResetPosition = resetPoint;
        return piece;
    }

    // A spawner at the bottom band, 800 wide, over a pool of the given pieces.
    GeneratorObjects* AddSpawner(const std::vector<Image*>& pool, float delayTime, float timeInitial) {
        GameObject* o = world.CreateObject("Spawner", game);
        // Kept off until the pool, times and score are set, so that nothing run by the activation
        // below sees a half-filled spawner.
        o->SetActive(false);
        o->transform().SetSizeDelta({800, 100});
        o->transform().SetAnchoredPosition({0, -1100});
        o->AddComponent<Image>();
        auto* spawner = o->AddComponent<GeneratorObjects>();
        for (Image* image : pool) spawner->objects.push_back(image);
        spawner->delayTime = delayTime;
        spawner->timeInitial = timeInitial;
        spawner->score = score;
        o->SetActive(true);
        return spawner;
    }

    // The play as the countdown leaves it: field, score and purse on, Tobal running.
    void Play() {
        // Uses the manager's own screen changes instead of switching objects directly, so the set
        // of visible screens is the one the game itself produces. Tobal is set moving after his
        // field is on.
        manager->EnableReady();
        manager->EnableGame();
        tobal->SetIsMove(true);
    }
    void Run(double seconds) { world.Advance(seconds, kStep); }
    // Calls the piece's handler directly, without the physics system, so the two boxes need not
    // overlap. The other object is the one contact field filled in; the rest keep their defaults.
    void Touch(engine::Component* piece, GameObject* other) {
        engine::Collision2D contact;
        contact.gameObject = other;
        piece->OnCollisionEnter2D(contact);
    }
    // Local position, measured from the parent: for pieces and Tobal that is the Game object, for
    // the collector it is Tobal.
    Vec3 At(const engine::Component* c) const { return c->transform().localPosition(); }
    // Reads the screen's own switch, not the state of its parents.
    bool On(int screen) const { return screens[static_cast<std::size_t>(screen)]->activeSelf(); }

    // Values are positions in screens and must follow the order of the name list in SetUp.
    enum ScreenIndex {
        kGame,
        kGameOver,
        kReady,
        kScore,
        kCountCoins,
        kBackGroundUI,
        kStart,
        kHighScore,
        kSettings,
        kTutorial,
        kStore
    };

    // Declared before the world and therefore destroyed after it, since members go in reverse
    // order.
    testsupport::TempFolder folder{"zb-runner"};
    std::string previousAssets;
    std::string previousData;
    // Owner of the objects behind the pointers below; they dangle once it is gone or once a test
    // destroys the object they name.
    engine::World world;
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
    CountCoins* purse = nullptr;
    LevelUp* levelUp = nullptr;
    Image* tobalImage = nullptr;
    Tobal* tobal = nullptr;
    GameObject* collector = nullptr;
    GameObject* resetPoint = nullptr;
    PanelGameOver* gameOver = nullptr;
    PanelHighScore* highScore = nullptr;
};

}  // namespace runnertest
