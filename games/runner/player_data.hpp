#pragma once
// The saved record of the runner game: best score, coins, bought skins, the skins' selected flags
// when a document held them, and the two sound switches, kept in the document "/DataGame.xml".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zumbalo::Tobal {

class PlayerData {
  public:
    static constexpr int kSkins = 4;

    std::int32_t score = 0;
    std::int32_t coin = 0;
    std::vector<bool> buyPlayers = std::vector<bool>(kSkins, false);
    // Only a loaded document that holds the list gives a record one.
    std::optional<std::vector<bool>> selectedPlayers;
    bool sound = true;
    bool music = true;
};

// The document: root "Datos", one element per field in the order above, "selectedPlayers" left
// out when the record has none.
std::string WritePlayerData(const PlayerData& record);
// Sets what the document holds and leaves the rest of `record`; on failure `record` is untouched
// and `error` says why.
bool ReadPlayerData(std::string_view text, PlayerData& record, std::string& error);

}  // namespace Zumbalo::Tobal
