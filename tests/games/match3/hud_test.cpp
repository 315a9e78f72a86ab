/*
 * Checks number formatting and the sound rules on their own, then the HUD inside a running scene.
 * The scene tests load the shared fixture with the HUD switched on, and mostly run three seconds
 * so that the first fill is over. They then write time, score or combo straight into the game, let
 * some frames pass and read the widgets the HUD has updated. Such values must be written after
 * Load, because loading builds the game anew.
 */
#include <gtest/gtest.h>

#include "engine/tween/shortcuts.hpp"
#include "games/match3/number_format.hpp"
#include "tests/games/match3/match3_fixture.hpp"

namespace match3_test {
namespace {

namespace tw = engine::tween;
using m3::UI::UIMatch3HUD;

TEST(NumberFormat, GroupsDigitsWithTheLocalesSeparator) {
    struct Case {
        long long value;
        char separator;
        const char* text;
    };
    // The minus sign takes no part in the grouping, so -4800 gives -4,800, while 1000000 needs two
    // separators.
    const Case cases[] = {{12345, '.', "12.345"}, {12345, ',', "12,345"},       {0, '.', "0"},
                          {999, '.', "999"},      {1000000, '.', "1.000.000"}, {-4800, ',', "-4,800"}};
    for (const Case& c : cases) EXPECT_EQ(m3::FormatN0(c.value, c.separator), c.text) << c.value;
}

TEST(NumberFormat, TheSeparatorComesFromTheLanguageWithSpanishAsDefault) {
    const std::pair<const char*, char> cases[] = {{"es_ES.UTF-8", '.'}, {"en_US.UTF-8", ','}, {"en-GB", ','},
                                                  {"de_DE", '.'},       {"C.UTF-8", '.'},     {"", '.'}};
    for (const auto& [name, separator] : cases) EXPECT_EQ(m3::GroupSeparatorFor(name), separator) << name;
}

TEST(HudRules, PitchAndClipFollowComboAndSize) {
    // Pitch gains 0.2 for each combo step above 1, so combo 8 gives 1 + 7 * 0.2 = 2.4.
    EXPECT_FLOAT_EQ(UIMatch3HUD::PitchFor(1), 1.0f);
    EXPECT_FLOAT_EQ(UIMatch3HUD::PitchFor(2), 1.2f);
    EXPECT_FLOAT_EQ(UIMatch3HUD::PitchFor(8), 2.4f);
    UIMatch3HUD hud;
    hud.matchSounds = {{"s"}, {"m"}, {"l"}};
    const std::pair<int, const char*> cases[] = {{3, "s"}, {4, "s"}, {5, "m"}, {6, "m"}, {7, "l"}, {20, "l"}};
    for (const auto& [size, clip] : cases) EXPECT_EQ(hud.MatchSoundFor(size)->path, clip) << size;
    hud.matchSounds.resize(2);
    // With the large clip gone, a group of 7 gets null and does not fall back to the medium clip.
    EXPECT_EQ(hud.MatchSoundFor(7), nullptr);
}

struct Hud : Match3Scene {
    // The scene builder reads withHud while loading, so it has to be set before a test calls Load.
    Hud() { withHud = true; }
    std::string Text(const engine::Handle<engine::ui::Text>& t) const { return t ? t->text : "<none>"; }
};

TEST_F(Hud, TheClockShowsMinutesAndSecondsAndPulsesBelowFifteen) {
    Load();
    Run(3);
    struct Case {
        float time;
        const char* text;
        bool pulsing;
    };
    // The order matters: 16.5 follows two pulsing cases, so a running pulse has to be stopped.
    // 15.5 still pulses because the second on display is 15, and at 00:00 the pulse is over.
    const Case cases[] = {{65.5f, "01:05", false}, {14.2f, "00:14", true}, {15.5f, "00:15", true},
                          {16.5f, "00:16", false}, {9.0f, "00:09", true},  {0.4f, "00:00", false}};
    for (const Case& c : cases) {
        game()->currentTime = c.time + 0.05f;  // a few fixed steps pass in the frames below
        Run(0.05);
        EXPECT_EQ(Text(hud()->timer), c.text) << c.time;
        EXPECT_EQ(tw::CountTweensOf(hud()->timer.Get()) > 0, c.pulsing) << c.time;
    }
    // The pulse of the case before was cut short, so this also checks that no tint is left behind.
    EXPECT_EQ(hud()->timer->color, engine::Color::White());
}

TEST_F(Hud, ScoreAndComboTexts) {
    Load();
    Run(3);
    game()->score = 12345;
    game()->currentCombo = 3;
    Run(0.02);
    EXPECT_EQ(Text(hud()->currentScore), m3::FormatN0(12345));
    EXPECT_EQ(Text(hud()->comboText), "x3");
}

TEST_F(Hud, TheBarFillsWithTheComboAndKeepsItsColourAboveFive) {
    Load();
    Run(3);
    engine::ui::Image* bar = hud()->comboBar->GetComponent<engine::ui::Image>();
    EXPECT_EQ(hud()->lastCombo, 1);
    game()->nextComboDeactivation = 1e6f;  // hold the combo: no decay while the bar moves
    game()->SetCurrentCombo(3);
    Run(1.1);
    // Combo 1 is the empty bar and combo 8 the full one, so combo 3 fills (3 - 1) / 7 of it.
    EXPECT_NEAR(hud()->comboBar->transform().anchorMax().x, 2.0f / 7.0f, 1e-3);
    EXPECT_EQ(bar->color, hud()->colorCombo3);
    game()->SetCurrentCombo(8);
    Run(1.1);
    EXPECT_NEAR(hud()->comboBar->transform().anchorMax().x, 1.0f, 1e-3);
    EXPECT_EQ(bar->color, hud()->colorCombo3);
}

TEST_F(Hud, TheBestScoreIsKeptAndShownOnTheEndScreen) {
    struct Case {
        int stored, score, best;
    };
    for (const Case c : {Case{700, 500, 700}, Case{500, 500, 500}, Case{500, 900, 900}, Case{0, 0, 0}}) {
        world.settings().DeleteAll();
        // A stored 0 leaves the key unset, which covers a player who has no best score yet.
        if (c.stored) world.settings().SetInt("TopScore", c.stored);
        Load();
        Run(0.1);
        game()->score = c.score;
        game()->MatchEndFinished().Invoke();
        EXPECT_EQ(hud()->TopScore(), c.best);
        EXPECT_EQ(Text(hud()->finalScore), "PUNTAJE\n" + m3::FormatN0(c.score));
        EXPECT_EQ(Text(hud()->finalTopScore), "TOP\n" + m3::FormatN0(c.best));
        EXPECT_FALSE(hud()->endFinishAnim->activeSelf());
        Run(1.6);
        EXPECT_TRUE(hud()->endFinishAnim->activeSelf());
        world.LoadScene(0, engine::LoadMode::Single);
        world.FlushEndOfFrame();
    }
}

TEST_F(Hud, AScoreLabelFliesAndGoesBackToItsPool) {
    Load();
    Run(3);
    auto& labels = pool<UIPoolableScore>();
    game()->currentCombo = 8;
    hud()->ShowScoreVFX(4800, {100, 200, 0});
    ASSERT_EQ(labels.activeCount(), 1u);
    UIPoolableScore* label = world.FindObjectOfType<UIPoolableScore>();
    EXPECT_EQ(label->gameObject().parent(), &hud()->gameObject());
    EXPECT_EQ(label->transform().localScale(), (engine::Vec3{5, 5, 5}));
    EXPECT_EQ(label->scoreTextTransform->text, "+" + m3::FormatN0(4800));
    EXPECT_EQ(label->scoreTextTransform->color.r, label->bonusColor.r);
    Run(0.2);
    // The label shrinks from five times its size to normal within 0.2 s, well before it returns to
    // the pool.
    EXPECT_EQ(label->transform().localScale(), engine::Vec3::One());
    Run(1.5);
    EXPECT_EQ(labels.activeCount(), 0u);
}

}  // namespace
}  // namespace match3_test
