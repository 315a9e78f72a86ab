/*
 * Gives each test a world whose Elevator scene is built by code and reached through the ordinary
 * scene loading. The constructor prepares the folders, the random seed and the systems; a test may
 * then change the layout fields, and Load builds the scene from them and runs one frame. After
 * that the finders fetch components, and Run, Frames and TapPlayField move the game on. The
 * finders and StopGenerators need a loaded scene, so Load comes first.
 */
#pragma once
// The elevator scene built in code and loaded through the world, so the installer, the
// injection, the contacts, the routines and the tweens run in their real order on a stepped
// clock. The layout follows the game's: stops up the middle, lanes at the stops' heights on
// both edges, drop points above the top, the panels and the saved data beside the play field.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/random.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/world.hpp"
#include "engine/di/installer.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/ui.hpp"
#include "games/elevator/game_flow.hpp"
#include "games/elevator/generators.hpp"
#include "games/elevator/hud.hpp"
#include "games/elevator/installer.hpp"
#include "games/elevator/objects_game.hpp"
#include "games/elevator/panels.hpp"
#include "games/elevator/player.hpp"
#include "games/elevator/saved_data.hpp"
#include "games/elevator/signal_object.hpp"
#include "games/elevator/sounds.hpp"
#include "games/elevator/store.hpp"
#include "tests/support/temp_folder.hpp"

namespace elevator_test {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;
using engine::World;
using engine::ui::Image;
using engine::ui::Text;
namespace di = engine::di;
using namespace Zumbalo::ElevatorOfPipo;

// Hands the world a single scene, with index 0, whose content comes from the build function. That
// function has to be set before Create runs, as calling an empty std::function throws; Load sets
// it each time.
class OneScene : public engine::SceneSource {
  public:
    std::function<void(World&, Scene&)> build;
    int BuildIndexOf(const std::string& name) const override { return name == "Elevator" ? 0 : -1; }
    std::string NameOf(int index) const override { return index == 0 ? "Elevator" : ""; }
    std::unique_ptr<Scene> Create(World& world, const std::string& name) override {
        auto scene = std::make_unique<Scene>(name, 0);
        build(world, *scene);
        return scene;
    }
};

// Writes down what a bound event or a hook saw, in order.
struct Journal {
    std::vector<std::string> lines;
};
struct Witness : engine::Component {
    // May still be null when a hook runs, in which case the switch goes unrecorded.
    Journal* journal = nullptr;
    void OnEnable() override {
        if (journal) journal->lines.push_back("on " + gameObject().name);
    }
    void OnDisable() override {
        if (journal) journal->lines.push_back("off " + gameObject().name);
    }
};

// One sliding object of the list: what it is and the edge it comes from.
struct Sliding {
    enum Kind { Enemy, Diamond, Thief } kind;
    // Copied to the object's isLeft when the scene is built.
    bool fromLeft;
};

struct ElevatorScene : testing::Test {
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr float kUnits = 192;  // canvas units in a world unit, portrait

    // Members are destroyed in reverse order, so the folder and the scene source, declared before
    // the world, outlive it. The world keeps a pointer to the source, so this order has to stay.
    testsupport::TempFolder folder{"zb-elevator"};
    OneScene source;
    World world;
    Journal journal;
    // The player starts at the first height, and the first three also place the lanes, so a test
    // that changes the list must keep at least three entries.
    std::vector<float> stopHeights{-600, -200, 200, 600};
    // The position in the list becomes part of the object's name: these three are Enemy0, Diamond1
    // and Thief2.
    std::vector<Sliding> slidingList{
        {Sliding::Enemy, false}, {Sliding::Diamond, true}, {Sliding::Thief, false}};
    int fruitCount = 2;
    // The tap area reaches 540 to either side, so a 200-wide object centred at 820 spans 720 to
    // 920 and is wholly out of sight.
    float laneX = 820;

