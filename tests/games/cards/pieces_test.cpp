/*
 * Checks the game's smaller parts one at a time: the countdown, the level and action buttons, the
 * grid sizing, the sound button and the turning of a single card. They run in the shared card
 * world, apart from the table test, which also makes bare countdowns of its own. The buttons reach
 * the controller by the name of an operation, so those tests set a name, click, and look at what
 * changed in the game.
 */
#include "engine/audio/audio_source.hpp"
#include "tests/games/cards/fixture.hpp"

using namespace cardstest;

namespace {

TEST_F(CardsTest, CountdownShowsZeroForTheFrameItCrossesAndThenStaysThere) {
    world->time().maximumDeltaTime = 1;  // let one long frame through whole
    timer->SetUpStartTime(3);
    // The 0.5 s frame would take 0.4 down to -0.1, so this checks that the time is held at zero.
    timer->SetCurrentTime(0.4f);
    world->Tick(0.5);
    EXPECT_EQ(clockText->text, "00:00");
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 0);
    world->Tick(0.25);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), 0);
    // The time played goes on counting after the countdown has run out: 0.5 + 0.25.
    EXPECT_FLOAT_EQ(timer->AchieveTime(), 0.75f);
}

TEST_F(CardsTest, CountdownTableIsBuiltOnceFromItsBaseTime) {
    struct Case {
        // The results are multiples of the base time cut to whole seconds: level 14 takes 2.5
        // times, so 45 gives 112.5 and then 112, and level 25 takes 3.5 times, so 157.5 becomes
        // 157.
        int min, level, seconds;
    } cases[] = {{60, 3, 60}, {60, 6, 90}, {60, 14, 150}, {60, 25, 210}, {45, 14, 112}, {45, 25, 157}, {45, 6, 67}};
    for (const Case& c : cases) {
        CountDownTimer fresh;
        fresh.min = c.min;
        fresh.SetUpStartTime(c.level);
        EXPECT_FLOAT_EQ(fresh.StartingTime(), static_cast<float>(c.seconds)) << c.min << " " << c.level;
        EXPECT_FLOAT_EQ(fresh.CurrentTime(), static_cast<float>(c.seconds));
    }
    timer->SetUpStartTime(9);
    // The table already exists by now, so the new base has no effect: level 9 still gives 2 x 60 =
    // 120, not 20.
    timer->min = 10;
    timer->SetUpStartTime(9);
    EXPECT_FLOAT_EQ(timer->StartingTime(), 120);
}

TEST_F(CardsTest, StoppedCountdownHoldsButStillShowsItsTime) {
    timer->SetUpStartTime(6);
    // 90 - 10.5 leaves 79.5 s, half a second from either neighbouring second, so the clock reads
    // 01:19 whatever the rounding of single steps.
    Wait(10.5);
    timer->SetTimeStoped(true);
    const float left = timer->CurrentTime();
    Wait(5);
    EXPECT_FLOAT_EQ(timer->CurrentTime(), left);
    EXPECT_EQ(clockText->text, "01:19");
}

// Adds a panel with one button per level to the card world. MakeButtons has to be called by the
// test itself, after SetUp has made the root.
struct LevelButtons : CardsTest {
    ChooseLevel* buttons[6] = {};
    ::engine::Sprite pictures[4] = {{"stars0.svg"}, {"stars1.svg"}, {"stars2.svg"}, {"stars3.svg"}};
    GameObject* panel = nullptr;

    void MakeButtons() {
        panel = world->CreateObject("Levels", root);
        // The panel stays off while the buttons are filled in, so they wake with their level,
        // image and star pictures in place.
        panel->SetActive(false);
        const DifficultLevel levels[] = {DifficultLevel::Easy,     DifficultLevel::Medium,  DifficultLevel::Hard,
                                         DifficultLevel::VeryHard, DifficultLevel::Extreme, DifficultLevel::Master};
        for (int i = 0; i < 6; ++i) {
            GameObject* b = world->CreateObject("Level", panel);
            auto* image = b->AddComponent<ui::Image>();
            image->sprite = pictures[0];
            auto* choose = b->AddComponent<ChooseLevel>();
            choose->difficult = levels[i];
            choose->targetMessage = "ChooseLevel";
            choose->levelButton = image;
            choose->achieveStarts.assign(std::begin(pictures), std::end(pictures));
            buttons[i] = choose;
        }
        panel->SetActive(true);
    }
    // Switching the panel off and on enables the buttons again, which makes them read the stored
    // stars anew.
    void ShowAgain() {
        panel->SetActive(false);
        panel->SetActive(true);
    }
};

TEST_F(LevelButtons, ClickStartsTheButtonsLevelByName) {
    MakeButtons();
    // MakeButtons never sets the index, so the button has to work it out for itself.
    EXPECT_EQ(buttons[3]->index, 3);
    buttons[3]->ClickButton();
    EXPECT_EQ(game->CurrentLevel(), 3);
    EXPECT_EQ(game->difficult, DifficultLevel::VeryHard);
    EXPECT_EQ(Cards().size(), 28u);
}

