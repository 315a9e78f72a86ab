/*
 * Plays the egg game in small worlds built in code and checks what a player or the save file would
 * show after a known stretch of stepped time. EggsGame wires the whole play field; BestScoreFile
 * points the save code at a temporary folder; Panels holds one sliding panel; the remaining tests
 * build the few objects they need. In EggsGame and Panels the fields are wired while the screens
 * are off, and switching a screen on starts its hooks and routines. Deadlines are checked a little
 * before and a little after, since things happen on whole steps of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/atomic_file.hpp"
#include "engine/core/device.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/fx/particle_system.hpp"
#include "engine/physics/box_collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/serial/msnrbf.hpp"
#include "engine/tween/shortcuts.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/widgets.hpp"
#include "games/eggs/eggs.hpp"
#include "games/eggs/game_flow.hpp"
#include "games/eggs/panels.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::Image;
using engine::ui::Text;
using Zumbalo::Ovilo::PanelGameOver;

// Whether a tap or a landing is right depends on the egg's colour against the floor's, so two
// distinct colours are enough for both outcomes.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// Writes every switch of the objects it sits on, so the order of a manager's steps shows.
struct Journal {
    std::vector<std::string> lines;
};
struct Witness : engine::Component {
    // Must be set before the object is first switched on: both hooks use it with no null check.
    Journal* journal = nullptr;
    void OnEnable() override { journal->lines.push_back("on " + gameObject().name); }
    void OnDisable() override { journal->lines.push_back("off " + gameObject().name); }
};

// The play area as the scene lays it out: a floor at the bottom, spawn points at the top, four
// eggs, the score, the level-up rule and the manager with its screens.
class EggsGame : public ::testing::Test {
protected:
    // Builds everything with the Game screen off, so no egg is released or falls before
    // StartPlaying. The fixed seed makes the random draws repeat from run to run.
    void SetUp() override {
        world.random().Seed(7);
        world.CreateScene("RainingEggs");
        world.AddSystem<engine::tween::Tweens>(world);
        world.AddSystem<engine::physics::PhysicsSystem>(world);
        // The duration is static, so a value left by an earlier test in the same process would
        // change the fall here.
        MoveEgg::moveEgg = MoveEgg::kStartMoveEgg;

        root = world.CreateObject("Canvas");
        palette = root->AddComponent<Colors>();
        palette->colorsEgg = {kRed, kBlue};
        manager = world.CreateObject("Manager", root)->AddComponent<ManagerGame>();
        // The order fixes the indexes the tests use: 0 is GameOver, 1 is Go, 6 is Score and 7 is
        // Game.
        for (const char* name : {"GameOver", "Go", "Start", "Info", "Configuration", "HighScore", "Score", "Game"}) {
            GameObject* o = world.CreateObject(name, root);
            // Off before the Witness goes on, so OnEnable can't run while its journal is still
            // null.
            o->SetActive(false);
            o->AddComponent<Witness>()->journal = &journal;
            screens.push_back(o);
        }
        manager->gameOver = screens[0];
        manager->go = screens[1];
        manager->start = screens[2];
        manager->info = screens[3];
        manager->configuration = screens[4];
        manager->highScore = screens[5];
        manager->score = screens[6];
        manager->game = screens[7];
        score = screens[6]->AddComponent<Score>();
        GameObject* game = screens[7];

        GameObject* floorObject = world.CreateObject("Floor", game);
        floorObject->transform().SetSizeDelta({1080, 200});
        floorObject->transform().SetAnchoredPosition({0, -860});
        floorImage = floorObject->AddComponent<Image>();
        floorObject->AddComponent<engine::physics::BoxCollider2D>();
        floor = floorObject->AddComponent<Floor>();
        floor->floor = floorImage;
        floor->colors = palette;

        levelUp = world.CreateObject("LevelUp", game)->AddComponent<LevelUp>();
        levelUp->score = score;

        GameObject* spawn = world.CreateObject("OriginPoints", game);
        spawnImage = world.CreateObject("Point", spawn)->AddComponent<Image>();
        spawnImage->transform().SetAnchoredPosition({0, 900});
        // Each egg carries its picture, collider, fall and rules on one object. The picture starts
        // disabled, which is how a waiting egg looks to Shown().
        for (int i = 0; i < 4; ++i) {
            GameObject* e = world.CreateObject("Egg" + std::to_string(i), game);
            e->transform().SetSizeDelta({160, 200});
            auto* image = e->AddComponent<Image>();
            image->SetEnabled(false);
            e->AddComponent<engine::physics::BoxCollider2D>();
            auto* move = e->AddComponent<MoveEgg>();
            move->egg = image;
            move->floor = floorImage;
            auto* egg = e->AddComponent<Egg>();
            egg->egg = image;
            egg->floor = floor;
            egg->score = score;
            egg->manager = manager;
            egg->levelUp = levelUp;
            egg->particleSmoke = world.CreateObject("Smoke", e)->AddComponent<engine::fx::ParticleSystem>();
            egg->particleExplosion = world.CreateObject("Burst", e)->AddComponent<engine::fx::ParticleSystem>();
            eggs.push_back(egg);
        }
        origin = spawn->AddComponent<OriginPoints>();
        origin->rectOriPoints = {spawnImage};
        // Eggs and spawn points refer to each other, so the links are made once both exist. The
        // list order is the release order: eggs[0] comes out at second 1 and eggs[3] at second 4.
        for (Egg* egg : eggs) {
            egg->originPoints = origin;
            origin->eggs.push_back(egg->egg);
        }
    }

    // Clears the journal after the switch to play, so a test reads the switches that come later
    // and not those of the setup.
    void StartPlaying() {
        manager->EnableGame();
        journal.lines.clear();
    }
    void Run(double seconds) { world.Advance(seconds, 0.02); }
    // Runs the stepped clock up to t seconds after the last Reset.
    void RunTo(double t) {
        // Run does not touch now, so a plain Run between two RunTo calls makes the second one
        // overshoot by that much.
        Run(t - now);
        now = t;
    }
    // Reads the picture's enabled flag and not the object's active state, because an egg is taken
    // out of play by hiding its picture.
    bool Shown(int i) const { return eggs[static_cast<std::size_t>(i)]->egg->enabled(); }
    void Paint(int i, Color c) { eggs[static_cast<std::size_t>(i)]->egg->SetColor(c); }
    // Needs both halves of the switch, GameOver on and Game off, so a routine stopped between the
    // two doesn't count as a finished game.
    bool GameIsOver() const { return screens[0]->activeSelf() && !screens[7]->activeSelf(); }

    engine::World world;
    double now = 0;
    Journal journal;
    GameObject* root = nullptr;
    Colors* palette = nullptr;
    ManagerGame* manager = nullptr;
    std::vector<GameObject*> screens;
    Score* score = nullptr;
    Image* floorImage = nullptr;
    Floor* floor = nullptr;
    LevelUp* levelUp = nullptr;
    Image* spawnImage = nullptr;
    OriginPoints* origin = nullptr;
    std::vector<Egg*> eggs;
};

TEST_F(EggsGame, ReleasesOneEggASecondInAFourSecondCycle) {
    StartPlaying();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Shown(i));
    for (int second = 1; second <= 4; ++second) {
        // Looks two steps before and two steps after each whole second: with second = 3, egg 2 is
        // hidden at 2.96 and shown at 3.04.
        RunTo(second - 0.04);
        EXPECT_FALSE(Shown(second - 1)) << "second " << second;
        RunTo(second + 0.04);
        EXPECT_TRUE(Shown(second - 1)) << "second " << second;
    }
    // Egg 0 burst early; the cycle brings it back at second 5, not before.
    eggs[0]->egg->SetEnabled(false);
    RunTo(4.96);
    EXPECT_FALSE(Shown(0));
    RunTo(5.04);
    EXPECT_TRUE(Shown(0));
}

TEST_F(EggsGame, TappingAnEggOfAnotherColourScoresOneSecondLater) {
    StartPlaying();
    // Just past the first release at second 1, so egg 0 is out and falling.
    Run(1.01);
    floorImage->SetColor(kRed);
    Paint(0, kBlue);
    eggs[0]->OnClick();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(eggs[0]->particleSmoke->gameObject().activeSelf());
    EXPECT_FALSE(eggs[0]->eggCollider2D->enabled());
    // The point comes a second after the tap: none at 0.98, one at 1.02. The egg's picture and
    // collider went off at once, so it can't also land while the point is pending.
    Run(0.98);
    EXPECT_EQ(score->score, 0);
    Run(0.04);
    EXPECT_EQ(score->score, 1);
    // The first point is already a level: the duration drops from its start of 20 to 19.
    EXPECT_FLOAT_EQ(MoveEgg::moveEgg, 19);
    EXPECT_TRUE(eggs[0]->eggCollider2D->enabled());
    EXPECT_FALSE(Shown(0)) << "waits for its slot in the cycle";
    EXPECT_FALSE(GameIsOver());
}

TEST_F(EggsGame, TappingAnEggOfTheFloorColourEndsTheGameWithoutAPoint) {
    StartPlaying();
    Run(1.01);
    floorImage->SetColor(kRed);
    Paint(0, kRed);
    eggs[0]->OnClick();
    // The screens change about 0.3 seconds after the wrong tap: not yet at 0.28, done by 0.32.
    Run(0.28);
    EXPECT_FALSE(GameIsOver());
    Run(0.04);
    EXPECT_TRUE(GameIsOver());
    // Longer than the second a right tap needs to score, so a late point would show here.
    Run(2);
    EXPECT_EQ(score->score, 0);
}

TEST_F(EggsGame, LandingsThroughRealContacts) {
    struct Case {
        const char* what;
        bool sameColour;
        bool gameOver;
    };
    for (const Case c : {Case{"an egg of the floor's colour lands", true, false},
                         Case{"an egg of another colour lands", false, true}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves its game running, so each pass goes back to the start screen and
        // enters play anew, with the release cycle counted from zero.
        manager->EnableStart();
        StartPlaying();
        palette->colorsEgg = {kRed};  // the floor keeps red, and a landing repaints it red
        floorImage->SetColor(kRed);
        Run(1.01);
        Paint(0, c.sameColour ? kRed : kBlue);
        // Out of the way of the cycle: only egg 0 falls, from its spawn point, at 20 seconds.
        origin->gameObject().SetActive(false);
        double seconds = 0;
        // Runs in tenths of a second until the contact hides the egg. The cap of 20 seconds ends
        // the loop if no contact comes, and the check after it then fails instead of the test
        // hanging.
        while (Shown(0) && seconds < 20) {
            Run(0.1);
            seconds += 0.1;
        }
        EXPECT_FALSE(Shown(0)) << "the egg never reached the floor";
        EXPECT_EQ(score->score, 0);
        // Leaves room for the delay before the screens switch, which a game over gets through
        // within 0.32 seconds.
        Run(0.4);
        EXPECT_EQ(GameIsOver(), c.gameOver);
        // Turned back on for the next case, which needs the cycle to release egg 0 again.
        origin->gameObject().SetActive(true);
    }
}

TEST_F(EggsGame, ACorrectLandingGivesTheFloorANewPaletteColour) {
    StartPlaying();
    // With blue as the palette's single colour the random pick has one outcome. Egg and floor are
    // both red, so calling EventsGame directly counts as a right landing without waiting for a
    // fall.
    palette->colorsEgg = {kBlue};
    floorImage->SetColor(kRed);
    eggs[1]->egg->SetColor(kRed);
    eggs[1]->EventsGame();
    EXPECT_EQ(floorImage->color, kBlue);
    EXPECT_FALSE(Shown(1));
}

TEST_F(EggsGame, TheFallStartsFastAndSlowsTowardsATargetUnderTheFloor) {
    StartPlaying();
    Run(1.01);
    auto* move = eggs[0]->gameObject().GetComponent<MoveEgg>();
    // The target lies 1000 units under the floor, so the egg is still moving when it touches the
    // floor. Sideways the target stays within 1080 / 2.5 = 432 of the middle.
    EXPECT_FLOAT_EQ(move->y, floorImage->transform().localPosition().y - 1000);
    EXPECT_LE(std::abs(move->x), 1080 / 2.5f);
    auto y = [&] { return eggs[0]->transform().localPosition().y; };
    const float y0 = y();
    Run(0.5);
    // Falling lowers y, so each distance is the earlier height minus the later one. A fall that
    // slows down covers more in its first half second than in its second.
    const float firstHalf = y0 - y();
    const float y1 = y();
    Run(0.5);
    EXPECT_GT(firstHalf, 0);
    EXPECT_GT(firstHalf, y1 - y());
    // The same half second covers more ground with a shorter fall duration.
    MoveEgg::moveEgg = 5;
    // The egg is a second into its fall and already slower, yet with the duration cut from 20 to 5
    // it must cover more than twice the first half second. So the new value has to take effect in
    // mid-fall, without a new release.
    const float y2 = y();
    Run(0.5);
    EXPECT_GT(y2 - y(), 2 * firstHalf);
}

TEST(PaletteSymbolTest, ShowsTheSymbolOfTheSourceColourAndNothingElse) {
    engine::World world;
    world.CreateScene("Test");
    auto* source = world.CreateObject("Egg")->AddComponent<Image>();
    GameObject* o = world.CreateObject("Symbol");
    auto* image = o->AddComponent<Image>();
    auto* symbol = o->AddComponent<PaletteSymbol>();
    symbol->source = source;
    // The two lists run in parallel: the position of the matching colour picks the sprite.
    symbol->colors = {kRed, kBlue};
    symbol->symbols = {{"triangle.svg"}, {"circle.svg"}};
    struct Case {
        Color colour;
        bool sourceShown;
        bool shown;
        const char* sprite;
    };
    // The third row is off from kBlue by 0.0005 and 0.001 and must still match, so the comparison
    // has to allow a small difference. Green matches no entry and hides the symbol; a hidden
    // source hides it even when its colour is in the list.
    for (const Case c : {Case{kRed, true, true, "triangle.svg"}, Case{kBlue, true, true, "circle.svg"},
                         Case{{0.0005f, 0, 0.999f, 1}, true, true, "circle.svg"},  // hex and decimal spellings
                         Case{{0, 1, 0, 1}, true, false, nullptr}, Case{kRed, false, false, nullptr}}) {
        source->SetColor(c.colour);
        source->SetEnabled(c.sourceShown);
        // One frame lets the symbol pick up the source's new state.
        world.Tick(0.02);
        EXPECT_EQ(image->enabled(), c.shown);
        // A null sprite marks a row whose symbol is hidden, and then the path it still holds
        // doesn't matter.
        if (c.sprite) {
            EXPECT_EQ(image->sprite.path, c.sprite);
        }
    }
}

TEST(Dropper, DropsItsObjectsInTurnAlongItsWidth) {
    engine::World world;
    world.CreateScene("Test");
    GameObject* o = world.CreateObject("Dropper");
    // Off while its fields are filled in, because switching it on is what hides the objects and
    // starts the timed drops.
    o->SetActive(false);
    o->transform().SetSizeDelta({600, 50});
    o->transform().SetAnchoredPosition({0, 400});
    o->AddComponent<Image>();
    auto* dropper = o->AddComponent<GeneratorObjects>();
    dropper->delayTime = 1;
    dropper->timeInitial = 0.5f;
    std::vector<Image*> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(world.CreateObject("Object" + std::to_string(i))->AddComponent<Image>());
        dropper->objects.push_back(objects.back());
    }
    o->SetActive(true);
    for (Image* image : objects) {
        EXPECT_FALSE(image->enabled());
        // Waiting objects are parked at 2450, far above the dropper's 400, so the height tells a
        // dropped object from a waiting one.
        EXPECT_FLOAT_EQ(image->transform().localPosition().y, 2450);
    }
    std::vector<int> order;
    // 200 frames of 0.02 make 4 seconds. With a first wait of 0.5 and a gap of 1 the drops come
    // near 0.5, 1.5, 2.5 and 3.5, so the fourth goes round to object 0.
    for (int frame = 0; frame < 200; ++frame) {
        world.Tick(0.02);
        // A drop shows as an object placed at the dropper's height; move it off to see the next.
        for (int i = 0; i < 3; ++i) {
            Image* image = objects[static_cast<std::size_t>(i)];
            if (image->enabled() && image->transform().localPosition().y == 400) {
                order.push_back(i);
                // Keeps x as the drop set it, since the range check at the end reads it.
                image->transform().SetLocalPosition({image->transform().localPosition().x, 2450, 0});
            }
        }
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    // Half of the dropper's width of 600 on either side of its middle.
    for (Image* image : objects) EXPECT_LE(std::abs(image->transform().localPosition().x), 300);
}

TEST(LevelUpRule, SpeedsUpAtScoresOneElevenTwentyOneAndStopsAtItsFloor) {
    engine::World world;
    world.CreateScene("Test");
    auto* s = world.CreateObject("Score")->AddComponent<Score>();
    auto* rule = world.CreateObject("LevelUp")->AddComponent<LevelUp>();
    rule->score = s;
    // Any value other than 20 would do: it shows that OnEnable puts the start duration back.
    MoveEgg::moveEgg = 3;
    rule->OnEnable();
    EXPECT_FLOAT_EQ(MoveEgg::moveEgg, 20);
    struct Row {
        int score;
        float duration;
    };
    std::vector<Row> rows;
    for (int points = 1; points <= 260; ++points) {
        s->score = points;
        rule->AdjustLevel();
        rows.push_back({points, MoveEgg::moveEgg});
    }
    // A step down comes at scores 1, 11, 21 and so on, and row 10 shows that nothing changes in
    // between. Score 101 is the eleventh step, giving 20 - 11 = 9, and 181 the nineteenth, giving
    // 1. The twentieth, at 191, would reach 0 and is held at kMinimumMoveEgg, where the duration
    // stays up to 260.
    for (const Row expected : {Row{1, 19}, Row{10, 19}, Row{11, 18}, Row{21, 17}, Row{101, 9}, Row{181, 1},
                               Row{191, MoveEgg::kMinimumMoveEgg}, Row{260, MoveEgg::kMinimumMoveEgg}})
        EXPECT_FLOAT_EQ(rows[static_cast<std::size_t>(expected.score - 1)].duration, expected.duration)
            << "score " << expected.score;
    // Even at the fastest level a fall must keep a length above zero.
    EXPECT_GT(MoveEgg::FallDuration(), 0);
}

TEST_F(EggsGame, TheCountdownShowsItsTextsThenStartsPlayAtEightSeconds) {
    auto* text = world.CreateObject("GoText", screens[1])->AddComponent<Text>();
    auto* ready = screens[1]->AddComponent<Ready>();
    ready->goText = text;
    ready->manager = manager;
    // The second round checks that the countdown begins again at "Listos" after a full run, and
    // that EnableGo takes down the Game screen the first round left on.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->EnableGo();
        struct At {
            double t;
            const char* text;
        };
        // EnableGo has just started the countdown, so the times given to RunTo count from this
        // moment.
        now = 0;
        // "Listos" holds for two seconds, the digits change once a second and "Go" holds from 6 to
        // 8. The samples fall just after each change, and also just before "Listos" and "Go" end.
        for (const At at : {At{0.02, "Listos"}, At{1.96, "Listos"}, At{2.04, "3"}, At{3.04, "2"}, At{4.04, "1"},
                            At{5.04, "0"}, At{6.04, "Go"}, At{7.96, "Go"}}) {
            RunTo(at.t);
            EXPECT_EQ(text->text, at.text) << "t = " << at.t;
        }
        EXPECT_FALSE(screens[7]->activeSelf());
        RunTo(8.04);
        EXPECT_FALSE(screens[1]->activeSelf());
        EXPECT_TRUE(screens[7]->activeSelf());
        EXPECT_FLOAT_EQ(ready->indexGo, 4);
        EXPECT_FLOAT_EQ(text->transform().localPosition().y, 700);
    }
}

TEST_F(EggsGame, GameOverInvokesFinishGameThenSwitchesInOrder) {
    manager->EnableGo();
    manager->EnableGame();
    journal.lines.clear();
    manager->finishGame.AddListener([this] { journal.lines.push_back("finishGame"); });
    manager->StartRoutine(manager->EnableGameOver());
    // StartRoutine runs the routine up to its first wait at once, so finishGame is heard before
    // any time has passed and before any screen changes.
    EXPECT_EQ(journal.lines, std::vector<std::string>{"finishGame"});
    Run(0.32);
    // Go was already off, so only the real switches show.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"finishGame", "on GameOver", "off Game", "off Score"}));
}

// The best-score file in a data folder of the test's own.
class BestScoreFile : public ::testing::Test {
protected:
    // The data folder is a setting of the whole process, so it is pointed at this test's temporary
    // folder before the panel exists.
    void SetUp() override {
        dir = folder.path();
        engine::paths::SetDataFolder(dir.string());
        world.CreateScene("Test");
        panel = world.CreateObject("GameOver")->AddComponent<PanelGameOver>();
        // The listener keeps a pointer to this fixture. TearDown has to remove it, or a later log
        // line would write into a destroyed object.
        logId = engine::log::AddListener([this](engine::log::Level level, std::string_view line) {
            if (level == engine::log::Level::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override { engine::log::RemoveListener(logId); }
    // When the write fails, ASSERT_TRUE leaves this helper and not the test that called it; the
    // test is marked failed but runs on.
    void WriteRaw(const std::string& bytes) { ASSERT_TRUE(engine::WriteFileAtomic(SaveLoadManager::Path(), bytes)); }

    // Declared first and so destroyed last, after the world and the panel that use the folder.
    testsupport::TempFolder folder{"eggs-test"};
    std::filesystem::path dir;
    engine::World world;
    PanelGameOver* panel = nullptr;
    std::vector<std::string> errors;
    int logId = 0;
};

TEST_F(BestScoreFile, SavesTheExactRecordInTheGamesOwnFolder) {
    panel->valueMaxScore = 300;
    panel->Save();
    EXPECT_EQ(SaveLoadManager::Path(), (dir / "RainingEggs" / "Highscore.sav").string());
    auto bytes = engine::ReadFile(SaveLoadManager::Path());
    ASSERT_TRUE(bytes);
    // The length of 76 is given because the record holds zero bytes, at which a plain C string
    // would end. The literal is split before dataScore since d and a are hex digits and would be
    // read as part of the escape before them.
    std::string expected("\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00"
                         "\x0C\x02\x00\x00\x00\x0Czumbalo_eggs"
                         "\x05\x01\x00\x00\x00\x0APlayerData\x01\x00\x00\x00\x09"
                         "dataScore\x00\x08\x02\x00\x00\x00"
                         "\x2C\x01\x00\x00\x0B",
                         76);
    EXPECT_EQ(*bytes, expected);
    // Zeroed so that the 300 has to come back from the file.
    panel->valueMaxScore = 0;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 300);
}

TEST_F(BestScoreFile, NoFileGivesZeroWithALogLine) {
    // A missing file resets the best score, unlike an unreadable one, which leaves it alone. The
    // 12 shows that Load really writes the zero.
    panel->valueMaxScore = 12;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "File does not exist.");
}

TEST_F(BestScoreFile, UnreadableFilesLeaveTheBestScoreAsItWas) {
    const std::string good = engine::serial::WriteInt32Record({"zumbalo_eggs", "PlayerData", {{"dataScore", 9}}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry is wrong in its own way: three bytes short, far too long, another class name, one
    // member too many, not this format at all, and a file with no bytes, which is not the same as
    // no file.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 3)},
        {"oversized", good + std::string(100000, 'x')},
        {"another game's class", engine::serial::WriteInt32Record({"zumbalo_bird", "BirdData", {{"dataScore", 9}}})},
        {"an extra member", engine::serial::WriteInt32Record({"x", "PlayerData", {{"dataScore", 9}, {"b", 1}}})},
        {"foreign", "<PlayerData><dataScore>9</dataScore></PlayerData>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(c.bytes);
        // The errors are cleared so that each case has to log its own. 41 is neither the 9 in the
        // records nor the 0 of a missing file, so finding it again means Load left the score
        // alone.
        errors.clear();
        panel->valueMaxScore = 41;
        panel->Load();
        EXPECT_EQ(panel->valueMaxScore, 41);
        EXPECT_FALSE(errors.empty());
    }
}

// A damaged file holding a best of 50, then a game of 2 points: the save at game over must not
// take the 50 with it.
TEST_F(BestScoreFile, ADamagedFileIsKeptAsideThroughTheNextGameOver) {
    // 75 of the record's 76 bytes: one missing byte is enough to make it unreadable.
    const std::string damaged =
        engine::serial::WriteInt32Record({"zumbalo_eggs", "PlayerData", {{"dataScore", 50}}}).substr(0, 75);
    WriteRaw(damaged);
    auto* s = world.CreateObject("Score")->AddComponent<Score>();
    panel->score = s;
    panel->valueMaxScore = 0;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 0);
    s->score = 2;
    // Off and on shows the panel as a finished game would. It takes the 2 points as the new best,
    // since the failed load left the best at 0, and Save then writes them.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
    panel->Save();

    // The damaged bytes live on unchanged under a second name, while the save file itself can be
    // read again and holds the 2.
    EXPECT_EQ(engine::ReadFile(SaveLoadManager::Path() + ".unreadable"), damaged);
    panel->valueMaxScore = 0;
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 2);
}

// The data folder's own "/Highscore.sav" is where the file used to be, for this game and the
// bird game alike: this game takes only its own record from there, and only once.
TEST_F(BestScoreFile, AnEarlierFileInTheDataFolderIsTakenIntoTheGamesOwnFolder) {
    // The record's first name, "old", is not the one this game writes, yet the record is accepted,
    // so that name doesn't decide whose record it is.
    const std::string earlier = engine::serial::WriteInt32Record({"old", "PlayerData", {{"dataScore", 44}}});
    const std::string shared = (dir / "Highscore.sav").string();
    EXPECT_EQ(SaveLoadManager::SharedPath(), shared);
    folder.Write("Highscore.sav", earlier);
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 44);
    EXPECT_EQ(engine::ReadFile(shared), earlier);
    panel->valueMaxScore = 0;
    // No Save has been called, so with the shared file gone the 44 has to come from a copy that
    // the first Load made in the game's own folder.
    std::filesystem::remove(shared);
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 44);

    const std::string bird =
        engine::serial::WriteInt32Record({"zumbalo_bird", "Zumbalo.Nubo.PlayerData", {{"dataScore", 9}}});
    // With its own file gone the game turns to the shared one again, finds the bird game's class
    // name there and counts it as no score: 44 becomes 0.
    std::filesystem::remove(SaveLoadManager::Path());
    folder.Write("Highscore.sav", bird);
    panel->Load();
    EXPECT_EQ(panel->valueMaxScore, 0);
    EXPECT_EQ(engine::ReadFile(shared), bird);
}

TEST_F(BestScoreFile, GameOverPanelTexts) {
    auto* s = world.CreateObject("Score")->AddComponent<Score>();
    GameObject* texts = world.CreateObject("Texts");
    panel->newScore = world.CreateObject("New", texts)->AddComponent<Text>();
    panel->maxScore = world.CreateObject("Max", texts)->AddComponent<Text>();
    panel->score = s;
    struct Case {
        int best, points;
        const char* newText;
        const char* maxText;
    };
    // A best below the new points is raised to them, and an equal or higher one stays: 5 against
    // 12 shows 12, 5 against 0 keeps 5.
    for (const Case c : {Case{5, 0, "Puntaje: 0", "Máximo Puntaje: 5"}, Case{5, 12, "Puntaje: 12", "Máximo Puntaje: 12"},
                         Case{12, 12, "Puntaje: 12", "Máximo Puntaje: 12"}}) {
        panel->valueMaxScore = c.best;
        s->score = c.points;
        // The texts are written when the panel is shown, so each case needs a new showing.
        panel->gameObject().SetActive(false);
        panel->gameObject().SetActive(true);
        EXPECT_EQ(panel->newScore->text, c.newText);
        EXPECT_EQ(panel->maxScore->text, c.maxText);
    }
}

class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        world.CreateScene("Test");
        world.AddSystem<engine::tween::Tweens>(world);
        GameObject* o = world.CreateObject("Panel");
        o->SetActive(false);
        // The resting place, left of the middle. The panel slides from here to x = 0 and keeps its
        // height of 100.
        o->transform().SetAnchoredPosition({-1200, 100});
        image = o->AddComponent<Image>();
        panel = o->AddComponent<Zumbalo::Ovilo::PanelStart>();
        panel->panel = image;
        icon = world.CreateObject("Icon", o)->AddComponent<Image>();
    }
    float X() const { return image->transform().localPosition().x; }
    void Run(double seconds) { world.Advance(seconds, 0.02); }

    engine::World world;
    Image* image = nullptr;
    Image* icon = nullptr;
    Zumbalo::Ovilo::PanelStart* panel = nullptr;
};

TEST_F(Panels, ShowingSlidesInWithAnOvershootFromTheRestingPlace) {
    image->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(X(), -1200);
    float most = -1200;
    // Looks at each of the 40 frames, 0.8 seconds in all, because the overshoot is a peak that a
    // check at the end would miss.
    for (int i = 0; i < 40; ++i) {
        Run(0.02);
        most = std::max(most, X());
    }
    EXPECT_GT(most, 1) << "out-back passes the middle";
    EXPECT_NEAR(X(), 0, 1e-3);
    EXPECT_NEAR(image->transform().localPosition().y, 100, 1e-3);
    // Shown again while in the middle: back to rest, and in again.
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(X(), -1200);
}

TEST_F(Panels, AnIconIsDeafForASecondThenThePanelSlidesOutRight) {
    image->gameObject().SetActive(true);
    // The slide-in is over by now, so any later movement is the slide-out.
    Run(1);
    panel->OrderButton(icon);
    EXPECT_FALSE(icon->raycastTarget);
    Run(0.98);
    EXPECT_FALSE(icon->raycastTarget);
    Run(0.04);
    EXPECT_TRUE(icon->raycastTarget);
    // After the icon's second comes 0.8 for the slide, which ends at x = 1000, on the other side
    // from where the panel came in.
    Run(0.8);
    EXPECT_NEAR(X(), 1000, 1e-3);
}

// Hiding a panel stops its icon routines before their second is over; the icons must not
// stay deaf for the rest of the visit. Both kinds of icon routine, hidden mid-way.
TEST_F(Panels, HidingThePanelWithinAnIconsSecondGivesTheIconItsTouchesBack) {
    using Zumbalo::Ovilo::PanelConfiguration;
    using Zumbalo::Ovilo::PanelStart;
    GameObject* o = &image->gameObject();
    auto* config = o->AddComponent<PanelConfiguration>();
    config->panel = image;
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and get what they
        // act on as arguments.
        void (*order)(PanelStart*, PanelConfiguration*, Image*);
    };
    const Case cases[] = {
        {"icon routine", [](PanelStart* start, PanelConfiguration*, Image* i) { start->OrderButton(i); }},
        {"music switch", [](PanelStart*, PanelConfiguration* c, Image* i) { c->OrderButton2(i); }},
        {"effects switch", [](PanelStart*, PanelConfiguration* c, Image* i) { c->OrderButton3(i); }},
    };
    // The icon's place at rest, to which it has to return when its routine is cut short.
    icon->transform().SetLocalPosition({40, -300, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        o->SetActive(true);
        Run(1);
        c.order(panel, config, icon);
        icon->transform().SetLocalPosition({40, -150, 0});  // where a punch tween has it
        ASSERT_FALSE(icon->raycastTarget);
        // Well inside the icon's second, so hiding the panel interrupts the routine.
        Run(0.4);
        o->SetActive(false);
        EXPECT_TRUE(icon->raycastTarget);
        EXPECT_NEAR(icon->transform().localPosition().y, -300, 1e-3);
        o->SetActive(true);
        // Longer than the icon's second, so a routine that outlived the hiding would show itself
        // here.
        Run(2);
        EXPECT_TRUE(icon->raycastTarget);
        o->SetActive(false);
    }
}

// Once an icon sends the panel out, its other buttons must not open a panel over the game.
TEST_F(Panels, APanelSentOutByItsIconTakesNoTapsUntilShownAgain) {
    auto* group = image->gameObject().AddComponent<engine::ui::CanvasGroup>();
    image->gameObject().SetActive(true);
    Run(1);
    EXPECT_TRUE(group->interactable);
    panel->OrderButton(icon);
    EXPECT_FALSE(group->interactable);
    // The icon's second and half a second of the slide: the group stays shut through both, and a
    // new showing opens it again.
    Run(1.5);
    EXPECT_FALSE(group->interactable) << "still on its way out";
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    EXPECT_TRUE(group->interactable);
}

TEST(SoundSwitches, MusicAndEffectsToggleAndTheSwitchPictureFollows) {
    engine::World world;
    world.CreateScene("Test");
    GameObject* root = world.CreateObject("Sounds");
    auto* sounds = root->AddComponent<Sounds>();
    auto* button = world.CreateObject("Button", root)->AddComponent<engine::audio::AudioSource>();
    sounds->audiosButton = {button};
    std::vector<Egg*> eggs;
    for (int i = 0; i < 2; ++i) {
        GameObject* e = world.CreateObject("Egg", root);
        auto* egg = e->AddComponent<Egg>();
        egg->SetAudioClick(world.CreateObject("Click", e)->AddComponent<engine::audio::AudioSource>());
        egg->SetAudioColFloor(world.CreateObject("Land", e)->AddComponent<engine::audio::AudioSource>());
        eggs.push_back(egg);
    }
    sounds->audiosEgg = {eggs[0]};  // egg 1 is left out of the list
    auto* config = world.CreateObject("Config", root)->AddComponent<Zumbalo::Ovilo::PanelConfiguration>();
    config->sounds = sounds;
    config->imageSound = world.CreateObject("Picture", root)->AddComponent<Image>();
    config->spriteEnableSound.path = "on.svg";
    config->spriteDisableSound.path = "off.svg";
    auto* icon = world.CreateObject("Icon", root)->AddComponent<Image>();

    // A press is two calls, the state change and the icon's routine. Afterwards 1 goes with the
    // "off" picture and 0 with the "on" picture.
    config->ValidateClikcSound();
    config->OrderButton2(icon);
    EXPECT_EQ(config->validateClickSound, 1);
    EXPECT_EQ(config->imageSound->sprite.path, "off.svg");
    // Lets the icon's second run out before it is pressed again.
    world.Advance(1.1, 0.02);
    config->ValidateClikcSound();
    config->OrderButton2(icon);
    EXPECT_EQ(config->validateClickSound, 0);
    EXPECT_EQ(config->imageSound->sprite.path, "on.svg");

    // Mutes the listed button sound and both sounds of the listed egg, while egg 1 keeps its
    // sound. The second call undoes it.
    config->ValidateClickAudio();
    EXPECT_TRUE(button->mute);
    EXPECT_TRUE(eggs[0]->AudioClick()->mute);
    EXPECT_TRUE(eggs[0]->AudioColFloor()->mute);
    EXPECT_FALSE(eggs[1]->AudioClick()->mute);
    config->ValidateClickAudio();
    EXPECT_FALSE(button->mute);
    EXPECT_FALSE(eggs[0]->AudioColFloor()->mute);
}

TEST(Intro, TheMascotEndsHighAndTheStartPanelShowsAfterTwoPointNineSeconds) {
    engine::World world;
    world.CreateScene("Test");
    world.AddSystem<engine::tween::Tweens>(world);
    auto* manager = world.CreateObject("Manager")->AddComponent<ManagerGame>();
    GameObject* start = world.CreateObject("Start");
    start->SetActive(false);
    manager->start = start;
    GameObject* intro = world.CreateObject("Intro");
    auto* pipo = world.CreateObject("Pipo", intro)->AddComponent<Image>();
    // Starts invisible, so the alpha of 1 at the end has to come from the animation.
    pipo->SetAlpha(0);
    auto* anim = intro->AddComponent<AnimationPipo>();
    anim->manager = manager;
    anim->pipo = pipo;
    // Each of the four waits ends on the first frame past its deadline, so allow a frame apiece.
    world.Advance(2.84, 0.02);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(start->activeSelf());
    // 2.9 seconds of waits and up to four late frames of 0.02 make 2.98, inside the 3.00 reached
    // here.
    world.Advance(0.16, 0.02);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(start->activeSelf());
    const engine::Vec3 p = pipo->transform().localPosition();
    EXPECT_NEAR(p.y, 1500, 1e-3);
    EXPECT_NEAR(pipo->color.a, 1, 1e-6);
}

TEST(Vibration, GoesThroughThePlatformBridge) {
    engine::World world;
    world.CreateScene("Test");
    auto* egg = world.CreateObject("Vibration")->AddComponent<VibrationEgg>();
    // The check compares with this count, so it doesn't depend on what the device counted before.
    const int before = world.device().vibrationCount();
    egg->Vibrate(250);
    EXPECT_EQ(world.device().vibrationCount(), before + 1);
    EXPECT_TRUE(VibrationEgg::Vibrator);
}

}  // namespace