    ElevatorScene() {
        // A fixed seed makes the random draws the same on every run.
        world.random().Seed(11);
        // Both folders are set before any scene loads, so saved data goes to the test's own
        // temporary folder.
        engine::paths::SetDataFolder(folder.path());
        engine::paths::SetAssetsFolder(ZB_TEST_ASSETS);
        world.SetSceneSource(&source);
        world.AddSystem<engine::ui::EventSystem>(world);
        world.AddSystem<di::InjectionSystem>(world);
        world.AddSystem<engine::physics::PhysicsSystem>(world);
        world.AddSystem<engine::tween::Tweens>(world);
        // Mixed into memory, so a test can ask whether the music plays.
        world.AddSystem<engine::audio::AudioSystem>(engine::audio::AudioOutput::Loopback);
        world.time().timeScale = 1;
    }

    // Makes an object whose hooks wait for the scene to finish loading, which the last argument of
    // CreateObject asks for. Build relies on this, since it adds components first and fills in
    // their pointers afterwards. A root is given the scene; a child gets null there and belongs
    // with its parent. Only x and y of the position are used.
    static GameObject* Unborn(World& w, Scene& s, const std::string& name, GameObject* parent = nullptr,
                              Vec3 at = {}, engine::Vec2 size = {100, 100}) {
        GameObject* o = w.CreateObject(name, parent, parent ? nullptr : &s, false);
        o->transform().SetAnchoredPosition({at.x, at.y});
        o->transform().SetSizeDelta(size);
        return o;
    }

    Scene* Load() {
        // The layout fields are read when the scene is built, so changes made before Load count
        // and later ones do not.
        source.build = [this](World& w, Scene& s) { Build(w, s); };
        Scene* scene = world.LoadSceneNow("Elevator");
        // A first frame runs the start hooks, as the game's first frame does.
        world.Tick(kStep);
        return scene;
    }

    // Builds bottom up: objects that others point to come first, and the manager, which refers to
    // the field and the panels, comes last. Everything but the context hangs under the canvas.
    void Build(World& w, Scene& s) {
        GameObject* context = Unborn(w, s, "Context");
        context->AddComponent<di::SceneContext>();
        context->AddComponent<ElevatorOfPipoInstaller>();
        GameObject* canvas = Unborn(w, s, "Canvas");
        canvas->AddComponent<engine::ui::Canvas>();

        // --- the play field
        GameObject* game = Unborn(w, s, "Game", canvas);
        // Anchors at opposite corners with a zero size difference stretch the field over the whole
        // canvas.
        game->transform().SetAnchorMin({0, 0});
        game->transform().SetAnchorMax({1, 1});
        game->transform().SetSizeDelta({0, 0});
        // The field starts hidden, so the first "on Game" in the journal is a switch made by the
        // game.
        game->SetActive(false);
        game->AddComponent<Witness>()->journal = &journal;
        std::vector<engine::Handle<GameObject>> stops, lanes, drops;
        for (std::size_t i = 0; i < stopHeights.size(); ++i)
            stops.emplace_back(
                Unborn(w, s, "Stop" + std::to_string(i), game, {0, stopHeights[i], 0}, {10, 10}));
        // Side 0 is the right edge and side 1 the left, giving Lane0 to Lane2 at +laneX and Lane3
        // to Lane5 at -laneX. Lane4, for instance, is at (-820, -200) with the default fields.
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 3; ++i)
                lanes.emplace_back(
                    Unborn(w, s, "Lane" + std::to_string(side * 3 + i), game,
                           {side ? -laneX : laneX, stopHeights[static_cast<std::size_t>(i)], 0}, {10, 10}));
        // Two drop points, at x -300 and 300; a height of 1100 is above the tap area's upper edge
        // at 960.
        for (int i = 0; i < 2; ++i)
            drops.emplace_back(
                Unborn(w, s, "Drop" + std::to_string(i), game, {i ? 300.0f : -300.0f, 1100, 0}, {10, 10}));

        GameObject* tap = Unborn(w, s, "TapArea", game, {}, {1080, 1920});
        tap->AddComponent<Image>();
        auto* tapButton = tap->AddComponent<engine::ui::Button>();