// The controller's stored stars may fall, but the picture keeps the best seen: after 2 and 3, a
// stored 1 still shows stars3.svg. achieveNewValue follows the stored number all the same.
TEST_F(LevelButtons, StarsOnAButtonOnlyRise) {
    MakeButtons();
    std::vector<int> stars(6, 0);
    struct Step {
        int stored;
        const char* shown;
    } steps[] = {{2, "stars2.svg"}, {3, "stars3.svg"}, {1, "stars3.svg"}, {0, "stars3.svg"}};
    for (const Step& s : steps) {
        stars[1] = s.stored;
        game->SetAchieveStarts(stars);
        ShowAgain();
        EXPECT_EQ(buttons[1]->levelButton->sprite.path, s.shown) << "after " << s.stored;
        EXPECT_EQ(buttons[1]->achieveNewValue, s.stored);
    }
    // Only entry 1 was changed, so the first button has to keep its picture without stars.
    EXPECT_EQ(buttons[0]->levelButton->sprite.path, "stars0.svg");
}

TEST_F(CardsTest, ActionButtonRunsTheNamedOperation) {
    Deal(DifficultLevel::Easy);
    GameObject* b = world->CreateObject("Next", root);
    auto* action = b->AddComponent<ActionButton>();
    action->targetMessage = "NextLevel";
    action->ClickButton();
    EXPECT_EQ(game->difficult, DifficultLevel::Medium);
    action->targetMessage = "ReturnToGameMenu";
    action->ClickButton();
    for (std::size_t i = 0; i < game->gridLayoutMedium->childCount(); ++i)
        EXPECT_FALSE(game->gridLayoutMedium->GetChild(i)->activeSelf());
    action->targetMessage = "NoSuchOperation";
    action->ClickButton();  // logged, nothing else
}

TEST_F(CardsTest, GridRowsComeFromTheCardsAndTheFixedColumns) {
    GameObject* board = game->gridLayoutHard.Get();
    board->GetComponent<ui::GridLayoutGroup>()->constraintCount = 4;
    board->transform().SetSizeDelta({800, 1000});
    resize->SetContainer(board);
    // The argument is the number of pairs, so 9 stands for 18 cards.
    resize->SetColumnAndRow(9);
    EXPECT_EQ(resize->col, 4);
    EXPECT_EQ(resize->row, 4);  // 18 / 4, truncated
    Frames(1);
    // The size is read after a frame: 800 / 4 columns gives 200 and 1000 / 4 rows gives 250.
    EXPECT_EQ(board->GetComponent<ui::GridLayoutGroup>()->cellSize, (Vec2{200, 250}));
}

TEST_F(CardsTest, SoundButtonSwitchesTheGamesSoundsAndItsPicture) {
    GameObject* b = world->CreateObject("Sound", root);
    // Kept off until both pictures are set, so the button does not wake without them.
    b->SetActive(false);
    auto* image = b->AddComponent<ui::Image>();
    image->sprite = Sprite{"on.svg"};
    auto* sound = b->AddComponent<GameSoundButton>();
    sound->enableSound = Sprite{"on.svg"};
    sound->disableSound = Sprite{"off.svg"};
    b->SetActive(true);

    auto* source = root->AddComponent<audio::AudioSource>();
    source->playOnAwake = false;
    game->audioSource = source;
    game->matchAudio = AudioClip{"sounds/cards/pair.wav"};

    sound->Clic();
    EXPECT_FALSE(game->AudioEnable());
    EXPECT_EQ(image->sprite.path, "off.svg");
    game->PlayAudio(game->matchAudio);
    EXPECT_FALSE(source->clip);  // sounds off: the source is left alone

    sound->Clic();
    EXPECT_TRUE(game->AudioEnable());
    EXPECT_EQ(image->sprite.path, "on.svg");
    game->PlayAudio(game->matchAudio);
    // PlayAudio puts the clip on the source, so the source's clip tells whether the call went
    // through.
    EXPECT_EQ(source->clip.path, "sounds/cards/pair.wav");
}

TEST_F(CardsTest, CardWithoutAnimatorStillTurnsAfterTheDelay) {
    Deal(DifficultLevel::Easy);
    MainCard* c = Cards()[0];
    // With the fixture's cards, which are given no animator, this shows the front at once, without
    // a frame passing.
    c->RotateAnimation(false);
    EXPECT_TRUE(FaceUp(c));
    c->Unreveal();
    // Unreveal turns the card only after its 0.2 s delay: at 0.1 s the front still shows, and at
    // 0.25 s the back does.
    Wait(0.1);
    EXPECT_TRUE(FaceUp(c));
    Wait(0.15);
    EXPECT_TRUE(FaceDown(c));
}

}  // namespace
