/*
 * Builds a complete play scene before each test and puts the process-wide folders back afterwards.
 * SetUp creates the world with its tween, physics and audio systems, then joins the manager,
 * screens, sounds, score, speed level, character and panels by setting their pointers, mostly
 * while the objects are still hidden. A test adds its pieces with AddPiece or AddCountdown, enters
 * a running play with Play, moves time on with Run and reads the outcome through At, On and the
 * journal. Pieces are added before Play, so that they are wired when their field first shows.
 */
#pragma once
// A small side-scrolling scene for the tests of both games built on the shared mechanics: the
// manager and its screens, the play field with the speed level, the character and whatever
// pieces a test adds, the score and pickup counters, the sounds and the score panels. A kit
// names one game's classes and the numbers that game is expected to show (kits.hpp).
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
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
#include "tests/support/temp_folder.hpp"

namespace sidetest {

using engine::GameObject;
using engine::Vec3;
using engine::ui::Image;
using engine::ui::Text;
using Lines = std::vector<std::string>;

// Canvas units a second for one world unit a second.
inline constexpr float kUnit = 192;
// Seconds per step of simulated time, so Run(1.0) covers 50 steps. Checks around a time limit stay
// at least a step away from it.
inline constexpr double kStep = 0.02;

// Writes every switch of the objects it sits on, so the order of a manager's steps shows.
struct Journal {
    // Oldest first, in the form "on Game" or "off Ready". Play empties it, so a test sees only the
    // switches that follow.
    Lines lines;
};
// Add it only to an inactive object: the journal pointer is set after AddComponent returns, and
// both hooks use it without a null check.
struct Witness : engine::Component {
    Journal* journal = nullptr;
    void OnEnable() override { journal->lines.push_back("on " + gameObject().name); }
    void OnDisable() override { journal->lines.push_back("off " + gameObject().name); }
};

// Indexes of Field::screens.
enum Screen {
    // The values must follow the order of the name list in SetUp, which pushes one object per
    // name. kCounter is 4, for example, and the fifth name there is the kit's counter name.
    kGame,
    kGameOver,
    kReady,
    kScore,
    kCounter,
    kBackGroundUI,
    kStart,
    kHighScore,
    kSettings,
    kHome,
    kTutorial,
    kStore,
};

// GoogleTest constructs a new fixture for each test, so the world, the journal and the counts
// start afresh. The kit must supply every class alias below as well as the names, clips and
// numbers that SetUp reads.
template <typename Kit>
class Field : public ::testing::Test {
  protected:
    using ManagerGame = typename Kit::ManagerGame;
    using Sounds = typename Kit::Sounds;
    using Score = typename Kit::Score;
    using Counter = typename Kit::Counter;
    using LevelUp = typename Kit::LevelUp;
    using Mover = typename Kit::Mover;
    using Pickup = typename Kit::Pickup;
    using Obstacle = typename Kit::Obstacle;
    using Limit = typename Kit::Limit;
    using Countdown = typename Kit::Countdown;
    using PanelGameOver = typename Kit::PanelGameOver;
    using PanelHighScore = typename Kit::PanelHighScore;
    // Holds the expected figures and also flags such as keepsPickups, which decide how SetUp and
    // AddPiece wire the scene.
    static constexpr const auto& nums = Kit::kNumbers;