        GameObject* playerObject = Unborn(w, s, "Player", game, {0, stopHeights[0], 0}, {240, 264});
        // The player's picture lies over the tap area, so it must not catch the pointer, or taps
        // on it would not reach the button. The sliding objects, fruits and signal are set the
        // same way.
        playerObject->AddComponent<Image>()->raycastTarget = false;
        auto* p = playerObject->AddComponent<Player>();
        // Contacts use this child's box, 150 by 200, which is smaller than the 240 by 264 picture.
        GameObject* body = Unborn(w, s, "Body", playerObject, {}, {150, 200});
        body->AddComponent<engine::physics::BoxCollider2D>();
        p->playerGO = body;
        p->points = stops;
        p->imageClick = tap->GetComponent<Image>();
        // The lambda keeps a plain pointer, which holds because the button and the player belong
        // to the same scene.
        tapButton->onClick.AddListener([p] { p->MovePlayer(); });

        for (std::size_t i = 0; i < slidingList.size(); ++i) {
            const Sliding& d = slidingList[i];
            const char* kind = d.kind == Sliding::Enemy     ? "Enemy"
                               : d.kind == Sliding::Diamond ? "Diamond"
                                                            : "Thief";
            // The objects wait far below the field until something moves them onto a lane.
            GameObject* o = Unborn(w, s, kind + std::to_string(i), game, {0, -3000, 0}, {200, 200});
            o->AddComponent<Image>()->raycastTarget = false;
            o->AddComponent<engine::physics::BoxCollider2D>()->size = {150, 150};
            ObjectsGame* object = nullptr;
            if (d.kind == Sliding::Enemy)
                object = o->AddComponent<Enemy>();
            else {
                auto* item = o->AddComponent<Item>();
                // Diamond and thief are the same component; this flag is what sets them apart,
                // true for the diamond.
                item->itemSum = d.kind == Sliding::Diamond;
                object = item;
            }
            object->objectGame = o;
            object->imageObjectGame = o->GetComponent<Image>();
            object->isLeft = d.fromLeft;
        }
        for (int i = 0; i < fruitCount; ++i) {
            // Fruits wait above the field, the sliding objects below it.
            GameObject* o = Unborn(w, s, "Fruit" + std::to_string(i), game, {0, 3000, 0}, {150, 150});
            o->AddComponent<Image>()->raycastTarget = false;
            o->AddComponent<engine::physics::BoxCollider2D>()->size = {120, 120};
            o->AddComponent<Fruit>();
        }
        GameObject* sign = Unborn(w, s, "Signal", game, {0, -3000, 0}, {200, 200});
        sign->AddComponent<Image>()->raycastTarget = false;
        sign->AddComponent<SignalObject>();
        auto* general = Unborn(w, s, "GeneratorObjects", game)->AddComponent<GeneratorGeneral>();
        general->pointsOrigin = lanes;
        // At 60 steps a second this is 90 frames, and the 3.5 s of the fruits is 210.
        general->timeInitial = 1.5f;
        auto* fruits = Unborn(w, s, "GeneratorFruits", game)->AddComponent<GeneratorFruits>();
        fruits->pointsOrigin = drops;
        fruits->timeInitial = 3.5f;
        Unborn(w, s, "LevelUp", game)->AddComponent<LevelUp>();
        GameObject* scoreObject = Unborn(w, s, "Score", game);
        scoreObject->AddComponent<Score>()->scoreText =
            Unborn(w, s, "Value", scoreObject)->AddComponent<Text>();
        // The diamond counter hangs on the canvas, not on the field, so it stays on when Game is
        // hidden, unlike the score.
        GameObject* diamonds = Unborn(w, s, "Diamonds", canvas);
        diamonds->AddComponent<CountDiamonds>()->textDiamonds =
            Unborn(w, s, "Value", diamonds)->AddComponent<Text>();
        GameObject* pause = Unborn(w, s, "Pause", game);
        pause->AddComponent<Image>();
        auto* stop = pause->AddComponent<StopGame>();
        stop->pauseButton = {"art/elevator/icon_pause.svg"};
        stop->playButton = {"art/elevator/icon_play.svg"};

