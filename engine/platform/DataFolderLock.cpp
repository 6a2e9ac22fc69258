// The data folder's lock: flock(2), whose locks belong to an open file, so a second lock of the
// same folder is refused in this process as in any other.
#include "engine/platform/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/platform/DataFolder.h"

namespace bt {

DataFolderLock DataFolderLock::Take(const std::filesystem::path& folder) {
    DataFolderLock lock;
    lock.state_ = State::Unavailable;
    if (!EnsureFolder(folder, &lock.problem_)) return lock;
    const std::filesystem::path file = folder / kFileName;
    // Read-only is enough for flock, and it lets a lock file left by an earlier run be locked
    // where the game may no longer create one. Not inherited by programs the game starts.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lock.problem_ = "cannot open the lock file \"" + file.string() + "\": " + std::strerror(errno);
        return lock;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            lock.state_ = State::InUse;
            lock.problem_ = "the data folder \"" + folder.string() + "\" is in use by another running game";
        } else {
            lock.problem_ = "cannot lock \"" + file.string() + "\": " + std::strerror(err);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.state_ = State::Held;
    lock.problem_.clear();
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::None)),
      problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::None);
        problem_ = std::move(other.problem_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

void DataFolderLock::Release() {
    // Closing the only descriptor of the open file drops its lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    state_ = State::None;
    problem_.clear();
}

}  // namespace bt
