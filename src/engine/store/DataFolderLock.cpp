#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace Engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& dataDir,
                                                        std::string& error) {
    const std::string path = (std::filesystem::path(dataDir) / kFileName).string();
    const std::string cannot = "cannot lock the data folder '" + dataDir + "': ";
    // O_NONBLOCK: a FIFO put there must not hold the start; it is refused below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        error = cannot + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = cannot + "'" + path + "' is not a file";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        std::string holder;
        char buffer[32] = {};
        const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
        for (ssize_t i = 0; i < got && buffer[i] >= '0' && buffer[i] <= '9'; ++i)
            holder += buffer[i];
        ::close(fd);
        if (why != EWOULDBLOCK) {
            error = cannot + std::strerror(why);
        } else {
            error = "another copy of the game";
            if (!holder.empty()) error += " (process " + holder + ")";
            error += " is running on the data folder '" + dataDir +
                     "'; only one may use it at a time, so this one does not start";
        }
        return nullptr;
    }
    // Written over the last holder's number, and cut only when that was longer: a truncation
    // at every start costs a file-system journal commit, a write in place does not.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const auto size = static_cast<off_t>(pid.size());
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) &&
        st.st_size > size) {
        [[maybe_unused]] const int cut = ::ftruncate(fd, size);
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    // Closing drops the lock; the file stays, so that no second copy races its re-creation.
    ::close(_fd);
}

}  // namespace Engine
