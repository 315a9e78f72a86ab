#pragma once
// The saved record of the elevator game: best score, diamonds, bought skins and the two sound
// switches, kept in the document "/DataGame.xml".
#include <cstdint>
#include <vector>

#include "engine/serial/xml_record.hpp"

namespace Zumbalo::ElevatorOfPipo {

class PlayerData {
  public:
    static constexpr int kSkins = 4;

    std::int32_t score = 0;
    std::int32_t diamond = 0;
    std::vector<bool> buyPlayers = std::vector<bool>(kSkins, false);
    bool sound = true;
    bool music = true;
};

// The document's layout: root "Datos", one element per field in the order above.
const engine::serial::XmlRecordFormat<PlayerData>& PlayerDataFormat();

}  // namespace Zumbalo::ElevatorOfPipo
