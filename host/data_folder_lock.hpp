#pragma once
// One running app owns a data folder: each keeps its own copy of the saved games in memory and
// writes it whole, so two on one folder would undo each other's saves. The owner holds an flock
// on "zumbalo.lock" in the folder for as long as it runs; the kernel lets go of it when the
// process ends in any way, so a crash never leaves the folder taken.
#include <string>

namespace host {

class DataFolderLock {
  public:
    enum class Result { Owned, Taken, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Taken: another running app owns the folder. Failed: the lock file cannot be made, said
    // in `error`; a file system without locks counts as owned (logged).
    Result Take(const std::string& folder, std::string& error);

    // After Taken: asks the running owner to bring its window to the front (SIGUSR1 to the
    // process the lock file names, only when that process is a zumbalo of this user). False
    // when there was no such owner to ask.
    bool AskOwnerToComeForward(const std::string& folder) const;

    static constexpr const char* kFileName = "zumbalo.lock";

  private:
    int fd_ = -1;
};

}  // namespace host
