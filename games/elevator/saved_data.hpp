#pragma once
// The saved data: SaveLoadManager keeps the record and moves it to and from the document
// "/DataGame.xml" in this game's data folder; DataGame moves values between the record and the
// components that show and change them.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/di/container.hpp"
#include "engine/serial/record_document.hpp"
#include "games/elevator/contracts.hpp"
#include "games/elevator/player_data.hpp"

namespace Zumbalo::ElevatorOfPipo {

class SaveLoadManager : public engine::Component, public IPlayerData, public ISaveData, public ILoadData {
  public:
    static constexpr const char* kSceneName = "Elevator";
    static constexpr const char* kFileName = "/DataGame.xml";

    PlayerData data;

    static std::string Path();
    static engine::serial::RecordDocument Document();

    // Replaces the document with the record.
    bool SaveData() override;
    // No document leaves the record as it is. A document that cannot be read leaves it as it is
    // too, is moved aside (so the next save does not overwrite what it held) and says why in
    // the app log.
    bool LoadData() override;

    PlayerData& Data() override { return data; }
    void SetData(const PlayerData& value) override { data = value; }

    // The two operations as bound events and buttons call them.
    void SaveFromEvent() { SaveData(); }
    void LoadFromEvent() { LoadData(); }
};

class DataGame : public engine::Component,
                 public engine::di::Injectable,
                 public ISaveBuy,
                 public ISaveMusic,
                 public ISaveSound {
  public:
    engine::Handle<ICountDiamondsStore> countDiamondsStore;
    std::vector<IBuy*> buys;
    engine::Handle<IValueMaxScore> valueMaxScore;
    engine::Handle<IPlayerData> playerData;
    engine::Handle<ISaveData> saveData;
    engine::Handle<ILoadData> loadData;
    engine::Handle<IValidateClickMusic> validateClickAudio;
    engine::Handle<IValidateClickSound> validateClickSound;
    engine::Handle<IVerifiSpriteButton> verifiSpriteButton;
    int score = 0;
    int diamond = 0;
    bool musicEnable = true;
    bool soundEnable = true;
    std::vector<bool> buyPlayers = std::vector<bool>(PlayerData::kSkins, false);

    void Inject(const engine::di::Container& container) override;
    // Skin 0 is owned in a first visit; then the best score, the diamonds and the skins load,
    // each one stopping the rest when the document cannot be read.
    void Awake() override;
    void OnEnable() override;

    void SaveScore();
    void LoadScore() { TryLoadScore(); }
    void SaveDiamond();
    void LoadDiamond() { TryLoadDiamond(); }
    void SaveSound() override;
    void LoadSound() { TryLoadSound(); }
    void SaveMusic() override;
    void LoadMusic() { TryLoadMusic(); }
    void SaveBuy(int index) override;
    void LoadBool(int index) { TryLoadBool(index); }
    void AllLoadBoolBuy() { TryAllLoadBoolBuy(); }

  private:
    // Each is false when the document could not be read.
    bool TryLoadScore();
    bool TryLoadDiamond();
    bool TryLoadSound();
    bool TryLoadMusic();
    bool TryLoadBool(int index);
    bool TryAllLoadBoolBuy();
    bool Load();
    void Save();
    PlayerData* Record() const { return playerData ? &playerData->Data() : nullptr; }
};

}  // namespace Zumbalo::ElevatorOfPipo
