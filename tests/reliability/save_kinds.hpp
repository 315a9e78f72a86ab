#pragma once
// The kinds of save file the app keeps, each saved and read back through the very functions the
// games and the engine call. A kind saves numbered versions: version n always writes the same
// state, and two neighbouring versions never write the same one, so whoever knows which versions
// a writer may have reached can tell "the old file or the new one" from anything else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace killtest {

class SaveKind {
  public:
    virtual ~SaveKind() = default;

    // The file, under the data folder set with engine::paths::SetDataFolder.
    virtual std::string Path() const = 0;
    // Saves version n (from 1; 0 stands for "never saved"). A kind whose saves change one value
    // at a time expects the file to hold version n - 1 when version n is saved.
    virtual bool Save(std::uint64_t version) = 0;
    // What the real reader finds in the file, written as Expected writes a version; nothing, with
    // the reason, when the reader refuses the file (the reader then moves it aside, as it does in
    // the game).
    virtual std::optional<std::string> ReadBack(std::string& error) = 0;
    virtual std::string Expected(std::uint64_t version) const = 0;
};

const std::vector<std::string>& SaveKindNames();
// Null for a name not in SaveKindNames.
std::unique_ptr<SaveKind> MakeSaveKind(std::string_view name);

}  // namespace killtest
