/*
 * Connects the scene's components to the interfaces through which they find each other, so that
 * the generators, the player, the panels and the sounds need not know one another's classes.
 * Contracts with one provider are bound first, then those that many components share, which users
 * fetch as lists.
 */
#include "games/elevator/installer.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/fx/tween_animation.hpp"
#include "engine/ui/widgets.hpp"
#include "games/elevator/game_flow.hpp"
#include "games/elevator/generators.hpp"
#include "games/elevator/hud.hpp"
#include "games/elevator/objects_game.hpp"
#include "games/elevator/panels.hpp"
#include "games/elevator/player.hpp"
#include "games/elevator/saved_data.hpp"
#include "games/elevator/signal_object.hpp"
#include "games/elevator/sounds.hpp"
#include "games/elevator/store.hpp"

namespace Zumbalo::ElevatorOfPipo {

void ElevatorOfPipoInstaller::InstallBindings(engine::di::Container& c) {
    c.Bind<Player, IPlayer, IPlayerLife, IDurationMove, IImagePlayer>().FromComponentInHierarchy();
    c.Bind<CountDiamonds, ICountDiamonds>().FromComponentInHierarchy();
    c.Bind<ManagerGame, IManagerGameOver>().FromComponentInHierarchy();
    // Serves two users: GeneratorGeneral shows the warning through the first two contracts, and
    // LevelUp shortens its time through the third.
    c.Bind<SignalObject, IMoveSignal, IImageSignal, IDelayTimeSignal>().FromComponentInHierarchy();
    c.Bind<Score, IScore>().FromComponentInHierarchy();
    c.Bind<GeneratorGeneral, IObjectVelocity, ITimeDelayObject, ITimeDelaySignal>()
        .FromComponentInHierarchy();
    c.Bind<GeneratorFruits, ITimeDelayFruit, IVelocityFruit>().FromComponentInHierarchy();
    c.Bind<GameOver, IValueMaxScore>().FromComponentInHierarchy();
    c.Bind<Store, ICountDiamondsStore, IEnableSkyBuy, IDisableSkyBuy, ISkinBuyNo, ISkinBuyYes>()
        .FromComponentInHierarchy();
    c.Bind<PurchaseVerifier, IUsePlayer, IResetUsinPlayer>().FromComponentInHierarchy();
    c.Bind<SaveLoadManager, IPlayerData, ISaveData, ILoadData>().FromComponentInHierarchy();
    c.Bind<DataGame, ISaveBuy, ISaveSound, ISaveMusic>().FromComponentInHierarchy();
    c.Bind<Sounds, IPlayAudio, IObstacleAudio, IDiamondAudio, IValidateClickMusic, IValidateClickSound>()
        .FromComponentInHierarchy();
    c.Bind<Settings, IVerifiSpriteButton>().FromComponentInHierarchy();

    c.Bind<BuyPlayer, IImagePlayerBuy, IBuy, IPlayerSelected, IHighlightTween, IImageFrameBuy>()
        .FromComponentsInHierarchy();
    // Bound by the base class, so that enemies and items share one pool. Both contracts stay in
    // one binding over the same components, because GeneratorGeneral pairs the two resulting lists
    // by index.
    c.Bind<ObjectsGame, IObjectSceneObject, IObjectsPosition>().FromComponentsInHierarchy();
    // The same pairing holds here: GeneratorFruits takes entry i of both lists as one fruit.
    c.Bind<Fruit, IObjectFruit, IImageFruit>().FromComponentsInHierarchy();
}

}  // namespace Zumbalo::ElevatorOfPipo
