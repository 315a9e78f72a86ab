#pragma once
// A save file that holds one best score: the one-record stream of msnrbf.hpp, of a class named
// by the game, with the single member "dataScore". Games that keep their best score this way
// differ only in the class name and where the file lives.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::serial {

struct BestScoreFile {
    std::string path;         // the game's own file
    std::string className;    // the only class the game reads back
    std::string libraryName;  // written into the record; never checked on reading
    // Where the file used to live, shared by every game that writes one; read only while `path`
    // does not exist, and never written, moved or removed. Empty: there is no such place.
    std::string sharedPath;
};

// Writes the record atomically. A file already there that is not a readable record of the class
// is moved aside first, and nothing is written when that fails. False, with a log line, when the
// file cannot be written.
bool SaveBestScore(const BestScoreFile& file, std::int32_t score);

// The stored best score:
// - no file: the error line "File does not exist." and 0, unless the shared place holds a
//   readable record of this class, whose score is then taken and saved to the game's own file;
// - a file that is not a whole record of this class with its one member: an error line, the
//   file is moved aside beside itself (so the next save cannot replace what it held), and
//   nothing, so the caller keeps the score it has.
std::optional<std::int32_t> LoadBestScore(const BestScoreFile& file);

}  // namespace engine::serial