        // --- panels
        GameObject* background = Unborn(w, s, "BackGroundUI", canvas);
        GameObject* start = Unborn(w, s, "Start", canvas);
        start->AddComponent<Start>();
        // The panels are switched off while being built, so their first show comes from the
        // manager and not from the loading.
        start->SetActive(false);
        GameObject* tutorial = Unborn(w, s, "Tutorial", canvas);
        tutorial->AddComponent<Tutorial>();
        tutorial->SetActive(false);
        GameObject* best = Unborn(w, s, "HighScore", canvas);
        auto* highScore = best->AddComponent<HighScore>();
        highScore->textMaxScore = Unborn(w, s, "Max", best)->AddComponent<Text>();
        highScore->textDiamond = Unborn(w, s, "Diamonds", best)->AddComponent<Text>();
        best->SetActive(false);

        GameObject* settingsObject = Unborn(w, s, "Settings", canvas);
        auto* settings = settingsObject->AddComponent<Settings>();
        settings->imageMusic = Unborn(w, s, "Music", settingsObject)->AddComponent<Image>();
        settings->imageSound = Unborn(w, s, "Effects", settingsObject)->AddComponent<Image>();
        // Short names are enough here: a test only has to tell which of the two pictures is set.
        settings->spriteEnableMusic = {"music_on"};
        settings->spriteDisableMusic = {"music_off"};
        settings->spriteEnableSound = {"sound_on"};
        settings->spriteDisableSound = {"sound_off"};
        settingsObject->SetActive(false);

        // Shown while the scene loads, as in the game, so the loaded diamonds reach play.
        GameObject* storeObject = Unborn(w, s, "Store", canvas);
        auto* store = storeObject->AddComponent<Store>();
        storeObject->AddComponent<PurchaseVerifier>();
        store->coin = Unborn(w, s, "Coin", storeObject)->AddComponent<Text>();
        for (int i = 0; i < PlayerData::kSkins; ++i) {
            GameObject* entry = Unborn(w, s, "Skin" + std::to_string(i), storeObject, {}, {380, 470});
            auto* frame = entry->AddComponent<Image>();
            frame->sprite = {"frame_sale"};
            auto* skin = entry->AddComponent<BuyPlayer>();
            auto* highlight = entry->AddComponent<engine::fx::TweenAnimation>();
            highlight->endValue = {1.1f, 1.1f, 1};
            highlight->loops = -1;
            // The highlight does not start by itself, so a running one was started by the game.
            highlight->autoPlay = false;
            skin->highlightTween = highlight;
            skin->buyYes = {"frame_owned"};
            skin->imageFrameBuy = frame;
            skin->player = Unborn(w, s, "Picture", entry)->AddComponent<Image>();
            skin->player->sprite = {"skin_" + std::to_string(i)};
            skin->indexPlayer = i;
            // Only the first skin begins as bought; the others start for sale.
            skin->buy = i == 0;
        }
        // The conditional below picks the member itself, so the first name fills skinBuyYes and
        // the second skinBuyNo.
        for (const char* name : {"SkinBuyYes", "SkinBuyNo"}) {
            GameObject* message = Unborn(w, s, name, storeObject);
            message->SetActive(false);
            (std::string(name) == "SkinBuyYes" ? store->skinBuyYes : store->skinBuyNo) = message;
        }

        GameObject* overObject = Unborn(w, s, "GameOver", canvas);
        auto* over = overObject->AddComponent<GameOver>();
        over->newScore = Unborn(w, s, "New", overObject)->AddComponent<Text>();
        over->maxScore = Unborn(w, s, "Max", overObject)->AddComponent<Text>();
        overObject->SetActive(false);
        // GameOver writes to the same journal as Game, so a test can check which of the two
        // switched first.
        overObject->AddComponent<Witness>()->journal = &journal;

        GameObject* data = Unborn(w, s, "SaveLoad", canvas);
        data->AddComponent<SaveLoadManager>();
        data->AddComponent<DataGame>();