    void SetUp() override {
        // Both folders must be read before the two setters overwrite them, since TearDown restores
        // these values.
        previousAssets = engine::paths::AssetsFolder();
        previousData = engine::paths::DataFolder();
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        engine::paths::SetDataFolder(folder.path());
        // Done at both ends of a test because the panel tests count on starting with no best
        // score.
        Kit::ForgetSavedData();
        world.CreateScene(Kit::kScene);
        world.AddSystem<engine::tween::Tweens>(world);
        world.AddSystem<engine::physics::PhysicsSystem>(world);
        world.AddSystem<engine::audio::AudioSystem>(engine::audio::AudioOutput::Silent);

        root = world.CreateObject("Canvas");
        root->transform().SetSizeDelta({1080, 1920});
        manager = world.CreateObject("Manager", root)->template AddComponent<ManagerGame>();
        // Keep this list in step with the Screen enum. A name inserted in only one of them would
        // shift each later screen to the wrong pointer.
        for (const char* name : {"Game", "GameOver", "Ready", "Score", Kit::kCounterName, "BackGroundUI", "Start",
                                 "HighScore", "Settings", "Home", "Tutorial", "Store"}) {
            GameObject* o = world.CreateObject(name, root);
            // Hidden before the witness is added, so that no switch can reach it while its journal
            // pointer is still null.
            o->SetActive(false);
            o->AddComponent<Witness>()->journal = &journal;
            screens.push_back(o);
        }
        manager->game = screens[kGame];
        manager->gameOver = screens[kGameOver];
        manager->ready = screens[kReady];
        manager->score = screens[kScore];
        manager->counter = screens[kCounter];
        manager->backGroundUI = screens[kBackGroundUI];
        manager->start = screens[kStart];
        manager->highScore = screens[kHighScore];
        manager->settings = screens[kSettings];
        // Each game's scene has only its own extra screens.
        if (nums.hasHome) manager->home = screens[kHome];
        if (nums.hasTutorialAndStore) {
            // The screen objects exist for both games. Only the manager's pointers to them stay
            // null in a game without these screens.
            manager->tutorial = screens[kTutorial];
            manager->store = screens[kStore];
        }
        // The level, the character, the reset point and the added pieces all hang under this
        // object, so switching it shows or hides them together.
        game = screens[kGame];
        game->transform().SetSizeDelta({1080, 1920});

        GameObject* sound = world.CreateObject("Sounds", root);
        // Stays off until the end of SetUp, so that the sources are in place before the component
        // is first enabled.
        sound->SetActive(false);
        sounds = sound->AddComponent<Sounds>();
        music = Source(sound, "Music", Kit::kMusic);
        music->loop = true;
        click = Source(sound, "Click", Kit::kClick);
        hit = Source(sound, "Hit", Kit::kHit);
        pickup = Source(sound, "Pickup", Kit::kPickup);
        sounds->soundGeneral = music;
        sounds->buttonsAudios = {click};
        sounds->obstaclesAudio = hit;
        sounds->pickupAudio = pickup;

        score = screens[kScore]->AddComponent<Score>();
        score->scoreText = world.CreateObject("Value", screens[kScore])->template AddComponent<Text>();
        counter = screens[kCounter]->AddComponent<Counter>();
        counter->text = world.CreateObject("Value", screens[kCounter])->template AddComponent<Text>();

        // Sits on the play field, which is why switching the field off and on returns the level
        // and its threshold to their starting values.
        levelUp = world.CreateObject("LevelUp", game)->template AddComponent<LevelUp>();
        levelUp->score = score;
        GameObject* m = world.CreateObject("Character", game);
        m->transform().SetSizeDelta({100, 100});
        m->transform().SetAnchoredPosition({0, nums.startY});
        moverImage = m->AddComponent<Image>();
        m->AddComponent<engine::physics::BoxCollider2D>();
        mover = m->AddComponent<Mover>();
        mover->levelUp = levelUp;
        // As scene data gives it, so a store can dress the character before its field shows.
        mover->image = moverImage;
        mover->particle = world.CreateObject("Sparkle", m)->template AddComponent<engine::fx::ParticleSystem>();
        // The particles must wait for the character to start them, or the check on their
        // four-second delay would find them already playing.
        mover->particle->playOnAwake = false;
        // A smaller box inside the character's own, 60 units against 100. Depending on the kit,
        // this box or the character itself takes the pickups.
        collector = world.CreateObject("Collector", m);
        collector->transform().SetSizeDelta({60, 60});
        collector->AddComponent<engine::physics::BoxCollider2D>();
        score->mover = mover;

        resetPoint = world.CreateObject("ResetPoint", game);
        // With a height of 200 its edges lie 100 units from its centre, so a piece 100 units high
        // touches it once the centres are 150 units apart. The limit tests reckon with that
        // distance.
        resetPoint->transform().SetSizeDelta({1080, 200});
        resetPoint->transform().SetAnchoredPosition({0, nums.resetPointY});
        resetPoint->AddComponent<engine::physics::BoxCollider2D>();

        // The score panels, each on its own screen object.
        screens[kGameOver]->AddComponent<Image>();
        gameOver = screens[kGameOver]->AddComponent<PanelGameOver>();
        gameOver->newScore = world.CreateObject("NewScore", screens[kGameOver])->template AddComponent<Text>();
        gameOver->maxScore = world.CreateObject("MaxScore", screens[kGameOver])->template AddComponent<Text>();
        gameOver->score = score;
        screens[kHighScore]->AddComponent<Image>();
        highScore = screens[kHighScore]->AddComponent<PanelHighScore>();
        highScore->textHighScore = world.CreateObject("Best", screens[kHighScore])->template AddComponent<Text>();
        highScore->gameOver = gameOver;
        if (nums.keepsPickups) {
            highScore->textCoins = world.CreateObject("Coins", screens[kHighScore])->template AddComponent<Text>();
            highScore->countCoins = counter;
        }
        sound->SetActive(true);
    }
    void TearDown() override {
        // The folders are set through free functions, so without this the temporary path would
        // stay in use after the fixture that holds it is gone.
        engine::paths::SetAssetsFolder(previousAssets);
        engine::paths::SetDataFolder(previousData);
        Kit::ForgetSavedData();
    }

