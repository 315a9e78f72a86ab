#pragma once
// The saved data: SaveLoadManager keeps the record and moves it to and from the document
// "/DataGame.xml" in this game's data folder; DataGame moves values between the record and the
// components that show and change them.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/serial/record_document.hpp"
#include "games/runner/player_data.hpp"

namespace Zumbalo::Tobal {

class CountCoins;
class Store;
class PanelGameOver;
class PanelSettings;
class Sounds;

// One record for the whole program, as the document holds one.
class SaveLoadManager {
  public:
    static constexpr const char* kSceneName = "Runner";
    static constexpr const char* kFileName = "/DataGame.xml";

    static inline PlayerData data{};

    static std::string Path();
    static engine::serial::RecordDocument Document();
    // Replaces the document with the record; false, with the reason in the app log, when it
    // could not be written.
    static bool SaveData();
    // No document leaves the record as it is. A document that cannot be read leaves it as it is
    // too, is moved aside (so the next save does not overwrite what it held) and says why in the
    // app log; then the answer is false.
    static bool LoadData();
};

class DataGame : public engine::Component {
  public:
    engine::Handle<CountCoins> countCoins;
    engine::Handle<Store> store;
    engine::Handle<PanelGameOver> panelGameOver;
    engine::Handle<PanelSettings> panelSettings;
    engine::Handle<Sounds> sounds;
    int score = 0;
    int coin = 0;
    bool soundEnable = true;
    bool musicEnable = true;
    std::vector<bool> buyPlayers = std::vector<bool>(PlayerData::kSkins, false);
    std::vector<bool> selectedPlayers = std::vector<bool>(PlayerData::kSkins, false);

    bool SoundInt() const { return soundEnable; }
    void SetSoundInt(bool value) { soundEnable = value; }

    // Skin 0 is owned in a first visit; then the best score, the coins and the skins load, an
    // unreadable document stopping the rest.
    void Awake() override;
    void OnEnable() override;

    void SaveScore();
    void LoadScore() { TryLoadScore(); }
    void SaveCoin();
    void LoadCoin() { TryLoadCoin(); }
    void SaveSound();
    void LoadSound() { TryLoadSound(); }
    void SaveMusic();
    void LoadMusic() { TryLoadMusic(); }
    void SaveBuy(int index);
    void LoadBool(int index) { TryLoadBool(index); }
    void AllLoadBoolBuy() { TryAllLoadBoolBuy(); }
    void SaveSelected(int index);
    void LoadBoolSelected(int index) { TryLoadBoolSelected(index); }
    void AllLoadBoolSelected();

  private:
    // Each is false when the document could not be read.
    bool TryLoadScore();
    bool TryLoadCoin();
    bool TryLoadSound();
    bool TryLoadMusic();
    bool TryLoadBool(int index);
    bool TryAllLoadBoolBuy();
    bool TryLoadBoolSelected(int index);
};

}  // namespace Zumbalo::Tobal