        GameObject* soundsObject = Unborn(w, s, "Sounds", canvas);
        auto* sounds = soundsObject->AddComponent<Sounds>();
        const auto sound = [&](const char* name, const char* clip) {
            auto* a = Unborn(w, s, name, soundsObject)->AddComponent<engine::audio::AudioSource>();
            // Nothing plays on waking, so any sound heard in a test was started by the game's
            // code.
            a->playOnAwake = false;
            a->clip = {std::string("sounds/elevator/") + clip};
            return a;
        };
        sounds->musicSounds = sound("Music", "music.ogg");
        sounds->musicSounds->loop = true;
        sounds->buttonsAudios = {sound("Click", "click.ogg")};
        sounds->obstacleAudio = sound("Hit", "hit.ogg");
        sounds->diamondAudio = sound("Diamond", "diamond.ogg");
        settings->sounds = sounds;

        GameObject* managerObject = Unborn(w, s, "Manager", canvas);
        // Each pointer below refers to an object made above, which is why the manager is built at
        // the end.
        auto* m = managerObject->AddComponent<ManagerGame>();
        m->game = game;
        m->gameOver = overObject;
        m->backGroundUI = background;
        m->start = start;
        m->highScore = best;
        m->settings = settingsObject;
        m->tutorial = tutorial;
        m->store = storeObject;
        // The scene's start-up: the start panel turns the store off.
        struct StartUp : engine::Component {
            ManagerGame* manager = nullptr;
            // Uses the manager without a check, which works because the hook waits until loading,
            // after the pointer has been set on the line following AddComponent.
            void OnEnable() override { manager->EnableStart(); }
        };
        managerObject->AddComponent<StartUp>()->manager = m;
    }

    template <typename T>
    T* Find() const {
        // The true argument takes in hidden objects too; without it the player could not be found
        // while Game is off.
        return world.FindObjectOfType<T>(true);
    }
    template <typename T>
    std::vector<T*> FindAll() const {
        return world.FindObjectsOfType<T>(true);
    }
    GameObject* Object(const std::string& path) const { return world.GetScene("Elevator")->Find(path); }
    Player* player() const { return Find<Player>(); }
    GeneratorGeneral* general() const { return Find<GeneratorGeneral>(); }
    GeneratorFruits* fruitGenerator() const { return Find<GeneratorFruits>(); }
    ManagerGame* manager() const { return Find<ManagerGame>(); }
    CountDiamonds* diamonds() const { return Find<CountDiamonds>(); }
    Store* store() const { return Find<Store>(); }
    DataGame* dataGame() const { return Find<DataGame>(); }
    SaveLoadManager* saveLoad() const { return Find<SaveLoadManager>(); }
    // Picks by place in the search result, so it relies on the skins being found in the order they
    // were built, Skin0 first. The index must be below PlayerData::kSkins.
    BuyPlayer* skin(int i) const { return FindAll<BuyPlayer>()[static_cast<std::size_t>(i)]; }
    // Enemies and items both come back here, through their common base.
    std::vector<ObjectsGame*> sliding() const { return FindAll<ObjectsGame>(); }
    std::vector<Fruit*> fruits() const { return FindAll<Fruit>(); }

    void Run(double seconds) { world.Advance(seconds, kStep); }
    // Counts exact frames, for checks where a time in seconds might land a step early or late.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kStep);
    }
    // A finger on the play field, as a child's: down in one frame, up in the next.
    void TapPlayField() {
        // Press and release each get a tick of their own, so the game sees them as two separate
        // frames; a tap therefore moves the clock on by two steps, 1/30 s.
        auto& input = world.input();
        input.InjectPointerDown({300, 0});
        world.Tick(kStep);
        input.InjectPointerUp({300, 0});
        world.Tick(kStep);
    }
    // The sliding objects and fruits stay off the play field, so a test decides every contact.
    void StopGenerators() {
        // Each generator is switched off and its running routines are ended as well, so no pending
        // wait can send out another object. Nothing here moves back an object already under way,
        // so call it soon after Load.
        general()->SetEnabled(false);
        general()->StopAllRoutines();
        fruitGenerator()->SetEnabled(false);
        fruitGenerator()->StopAllRoutines();
    }
    // Lies inside the test's temporary folder, so a saved document from one test is not seen by
    // the next.
    std::string DocumentPath() const { return folder.path() + "/Elevator/DataGame.xml"; }
};

}  // namespace elevator_test
