#pragma once
// Erasing what the games saved (best scores, diamonds, coins, skins, their sound switches) and
// nothing else: the parents' settings, the crash reports and the app log stay.
#include <string>
#include <vector>

namespace engine {
class StoredSettings;
}

namespace parents {

struct GameProgressPlaces {
    // Each game's own data folder, by its scene's name: everything in it goes, the folder stays.
    std::vector<std::string> folders;
    // Files at the top of the data folder where the games used to save before they had folders
    // of their own ("/Highscore.sav"); a game takes a score from there when its own file is
    // missing, so they must go too or the old score would come back.
    std::vector<std::string> files;
    // Stored-settings keys the games keep ("TopScore").
    std::vector<std::string> settingsKeys;
};

// Returns false when something could not be deleted; each failure is in the app log and the
// rest is still deleted. Names that would reach outside the data folder are refused.
bool EraseGameProgress(const std::string& dataFolder, const GameProgressPlaces& places,
                       engine::StoredSettings& store);

}  // namespace parents
