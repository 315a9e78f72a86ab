#pragma once
// The bird's best-score file: one MS-NRBF record of class "Zumbalo.Nubo.PlayerData" with the
// single 32-bit member "dataScore". A file that cannot be read as that record is moved aside
// beside itself, never written over, so the score it held can still be recovered.
#include <optional>
#include <string>

namespace Zumbalo::Nubo::PlayerDataFile {

inline constexpr const char* kClassName = "Zumbalo.Nubo.PlayerData";
inline constexpr const char* kMemberName = "dataScore";
// Readers ignore the library name; it names the code module that declares the class.
inline constexpr const char* kLibraryName = "zumbalo_bird";

// Writes the record atomically; false (logged) when it cannot. A file already there that is not
// a readable record is moved aside first, and nothing is written when that fails.
bool Write(const std::string& path, int score);

// The stored score; 0 with the error line "File does not exist." when there is no file (unless
// sharedPath holds a record of this class, which is then taken); nothing (logged, and the file
// moved aside) when the file is not a readable record.
std::optional<int> Read(const std::string& path, const std::string& sharedPath = {});

}  // namespace Zumbalo::Nubo::PlayerDataFile