    engine::audio::AudioSource* Source(GameObject* parent, const char* name, const char* clip) {
        auto* s = world.CreateObject(name, parent)->template AddComponent<engine::audio::AudioSource>();
        // Off, so that isPlaying in a test tells of a sound the game started and not of the scene
        // being shown.
        s->playOnAwake = false;
        s->clip = engine::AudioClip{clip};
        return s;
    }

    // A piece of kind T with its image shown, laid out under the play field at (x, y).
    template <typename T>
    T* AddPiece(const std::string& name, Vec3 at, engine::Vec2 size = {100, 100}) {
        // The field is still hidden after SetUp, so a piece added before Play has its pointers
        // when it is first enabled.
        GameObject* o = world.CreateObject(name, game);
        o->transform().SetSizeDelta(size);
        // Only x and y are used; the z of the given position is dropped.
        o->transform().SetAnchoredPosition({at.x, at.y});
        Image* image = o->AddComponent<Image>();
        o->AddComponent<engine::physics::BoxCollider2D>();
        T* piece = o->AddComponent<T>();
        piece->objectImage = image;  // as its create hook will, for a field not shown yet
        piece->levelUp = levelUp;
        piece->player = &mover->gameObject();
        piece->sounds = sounds;
        // A pickup needs the counter and whatever recognises its taker, while the other kinds need
        // the manager in order to end the play.
        if constexpr (std::is_same_v<T, Pickup>) {
            piece->counter = counter;
            if (nums.pickupsByCollector)
                piece->collector = collector;
            else
                piece->score = score;
        } else {
            piece->manager = manager;
        }
        // Resolved at compile time, so the other kinds need no such member.
        if constexpr (std::is_same_v<T, Limit>) piece->pointResetPosition = resetPoint;
        return piece;
    }

    // The countdown panel on its screen.
    Countdown* AddCountdown() {
        // Call this before EnableReady, while the screen is hidden, so that the countdown has its
        // text, character and manager when it starts.
        screens[kReady]->AddComponent<Image>();
        auto* go = screens[kReady]->AddComponent<Countdown>();
        go->mover = mover;
        go->manager = manager;
        go->text = world.CreateObject("Number", screens[kReady])->template AddComponent<Text>();
        return go;
    }

    // The play as the countdown leaves it: field, score and counters on, the character moving.
    void Play() {
        manager->EnableReady();
        manager->EnableGame();
        // Movement comes last, once the field is on. Without this call the character stands still
        // and no points are added.
        mover->SetIsMove(true);
        journal.lines.clear();
    }
    void Run(double seconds) { world.Advance(seconds, kStep); }
    // Calls the contact hook directly, with no physics step, so a test chooses the moment and the
    // other object. Only gameObject is filled in on the contact.
    void Touch(engine::Component* piece, GameObject* other) {
        engine::Collision2D contact;
        contact.gameObject = other;
        piece->OnCollisionEnter2D(contact);
    }
    // What takes a pickup in this game.
    GameObject* Taker() { return nums.pickupsByCollector ? collector : &mover->gameObject(); }
    // Canvas units relative to the parent, which for the character and the pieces is the play
    // field.
    Vec3 At(const engine::Component* c) const { return c->transform().localPosition(); }
    // Reads the screen's own switch, whatever the state of its parents.
    bool On(int screen) const { return screens[static_cast<std::size_t>(screen)]->activeSelf(); }

    // Declared before the world, and therefore destroyed after it.
    testsupport::TempFolder folder{"zb-side-scroll"};
    std::string previousAssets;
    std::string previousData;
    engine::World world;
    Journal journal;
    // This and the other raw pointers refer to things made through the world and are not deleted
    // here.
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
    Counter* counter = nullptr;
    LevelUp* levelUp = nullptr;
    Image* moverImage = nullptr;
    Mover* mover = nullptr;
    GameObject* collector = nullptr;
    GameObject* resetPoint = nullptr;
    PanelGameOver* gameOver = nullptr;
    PanelHighScore* highScore = nullptr;
};

}  // namespace sidetest
