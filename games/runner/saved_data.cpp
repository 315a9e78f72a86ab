/*
 * Keeps the runner's progress in one shared record and carries it between the document and the
 * live components. A load reads the document into the record, then copies single values out to the
 * panel, the coin counter, the store entries or the sounds; a save copies a component's value into
 * the record, then writes the whole record. Each value loaded rereads the document first, and a
 * failed read ends that load, while an unset component only misses its own share.
 */
#include "games/runner/saved_data.hpp"

#include "engine/core/paths.hpp"
#include "engine/serial/record_document.hpp"
#include "games/runner/movement.hpp"
#include "games/runner/panels.hpp"
#include "games/runner/store.hpp"

namespace Zumbalo::Tobal {

// --- the document ----------------------------------------------------------------------------

std::string SaveLoadManager::Path() {
    return engine::paths::SceneDataFolder(kSceneName) + kFileName;
}

engine::serial::RecordDocument SaveLoadManager::Document() {
    // Never written over a document the reader refuses: that one is kept for recovery.
    return {Path(), "runner", [](const std::string& text) {
                // Only the verdict counts here: the parsed data goes into a local and is dropped,
                // so checking a document cannot disturb the shared record.
                PlayerData held;
                std::string error;
                return ReadPlayerData(text, held, error);
            }};
}

bool SaveLoadManager::SaveData() {
    return engine::serial::SaveRecordDocument(Document(), WritePlayerData(data));
}

bool SaveLoadManager::LoadData() {
    return engine::serial::LoadRecordDocument(Document(), [](std::string_view text, std::string& error) {
        // Parsing into a local first means a text refused halfway leaves the shared record
        // untouched; only a complete read is moved in.
        PlayerData loaded;
        if (!ReadPlayerData(text, loaded, error)) return false;
        data = std::move(loaded);
        return true;
    });
}

// --- between the record and the game ---------------------------------------------------------

namespace {

PlayerData& Record() {
    return SaveLoadManager::data;
}

// The store's entry at index, if the store has one there.
BuyPlayer* Entry(const engine::Handle<Store>& store, int index) {
    // A negative index is refused before the cast, which would otherwise turn it into a huge
    // unsigned number.
    if (!store || index < 0 || static_cast<std::size_t>(index) >= store->buyPlayers.size()) return nullptr;
    return store->buyPlayers[static_cast<std::size_t>(index)].Get();
}

bool Within(const std::vector<bool>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

void Put(std::vector<bool>& list, int index, bool value) {
    // A list read shorter than the skins grows to hold the entry.
    if (index < 0) return;
    // With two entries and index 3 the list grows to four: entry 2 becomes false and entry 3 takes
    // the value below.
    if (list.size() <= static_cast<std::size_t>(index))
        list.resize(static_cast<std::size_t>(index) + 1, false);
    list[static_cast<std::size_t>(index)] = value;
}

}  // namespace

void DataGame::Awake() {
    // Set before the loads: with no document they succeed and leave the record alone, so this true
    // reaches the first store entry through TryAllLoadBoolBuy. A document that is read replaces it
    // with its own list.
    if (!Record().buyPlayers.empty()) Record().buyPlayers[0] = true;
    if (!TryLoadScore()) return;
    if (!TryLoadCoin()) return;
    TryAllLoadBoolBuy();
}

void DataGame::OnEnable() {
    // A failed music read skips the sound switch. The settings panel comes last so that it runs
    // after the switches are loaded, and it runs even when a load failed.
    if (TryLoadMusic()) TryLoadSound();
    if (panelSettings) panelSettings->VerifiSpriteButton();
}

bool DataGame::TryLoadScore() {
    if (!SaveLoadManager::LoadData()) return false;
    score = Record().score;
    if (panelGameOver) panelGameOver->valueMaxScore = score;
    return true;
}

bool DataGame::TryLoadCoin() {
    if (!SaveLoadManager::LoadData()) return false;
    coin = Record().coin;
    if (countCoins) countCoins->count = coin;
    return true;
}

bool DataGame::TryLoadBool(int index) {
    if (!SaveLoadManager::LoadData()) return false;
    buyPlayers = Record().buyPlayers;
    // An index beyond the list read leaves the entry as it is.
    if (BuyPlayer* entry = Entry(store, index); entry && Within(Record().buyPlayers, index))
        entry->buy = Record().buyPlayers[static_cast<std::size_t>(index)];
    return true;
}

// Rereads the document once per skin and stops at the first failure; entries already visited keep
// what they were given.
bool DataGame::TryAllLoadBoolBuy() {
    for (int i = 0; i < PlayerData::kSkins; ++i)
        if (!TryLoadBool(i)) return false;
    return true;
}

bool DataGame::TryLoadBoolSelected(int index) {
    if (!SaveLoadManager::LoadData()) return false;
    // A record without a selection list counts as success: this component's list and the store
    // entry stay as they are, and AllLoadBoolSelected goes on.
    if (!Record().selectedPlayers) return true;
    selectedPlayers = *Record().selectedPlayers;
    if (BuyPlayer* entry = Entry(store, index); entry && Within(*Record().selectedPlayers, index))
        entry->playerSelected = (*Record().selectedPlayers)[static_cast<std::size_t>(index)];
    return true;
}

void DataGame::AllLoadBoolSelected() {
    for (int i = 0; i < PlayerData::kSkins; ++i)
        if (!TryLoadBoolSelected(i)) return;
}

bool DataGame::TryLoadMusic() {
    if (!SaveLoadManager::LoadData()) return false;
    musicEnable = Record().music;
    if (sounds) sounds->SetValidateClickMusic(musicEnable);
    return true;
}

bool DataGame::TryLoadSound() {
    if (!SaveLoadManager::LoadData()) return false;
    soundEnable = Record().sound;
    if (sounds) sounds->SetValidateClickSound(soundEnable);
    return true;
}

void DataGame::SaveScore() {
    if (!panelGameOver) return;
    // The panel's value is the source. It has to reach the record before SaveData, which writes
    // the record and knows nothing of this component's fields.
    score = panelGameOver->valueMaxScore;
    Record().score = score;
    SaveLoadManager::SaveData();
}

void DataGame::SaveCoin() {
    if (!countCoins) return;
    coin = countCoins->count;
    Record().coin = coin;
    SaveLoadManager::SaveData();
}

void DataGame::SaveSound() {
    if (!sounds) return;
    soundEnable = sounds->ValidateClickSound();
    Record().sound = soundEnable;
    SaveLoadManager::SaveData();
}

void DataGame::SaveMusic() {
    if (!sounds) return;
    musicEnable = sounds->ValidateClickMusic();
    Record().music = musicEnable;
    SaveLoadManager::SaveData();
}

void DataGame::SaveBuy(int index) {
    const BuyPlayer* entry = Entry(store, index);
    if (!entry) return;
    Put(buyPlayers, index, entry->buy);
    Put(Record().buyPlayers, index, entry->buy);
    SaveLoadManager::SaveData();
}

void DataGame::SaveSelected(int index) {
    const BuyPlayer* entry = Entry(store, index);
    if (!entry) return;
    Put(selectedPlayers, index, entry->playerSelected);
    if (!Record().selectedPlayers) return;
    Put(*Record().selectedPlayers, index, entry->playerSelected);
    SaveLoadManager::SaveData();
}

}  // namespace Zumbalo::Tobal
