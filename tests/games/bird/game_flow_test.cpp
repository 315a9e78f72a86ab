/*
 * Drives the bird game's manager, panels, settings and intro on the PlayField scene and checks
 * what shows, turns and sounds. The tests call the manager or a panel directly, then step the
 * clock with Run where a turn or a wait has to pass. Screen order is read from the journal the
 * witnesses fill; the other tests read transforms, pictures and audio sources.
 */
#include <gtest/gtest.h>

#include "tests/games/bird/play_field.hpp"

namespace birdtest {
namespace {

using Lines = std::vector<std::string>;

// --- screens -------------------------------------------------------------------------------------

TEST_F(PlayField, EachScreenSwitchesItsObjectsInItsOrder) {
    // The lambdas capture nothing, so they convert to plain function pointers; op only names the
    // failing case.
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
            // A line is the switch and the object's name, so the name starts at 3 after "on " and
            // at 4 after "off ".
            const bool on = line.rfind("on ", 0) == 0;
            for (GameObject* s : screens)
                if (s->name == line.substr(on ? 3 : 4)) s->SetActive(!on);
        }
        // The preparing switches above were written down as well, so they are dropped before the
        // call under test.
        journal.lines.clear();
        c.call(*manager);
        EXPECT_EQ(journal.lines, c.lines);
    }
}

// --- panels ---------------------------------------------------------------------------------------

TEST_F(PlayField, APanelTurnsIntoViewOnceAndShowsAtOnceWhenShownAgainWithoutClosing) {
    // The Image goes on before the panel, which is expected to hold the Image of its own object.
    screens[kStart]->AddComponent<Image>();
    auto* start = screens[kStart]->AddComponent<PanelStart>();
    auto angle = [&] { return start->transform().localEulerAngles().y; };
    manager->EnableStart();
    EXPECT_EQ(start->panel.Get(), screens[kStart]->GetComponent<Image>());
    EXPECT_FLOAT_EQ(angle(), -90);
    Run(0.3);
    // The turn from -90 to 0 is half done at 0.3 s; 1.5 degrees of slack allow for the clock's
    // 0.02 s steps. By 0.62 s it has to be over.
    EXPECT_NEAR(angle(), -45, 1.5);
    Run(0.32);
    EXPECT_FLOAT_EQ(angle(), 0);
    manager->EnableHighScore();
    manager->EnableStart();
    EXPECT_FLOAT_EQ(angle(), 0);
    // Closed as it goes: the turn out goes on while it is hidden, and the next show turns in again.
    start->BuildAnimationPanelClose();
    manager->EnableHighScore();
    Run(0.7);
    EXPECT_FLOAT_EQ(angle(), -90);
    manager->EnableStart();
    Run(0.02);
    // One step after the show the angle must still be near -90, which tells a fresh turn from a
    // panel that appears at 0 at once.
    EXPECT_LT(angle(), -80);
    Run(0.62);
    EXPECT_FLOAT_EQ(angle(), 0);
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
    // The music has to be playing first, or the switch-off below would have nothing to stop.
    sounds->PlaySoundGeneral();
    manager->EnableSettings();

    settings->ValidateClickSound();
    // The value counts as a flag for off: 1 after the first click, 0 again after the second.
    EXPECT_EQ(settings->validateClickSound, 1);
    EXPECT_EQ(settings->imageSound->sprite.path, "music_off.svg");
    EXPECT_FALSE(music->isPlaying());
    Run(0.5);
    settings->ValidateClickSound();
    EXPECT_EQ(settings->validateClickSound, 0);
    EXPECT_EQ(settings->imageSound->sprite.path, "music_on.svg");
    EXPECT_TRUE(music->isPlaying());

    settings->ValidateClickAudio();
    EXPECT_EQ(settings->imageAudio->sprite.path, "sound_off.svg");
    // Effects are silenced by the source's mute flag, while the music switch stops playback, so
    // the two are checked through different properties.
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
    // The clock stands at 2.8 s here, with the last move done and the intro still up; the next 0.2
    // s cross the 2.9 s mark, where the panel and the music take over.
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(On(kStart));
    EXPECT_FALSE(music->isPlaying());
    Run(0.2);
    EXPECT_FALSE(intro->activeSelf());
    EXPECT_TRUE(On(kStart));
    EXPECT_TRUE(On(kBackGroundUI));
    EXPECT_TRUE(music->isPlaying());
    // Once per visit: showing the intro again plays nothing.
    manager->EnableHighScore();
    intro->SetActive(true);
    // Three seconds outlast a whole intro, and Start was hidden just before, so a second run would
    // show up in both checks.
    Run(3.0);
    EXPECT_TRUE(intro->activeSelf());
    EXPECT_FALSE(On(kStart));
}

}  // namespace
}  // namespace birdtest
