/*
 * Checks the order in which the bird game switches its screens, and what the countdown, panels and
 * intro do when they are shown. ManagerGame calls turn screen objects on and off, the fixture's
 * journal records each change as a line, and the components on those objects react to being shown.
 * Because of this the order matters: a panel that reads the score has to appear before the score
 * is hidden and cleared. Tests wire the components by hand, call the manager and run simulated
 * time past each delay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/games/bird/play_field.hpp"

namespace birdtest {
namespace {

using Lines = std::vector<std::string>;

// --- screens -------------------------------------------------------------------------------------

TEST_F(PlayField, EachScreenSwitchesItsObjectsInItsOrder) {
    // The lambdas below capture nothing, which lets them convert to the plain function pointer in
    // call.
    struct Case {
        const char* op;
        void (*call)(ManagerGame&);
        Lines lines;
    };
    const Case cases[] = {
        {"EnableStart",
         [](ManagerGame& m) { m.EnableStart(); },
         {"on Start", "off GameOver", "off HighScore", "off Settings", "on BackGroundUI", "off Game",
          "off Ready", "off Score", "off CountApple"}},
        {"EnableReady",
         [](ManagerGame& m) { m.EnableReady(); },
         {"on Ready", "on Game", "off GameOver", "off Score", "off CountApple", "off BackGroundUI",
          "off Start"}},
        {"EnableGame",
         [](ManagerGame& m) { m.EnableGame(); },
         {"on Score", "on CountApple", "off Ready", "off GameOver"}},
        {"EnableHighScore", [](ManagerGame& m) { m.EnableHighScore(); }, {"on HighScore", "off Start"}},
        {"EnableSettings", [](ManagerGame& m) { m.EnableSettings(); }, {"on Settings", "off Start"}},
        {"Home", [](ManagerGame& m) { m.Home(); }, {"on Home", "off BackGroundUI", "off Start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        // Each object starts the other way round, so every step of the operation shows.
        for (const std::string& line : c.lines) {
            // Searching backwards from position 0 is a prefix test. For "off Game" it is false, so
            // four characters are skipped to leave the name Game, and that object is switched on
            // beforehand.
            const bool on = line.rfind("on ", 0) == 0;
            for (GameObject* s : screens)
                if (s->name == line.substr(on ? 3 : 4)) s->SetActive(!on);
        }
        // Drops the lines written by the preparation, so that only the operation's own changes are
        // compared.
        journal.lines.clear();
        c.call(*manager);
        EXPECT_EQ(journal.lines, c.lines);
    }
}

TEST_F(PlayField, GameOverInvokesFinishGameWaitsWhileTheBirdFliesThenSwitchesInOrder) {
    Lines order;
    manager->finishGame.AddListener([&] { order.push_back("finishGame"); });
    auto* panel = screens[kGameOver]->AddComponent<PanelGameOver>();
    panel->newScore = world.CreateObject("New", screens[kGameOver])->AddComponent<Text>();
    // The panel reads its points from this score when it is shown, so it must be set before the
    // game-over screen appears.
    panel->score = score;
    Play();
    Run(1.0);
    manager->EnableGameOver();
    EXPECT_EQ(order, Lines{"finishGame"});
    const float x = At(bird).x;
    const float points = score->scoreCount;
    // Stops at 0.28 s of the 0.3 s wait, where bird and score still advance: 0.28 s at two points
    // a second is 0.56. The next run goes past the wait.
    Run(0.28);
    EXPECT_FALSE(On(kGameOver));
    EXPECT_GT(At(bird).x, x + 100);
    EXPECT_GT(score->scoreCount, points + 0.5f);
    Run(0.04);
    EXPECT_EQ(journal.lines,
              (Lines{"on BackGroundUI", "on GameOver", "off Game", "off Score", "off CountApple"}));
    // The panel read the score before it was cleared: 2.6 points make 3.
    EXPECT_EQ(panel->newScore->text, "Puntaje: 3");
    EXPECT_EQ(score->scoreCount, 0);
    EXPECT_FALSE(bird->isMove);
}

// --- countdown -------------------------------------------------------------------------------------

class Countdown : public PlayField {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the screens, the bird and the manager used
        // below are made there.
        PlayField::SetUp();
        screens[kReady]->AddComponent<Image>();
        // Go sits on the ready screen itself, so showing that screen is what starts the count.
        go = screens[kReady]->AddComponent<Go>();
        go->moveBird = bird;
        go->manager = manager;
        go->text = world.CreateObject("Number", screens[kReady])->AddComponent<Text>();
    }
    Go* go = nullptr;
};

TEST_F(Countdown, ShowsThreeTwoOneZeroASecondEachAndTheBirdFliesAtFourSeconds) {
    manager->EnableReady();
    struct Step {
        double at;
        const char* text;
    };
    double now = 0;
    for (const Step s : {Step{0, "3"}, Step{0.98, "3"}, Step{1.02, "2"}, Step{2.02, "1"}, Step{3.02, "0"},
                         Step{3.98, "0"}}) {
        // The table holds times since the start, so only the difference is run, for example 0.04 s
        // from 0.98 to 1.02. Each such pair surrounds the change of a digit.
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(go->text->text, s.text);
        EXPECT_TRUE(On(kReady));
        EXPECT_FALSE(bird->isMove);
        EXPECT_EQ(At(bird), Vec3(0, -500, 0));
    }
    journal.lines.clear();
    // Reaches 4.02 s. The 0 is held for a full second before the bird is released, so four digits
    // take four seconds.
    Run(0.04);
    EXPECT_TRUE(bird->isMove);
    EXPECT_EQ(journal.lines, (Lines{"on Score", "on CountApple", "off Ready"}));
    EXPECT_EQ(go->time, 0);
    // The panel was sent on its turn out before it went, so it turns in again next time.
    Run(0.6);
    EXPECT_NEAR(go->transform().localEulerAngles().y, -90, 1e-3);
}

TEST_F(Countdown, ASecondCountdownStartsAgainFromThree) {
    manager->EnableReady();
    // Leaves the first count partway through. The second must show 3 and take its full four
    // seconds, not the 1.5 s that were left.
    Run(2.5);
    manager->EnableStart();
    manager->EnableReady();
    EXPECT_EQ(go->text->text, "3");
    Run(4.04);
    EXPECT_TRUE(bird->isMove);
}

// --- panels ---------------------------------------------------------------------------------------

TEST_F(PlayField, APanelTurnsIntoViewOnceAndShowsAtOnceWhenShownAgainWithoutClosing) {
    screens[kStart]->AddComponent<Image>();
    auto* start = screens[kStart]->AddComponent<PanelStart>();
    auto angle = [&] { return start->transform().localEulerAngles().y; };
    manager->EnableStart();
    EXPECT_EQ(start->panel.Get(), screens[kStart]->GetComponent<Image>());
    EXPECT_FLOAT_EQ(angle(), -90);
    // Half of the 0.6 s turn brings the panel from -90 to about -45 degrees, so it turns at an
    // even rate.
    Run(0.3);
    EXPECT_NEAR(angle(), -45, 1.5);
    Run(0.32);
    EXPECT_FLOAT_EQ(angle(), 0);
    // Leaving without the closing turn keeps the angle at 0, which is why the next show has
    // nothing to animate.
    manager->EnableHighScore();
    manager->EnableStart();
    EXPECT_FLOAT_EQ(angle(), 0);
    // Closed as it goes: the turn out goes on while it is hidden, and the next show turns in again.
    start->BuildAnimationPanelClose();
    manager->EnableHighScore();
    Run(0.7);
    EXPECT_FLOAT_EQ(angle(), -90);
    manager->EnableStart();
    // A turn of 90 degrees in 0.6 s covers about 3 degrees in 0.02 s, so the panel should be near
    // -87.
    Run(0.02);
    EXPECT_LT(angle(), -80);
    Run(0.62);
    EXPECT_FLOAT_EQ(angle(), 0);
}

TEST_F(PlayField, TheGameOverPanelRoundsHalvesToEvenAndKeepsTheHigherBest) {
    screens[kGameOver]->AddComponent<Image>();
    auto* panel = screens[kGameOver]->AddComponent<PanelGameOver>();
    panel->newScore = world.CreateObject("New", screens[kGameOver])->AddComponent<Text>();
    panel->maxScore = world.CreateObject("Max", screens[kGameOver])->AddComponent<Text>();
    panel->score = score;
    struct Case {
        float points;
        const char* newText;
        const char* maxText;
    };
    // A first play with no best yet, then lower and higher plays.
    for (const Case c : {Case{12.5f, "Puntaje: 12", "Máximo Puntaje: 12"},
                         Case{13.5f, "Puntaje: 14", "Máximo Puntaje: 14"},
                         Case{3.4f, "Puntaje: 3", "Máximo Puntaje: 14"},
                         Case{0, "Puntaje: 0", "Máximo Puntaje: 14"}}) {
        SCOPED_TRACE(c.points);
        // The texts are filled in when the screen is shown, so it is switched off and on for each
        // case. The best carries over between cases: 12, then 14, and the lower plays leave it at
        // 14.
        screens[kGameOver]->SetActive(false);
        score->scoreCount = c.points;
        screens[kGameOver]->SetActive(true);
        EXPECT_EQ(panel->newScore->text, c.newText);
        EXPECT_EQ(panel->maxScore->text, c.maxText);
    }
    EXPECT_EQ(panel->valueMaxScore, 14);
}

TEST_F(PlayField, TheBestScorePanelShowsTheGameOverPanelsBest) {
    auto* over = screens[kGameOver]->AddComponent<PanelGameOver>();
    screens[kHighScore]->AddComponent<Image>();
    auto* best = screens[kHighScore]->AddComponent<PanelHighScore>();
    // The panel keeps no best of its own and reads valueMaxScore from the game-over panel, whose
    // screen is not shown in this test.
    best->gameOver = over;
    best->textHighScore = world.CreateObject("Value", screens[kHighScore])->AddComponent<Text>();
    manager->EnableHighScore();
    EXPECT_EQ(best->textHighScore->text, "Máximo Puntaje: 0");
    // Hides the best-score screen so that the next call is a fresh show. The text is read on
    // showing, so 57 would not appear otherwise.
    manager->EnableStart();
    over->valueMaxScore = 57;
    manager->EnableHighScore();
    EXPECT_EQ(best->textHighScore->text, "Máximo Puntaje: 57");
}

TEST_F(PlayField, SettingsSwitchMusicAndEffectsApartAndTheirPicturesFollow) {
    auto* settings = screens[kSettings]->AddComponent<PanelSettings>();
    settings->sounds = sounds;
    settings->imageSound = world.CreateObject("Music", screens[kSettings])->AddComponent<Image>();
    settings->imageAudio = world.CreateObject("Effects", screens[kSettings])->AddComponent<Image>();
    settings->spriteEnableSound.path = "music_on.svg";
    settings->spriteDisableSound.path = "music_off.svg";
    settings->spriteEnableAudio.path = "sound_on.svg";
    settings->spriteDisableAudio.path = "sound_off.svg";
    sounds->PlaySoundGeneral();
    manager->EnableSettings();

    // The counter goes from 0 to 1 and back to 0, where 1 stands for switched off. The music is
    // stopped here, not muted.
    settings->ValidateClickSound();
    EXPECT_EQ(settings->validateClickSound, 1);
    EXPECT_EQ(settings->imageSound->sprite.path, "music_off.svg");
    EXPECT_FALSE(music->isPlaying());
    Run(0.5);
    settings->ValidateClickSound();
    EXPECT_EQ(settings->validateClickSound, 0);
    EXPECT_EQ(settings->imageSound->sprite.path, "music_on.svg");
    EXPECT_TRUE(music->isPlaying());

    // The effects switch has its own counter and only mutes, so the music must go on playing while
    // the hit sound is silent.
    settings->ValidateClickAudio();
    EXPECT_EQ(settings->imageAudio->sprite.path, "sound_off.svg");
    EXPECT_TRUE(hit->mute);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(music->isPlaying());
    settings->ValidateClickAudio();
    EXPECT_EQ(settings->validateClickAudio, 0);
    EXPECT_FALSE(hit->mute);
    settings->PlayButtonSound(click);
    EXPECT_TRUE(click->isPlaying());
}

// --- intro ---------------------------------------------------------------------------------------

TEST_F(PlayField, TheIntroHopsBouncesAndFliesOffThenTheStartPanelAndMusicAfterTwoPointNineSeconds) {
    GameObject* intro = world.CreateObject("Intro", root);
    auto* pipo = world.CreateObject("Pipo", intro)->AddComponent<Image>();
    // The picture begins below its resting height and fully transparent, so both the rise and the
    // fade can be seen.
    pipo->transform().SetAnchoredPosition({0, -700});
    pipo->SetAlpha(0);
    auto* anim = intro->AddComponent<AnimationPipo>();
    anim->manager = manager;
    anim->pipo = pipo;
    anim->sounds = sounds;
    auto y = [&] { return pipo->transform().localPosition().y; };
    Run(0.5);
    EXPECT_GT(pipo->color.a, 0.6f);
    // Each move takes 0.6 s and the next waits 0.8 s: up to 266, a bounce down to 0, then off the
    // top. Each wait ends on the first frame past its deadline, so the checks allow a frame apiece.
    Run(0.7);
    EXPECT_NEAR(y(), 266, 1e-3);
    EXPECT_NEAR(pipo->color.a, 1, 1e-6);
    Run(0.8);
    EXPECT_NEAR(y(), 0, 1e-3);
    Run(0.8);
    EXPECT_NEAR(y(), 3000, 1e-3);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(On(kStart));
    EXPECT_FALSE(music->isPlaying());
    // The checks above end at 2.8 s, with the picture gone but the intro still active. This run
    // reaches 3.0 s, past the 2.9 s at which the start screen and the music take over.
    Run(0.2);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(On(kStart));
    EXPECT_TRUE(On(kBackGroundUI));
    EXPECT_TRUE(music->isPlaying());
    // Once per visit: showing the intro again plays nothing.
    manager->EnableHighScore();
    intro->SetActive(true);
    Run(3.0);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(On(kStart));
}

}  // namespace
}  // namespace birdtest
