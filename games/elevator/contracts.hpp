/*
 * Declares small abstract classes that hold no data: the value behind each getter and setter lives
 * in whichever component implements it. A user such as LevelUp resolves a contract from the
 * container, reads the value, works out a new one and writes it back, without knowing the
 * component. One component may implement several contracts, as long as their method names do not
 * clash. The sections run from the player through moving objects, tuning, warning sign, score,
 * sounds and store to saved data.
 */
#pragma once
// The one-purpose contracts through which the pieces of the elevator game see each other. The
// scene's installer binds each to the component that implements it; a property is a getter and
// a setter, an operation one call.
#include "engine/core/assets.hpp"
#include "engine/core/math.hpp"
#include "games/elevator/player_data.hpp"

namespace engine {
// Forward declarations are enough because these types appear here just as pointers. A source file
// that calls methods on them needs the full headers.
class GameObject;
}
namespace engine::ui {
class Image;
}
namespace engine::audio {
class AudioSource;
}
namespace engine::fx {
class TweenAnimation;
}

namespace Zumbalo::ElevatorOfPipo {

using engine::GameObject;
using engine::audio::AudioSource;
using engine::ui::Image;

// --- the player ------------------------------------------------------------------------------

class IPlayer {
  public:
    // The virtual destructor lets an implementer be deleted correctly through a pointer to the
    // contract; the contracts below repeat it for the same reason.
    virtual ~IPlayer() = default;
    // There is no setter, so users of this contract can reach the player's object but cannot
    // replace it.
    virtual GameObject* PlayerGO() const = 0;
};

// A flag, not a number of lives.
class IPlayerLife {
  public:
    virtual ~IPlayerLife() = default;
    virtual bool Life() const = 0;
    virtual void SetLife(bool value) = 0;
};

// LevelUp lowers this by 0.02 at a time and stops at 0.3, so a smaller value means a quicker move.
class IDurationMove {
  public:
    virtual ~IDurationMove() = default;
    virtual float DurationMove() const = 0;
    virtual void SetDurationMove(float value) = 0;
};

class IImagePlayer {
  public:
    virtual ~IImagePlayer() = default;
    virtual Image* PlayerImage() const = 0;
    // Pointers in these contracts are plain and say nothing about ownership; an implementer that
    // keeps one must make sure the object outlives its use.
    virtual void SetPlayerImage(Image* value) = 0;
};

// --- sliding objects and fruits --------------------------------------------------------------

class IObjectSceneObject {
  public:
    virtual ~IObjectSceneObject() = default;
    virtual bool IsLeft() const = 0;
    virtual void SetIsLeft(bool value) = 0;
    virtual GameObject* ObjectGame() const = 0;
    virtual void SetObjectGame(GameObject* value) = 0;
};

class IObjectsPosition {
  public:
    virtual ~IObjectsPosition() = default;
    virtual Image* ImageObjectGame() const = 0;
    virtual void SetImageObjectGame(Image* value) = 0;
};

// Hands out the fruit's whole object, while IImageFruit below hands out its image, so a user can
// ask for just the one it needs.
class IObjectFruit {
  public:
    virtual ~IObjectFruit() = default;
    virtual GameObject* ObjectFruit() const = 0;
    virtual void SetObjectFruit(GameObject* value) = 0;
};

class IImageFruit {
  public:
    virtual ~IImageFruit() = default;
    virtual Image* ImageFruit() const = 0;
    virtual void SetImageFruit(Image* value) = 0;
};

// --- the generators' tuning ------------------------------------------------------------------

class IObjectVelocity {
  public:
    // LevelUp raises this by 0.1 at a time up to 4.2.
    virtual ~IObjectVelocity() = default;
    virtual float ObjectVelocity() const = 0;
    virtual void SetObjectVelocity(float value) = 0;
};

// ITimeDelayFruit declares the same two method names. A class implementing both contracts with one
// pair of overrides would share a single value between them, and one level-up would then lower it
// twice. Keep the two on separate components.
class ITimeDelayObject {
  public:
    virtual ~ITimeDelayObject() = default;
    virtual float TimeDelay() const = 0;
    virtual void SetTimeDelay(float value) = 0;
};

// Easily confused with IDelayTimeSignal, whose name has the same words in another order. This one
// is lowered by 0.1 down to 0.5, the other by 0.03 down to 0.3, and LevelUp resolves them
// separately.
class ITimeDelaySignal {
  public:
    virtual ~ITimeDelaySignal() = default;
    virtual float TimeSignal() const = 0;
    virtual void SetTimeSignal(float value) = 0;
};

class ITimeDelayFruit {
  public:
    virtual ~ITimeDelayFruit() = default;
    virtual float TimeDelay() const = 0;
    virtual void SetTimeDelay(float value) = 0;
};

// Raised by 0.1 per level-up up to 5, apart from the velocity of the other objects.
class IVelocityFruit {
  public:
    virtual ~IVelocityFruit() = default;
    virtual float VelocityFruit() const = 0;
    virtual void SetVelocityFruit(float value) = 0;
};

// --- the warning sign ------------------------------------------------------------------------

class IMoveSignal {
  public:
    virtual ~IMoveSignal() = default;
    // point: the lane's local position; verifySide: the object comes in from the left.
    virtual void SignalObjectGenerated(engine::Vec3 point, bool verifySide, Image* imageObject) = 0;
};

class IImageSignal {
  public:
    virtual ~IImageSignal() = default;
    virtual Image* ImageSignal() const = 0;
    virtual void SetImageSignal(Image* value) = 0;
};

class IDelayTimeSignal {
  public:
    virtual ~IDelayTimeSignal() = default;
    virtual float DelayTime() const = 0;
    virtual void SetDelayTime(float value) = 0;
};

// --- counters, score and the end of a game ---------------------------------------------------

class ICountDiamonds {
  public:
    // The setter takes the new total and not an amount to add, so picking up one diamond at 7
    // means reading 7 and setting 8.
    virtual ~ICountDiamonds() = default;
    virtual int CountDiamond() const = 0;
    virtual void SetCountDiamond(int value) = 0;
};

// ManagerGame's version returns before the panel is visible: it saves first, then starts a routine
// that shows the panel after a short wait.
class IManagerGameOver {
  public:
    virtual ~IManagerGameOver() = default;
    virtual void EnableGameOver() = 0;
};

// The running score is a float while IValueMaxScore holds an int. A plain conversion drops the
// fraction, so 12.7 becomes 12; convert the same way wherever the two are compared.
class IScore {
  public:
    virtual ~IScore() = default;
    virtual float ScoreCount() const = 0;
    virtual void SetScoreCount(float value) = 0;
};

class IValueMaxScore {
  public:
    virtual ~IValueMaxScore() = default;
    virtual int ValueMaxScore() const = 0;
    virtual void SetValueMaxScore(int value) = 0;
};

// --- sounds ----------------------------------------------------------------------------------

class IPlayAudio {
  public:
    virtual ~IPlayAudio() = default;
    // The caller chooses the source; IObstacleAudio and IDiamondAudio hand out pointers of this
    // type.
    virtual void PlayAudio(AudioSource* audio) = 0;
};

class IObstacleAudio {
  public:
    virtual ~IObstacleAudio() = default;
    virtual AudioSource* ObstacleAudio() const = 0;
    virtual void SetObstacleAudio(AudioSource* value) = 0;
};

class IDiamondAudio {
  public:
    virtual ~IDiamondAudio() = default;
    virtual AudioSource* DiamondAudio() const = 0;
    virtual void SetDiamondAudio(AudioSource* value) = 0;
};

// The music switch.
class IValidateClickMusic {
  public:
    virtual ~IValidateClickMusic() = default;
    // Despite its verb, this is a getter: it reports the switch's state and is const.
    virtual bool ValidateClickMusic() const = 0;
    virtual void SetValidateClickMusic(bool value) = 0;
};

// The sound-effects switch.
class IValidateClickSound {
  public:
    virtual ~IValidateClickSound() = default;
    virtual bool ValidateClickSound() const = 0;
    virtual void SetValidateClickSound(bool value) = 0;
};

// Takes no arguments and returns nothing, so the implementer has to work from its own state.
class IVerifiSpriteButton {
  public:
    virtual ~IVerifiSpriteButton() = default;
    virtual void VerifiSpriteButton() = 0;
};

// --- the store and the skins -----------------------------------------------------------------

class ICountDiamondsStore {
  public:
    // A separate contract from ICountDiamonds, with its own binding; setting one does not by
    // itself change the other.
    virtual ~ICountDiamondsStore() = default;
    virtual int CountDiamondsStore() const = 0;
    virtual void SetCountDiamondsStore(int value) = 0;
};

class IEnableSkyBuy {
  public:
    virtual ~IEnableSkyBuy() = default;
    virtual void EnableSkyBuy(GameObject* messageSkinBuy) = 0;
};

class IDisableSkyBuy {
  public:
    virtual ~IDisableSkyBuy() = default;
    virtual void DisableSkyBuy(GameObject* thisObject) = 0;
};

// This and ISkinBuyNo hold game objects, not the answers themselves.
class ISkinBuyYes {
  public:
    virtual ~ISkinBuyYes() = default;
    virtual GameObject* SkinBuyYes() const = 0;
    virtual void SetSkinBuyYes(GameObject* value) = 0;
};

class ISkinBuyNo {
  public:
    virtual ~ISkinBuyNo() = default;
    virtual GameObject* SkinBuyNo() const = 0;
    virtual void SetSkinBuyNo(GameObject* value) = 0;
};

class IImagePlayerBuy {
  public:
    virtual ~IImagePlayerBuy() = default;
    // Returns an image, unlike IPlayer, which returns the player's game object.
    virtual Image* Player() const = 0;
    virtual void SetPlayer(Image* value) = 0;
};

// Buy() only reads a flag and SetBuy writes it; neither name means that calling it makes a
// purchase.
class IBuy {
  public:
    virtual ~IBuy() = default;
    virtual bool Buy() const = 0;
    virtual void SetBuy(bool value) = 0;
};

class IPlayerSelected {
  public:
    virtual ~IPlayerSelected() = default;
    virtual bool PlayerSelected() const = 0;
    virtual void SetPlayerSelected(bool value) = 0;
};

class IHighlightTween {
  public:
    virtual ~IHighlightTween() = default;
    virtual engine::fx::TweenAnimation* HighlightTween() const = 0;
    virtual void SetHighlightTween(engine::fx::TweenAnimation* value) = 0;
};

class IImageFrameBuy {
  public:
    virtual ~IImageFrameBuy() = default;
    virtual Image* ImageFrameBuy() const = 0;
    virtual void SetImageFrameBuy(Image* value) = 0;
};

// The sprite is passed by value, unlike the image pointers around it.
class IUsePlayer {
  public:
    virtual ~IUsePlayer() = default;
    virtual engine::Sprite UsePlayer() const = 0;
    virtual void SetUsePlayer(engine::Sprite value) = 0;
};

class IResetUsinPlayer {
  public:
    virtual ~IResetUsinPlayer() = default;
    virtual void ResetUsinPlayer() = 0;
};

// --- saved data ------------------------------------------------------------------------------

class IPlayerData {
  public:
    virtual ~IPlayerData() = default;
    // Returns a reference that can be written through, so a caller may change single entries in
    // place, while SetData takes a whole new record. Changing the data and saving it are separate
    // steps, the latter through ISaveData. The reference must not be kept longer than the
    // implementer lives.
    virtual PlayerData& Data() = 0;
    virtual void SetData(const PlayerData& value) = 0;
};

class ISaveData {
  public:
    virtual ~ISaveData() = default;
    // False when the document could not be written (the reason is in the app log).
    virtual bool SaveData() = 0;
};

class ILoadData {
  public:
    virtual ~ILoadData() = default;
    // False when a document is there but cannot be read: the data stay as they were.
    virtual bool LoadData() = 0;
};

// Returns nothing, as do ISaveSound and ISaveMusic, so a caller that must know whether the write
// worked needs ISaveData.
class ISaveBuy {
  public:
    virtual ~ISaveBuy() = default;
    virtual void SaveBuy(int index) = 0;
};

class ISaveSound {
  public:
    virtual ~ISaveSound() = default;
    virtual void SaveSound() = 0;
};

class ISaveMusic {
  public:
    virtual ~ISaveMusic() = default;
    virtual void SaveMusic() = 0;
};

}  // namespace Zumbalo::ElevatorOfPipo
