/*
 * Carries progress between an XML document, a record in memory and the live game objects.
 * SaveLoadManager reads and writes the record as a whole, while DataGame copies single values
 * between it and the contracts that hold them in the game. Each TryLoad step loads the document
 * again and reports false only when that load fails; a missing record or target counts as done.
 * Each save step writes the whole record, so fields it does not touch go out as the record holds
 * them.
 */
#include "games/elevator/saved_data.hpp"

#include "engine/core/paths.hpp"

namespace Zumbalo::ElevatorOfPipo {

// Built once, on first use, and shared by reading and writing. The strings are the element names
// in saved documents, so a member can be renamed freely but its string has to stay.
const engine::serial::XmlRecordFormat<PlayerData>& PlayerDataFormat() {
    static const auto format = engine::serial::XmlRecordFormat<PlayerData>("Datos")
                                   .Field("score", &PlayerData::score)
                                   .Field("diamond", &PlayerData::diamond)
                                   .Field("buyPlayers", &PlayerData::buyPlayers)
                                   .Field("sound", &PlayerData::sound)
                                   .Field("music", &PlayerData::music);
    return format;
}

// --- the document ----------------------------------------------------------------------------

std::string SaveLoadManager::Path() {
    return engine::paths::SceneDataFolder(kSceneName) + kFileName;
}

engine::serial::RecordDocument SaveLoadManager::Document() {
    // Never written over a document the reader refuses: that one is kept for recovery.
    return {Path(), "elevator", [](const std::string& text) {
                // A trial read into a throwaway record: only the verdict is used, and the live
                // data is not touched.
                PlayerData held;
                std::string error;
                return PlayerDataFormat().Read(text, held, error);
            }};
}

bool SaveLoadManager::SaveData() {
    return engine::serial::SaveRecordDocument(Document(), PlayerDataFormat().Write(data));
}

bool SaveLoadManager::LoadData() {
    return engine::serial::LoadRecordDocument(Document(), [this](std::string_view text, std::string& error) {
        // Read into a local first and moved over only on success, so a document that fails halfway
        // leaves data as it was.
        PlayerData loaded;
        if (!PlayerDataFormat().Read(text, loaded, error)) return false;
        data = std::move(loaded);
        return true;
    });
}

// --- between the record and the game ---------------------------------------------------------

void DataGame::Inject(const engine::di::Container& container) {
    countDiamondsStore = container.Resolve<ICountDiamondsStore>();
    buys = container.ResolveAll<IBuy>();
    valueMaxScore = container.Resolve<IValueMaxScore>();
    playerData = container.Resolve<IPlayerData>();
    saveData = container.Resolve<ISaveData>();
    loadData = container.Resolve<ILoadData>();
    validateClickAudio = container.Resolve<IValidateClickMusic>();
    validateClickSound = container.Resolve<IValidateClickSound>();
    verifiSpriteButton = container.Resolve<IVerifiSpriteButton>();
}

// Skin 0 is marked as owned before the first load, so the record has it even when no document can
// be read. If a load fails, the remaining steps are skipped and their targets keep the values they
// already had.
void DataGame::Awake() {
    if (PlayerData* record = Record(); record && !record->buyPlayers.empty()) record->buyPlayers[0] = true;
    if (!TryLoadScore()) return;
    if (!TryLoadDiamond()) return;
    TryAllLoadBoolBuy();
}

void DataGame::OnEnable() {
    // Sound is tried only after music has loaded. The button sprites are checked last, and also
    // after a failed load, so they follow whatever the switches then hold.
    if (TryLoadMusic()) TryLoadSound();
    if (verifiSpriteButton) verifiSpriteButton->VerifiSpriteButton();
}

bool DataGame::Load() {
    return loadData && loadData->LoadData();
}

void DataGame::Save() {
    if (saveData) saveData->SaveData();
}

bool DataGame::TryLoadScore() {
    if (!Load()) return false;
    if (const PlayerData* record = Record()) {
        score = record->score;
        if (valueMaxScore) valueMaxScore->SetValueMaxScore(score);
    }
    return true;
}

bool DataGame::TryLoadDiamond() {
    if (!Load()) return false;
    if (const PlayerData* record = Record()) {
        diamond = record->diamond;
        if (countDiamondsStore) countDiamondsStore->SetCountDiamondsStore(diamond);
    }
    return true;
}

// Copies the whole owned list into buyPlayers and then hands one entry to its skin. With a saved
// list of two entries, index 3 counts as not owned. An index without a skin still returns true, so
// it does not stop the loop in TryAllLoadBoolBuy.
bool DataGame::TryLoadBool(int index) {
    if (!Load()) return false;
    const PlayerData* record = Record();
    if (!record) return true;
    buyPlayers = record->buyPlayers;
    if (index < 0 || static_cast<std::size_t>(index) >= buys.size() || !buys[static_cast<std::size_t>(index)])
        return true;
    // A document with a shorter list owns none of the skins it leaves out.
    const bool owned = static_cast<std::size_t>(index) < record->buyPlayers.size() &&
                       record->buyPlayers[static_cast<std::size_t>(index)];
    buys[static_cast<std::size_t>(index)]->SetBuy(owned);
    return true;
}

bool DataGame::TryAllLoadBoolBuy() {
    // The document is loaded once per skin. A failure partway leaves the skins before it already
    // set.
    for (std::size_t i = 0; i < buys.size(); ++i)
        if (!TryLoadBool(static_cast<int>(i))) return false;
    return true;
}

bool DataGame::TryLoadMusic() {
    if (!Load()) return false;
    if (const PlayerData* record = Record()) {
        musicEnable = record->music;
        if (validateClickAudio) validateClickAudio->SetValidateClickMusic(musicEnable);
    }
    return true;
}

bool DataGame::TryLoadSound() {
    if (!Load()) return false;
    if (const PlayerData* record = Record()) {
        soundEnable = record->sound;
        if (validateClickSound) validateClickSound->SetValidateClickSound(soundEnable);
    }
    return true;
}

// Without a source for the value nothing is written, so the saved score is not replaced by a
// default. The other save steps follow the same pattern.
void DataGame::SaveScore() {
    if (!valueMaxScore) return;
    score = valueMaxScore->ValueMaxScore();
    // The record is changed and saved with no load in between, because a load would bring back the
    // document's old value.
    if (PlayerData* record = Record()) record->score = score;
    Save();
}

void DataGame::SaveDiamond() {
    if (!countDiamondsStore) return;
    diamond = countDiamondsStore->CountDiamondsStore();
    if (PlayerData* record = Record()) record->diamond = diamond;
    Save();
}

void DataGame::SaveSound() {
    if (!validateClickSound) return;
    soundEnable = validateClickSound->ValidateClickSound();
    if (PlayerData* record = Record()) record->sound = soundEnable;
    Save();
}

void DataGame::SaveMusic() {
    if (!validateClickAudio) return;
    musicEnable = validateClickAudio->ValidateClickMusic();
    if (PlayerData* record = Record()) record->music = musicEnable;
    Save();
}

void DataGame::SaveBuy(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buys.size() || !buys[static_cast<std::size_t>(index)])
        return;
    const auto i = static_cast<std::size_t>(index);
    // The state is taken from the skin itself, so the purchase must be set there before this is
    // called.
    const bool owned = buys[i]->Buy();
    // A list read shorter than the skins grows to hold the one bought.
    if (buyPlayers.size() <= i) buyPlayers.resize(i + 1, false);
    // This list and the record's are separate copies, so both are updated. With two entries and
    // index 3, each grows to four: entry 2 is filled with false and entry 3 takes the skin's
    // state.
    buyPlayers[i] = owned;
    if (PlayerData* record = Record()) {
        if (record->buyPlayers.size() <= i) record->buyPlayers.resize(i + 1, false);
        record->buyPlayers[i] = owned;
    }
    Save();
}

}  // namespace Zumbalo::ElevatorOfPipo
