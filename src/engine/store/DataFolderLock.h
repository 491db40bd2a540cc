#pragma once

#include <memory>
#include <string>

namespace Engine {

// One running copy of the game per data folder: the last of two writers would win and the
// other's progress would be lost. The lock is an advisory lock on "<dataDir>/velmora.lock" held
// for the life of this object (the system drops it when the process ends, however it ends); the
// file keeps the holder's process id for the message a second copy gives.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "velmora.lock";

    // The lock, or null with `error` set to one line naming the folder (and the copy holding it).
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& dataDir, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}
    int _fd;
};

}  // namespace Engine
