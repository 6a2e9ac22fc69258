// One running game per data folder: an advisory lock on "brasstide.lock" inside the folder, held
// for as long as the object lives. The kernel drops it with the process, so a killed game never
// leaves a stale lock behind.
#pragma once

#include <filesystem>
#include <string>

namespace bt {

class DataFolderLock {
public:
    // The lock file inside the data folder. Listings of the folder's files leave it out.
    static constexpr const char* kFileName = "brasstide.lock";

    enum class State {
        None,         // holds nothing: made empty, or released
        Held,         // this object owns the folder
        InUse,        // another lock holds it (another game, in this process or another)
        Unavailable,  // the folder cannot hold the lock file, or its file system takes no locks
    };

    // Makes the folder when missing, then tries the lock once, never waiting.
    static DataFolderLock Take(const std::filesystem::path& folder);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    State state() const { return state_; }
    bool Held() const { return state_ == State::Held; }
    // Why the lock is not held (InUse, Unavailable), naming the folder; empty otherwise.
    const std::string& Problem() const { return problem_; }
    // Lets the folder go now, as destruction does.
    void Release();

private:
    int fd_ = -1;
    State state_ = State::None;
    std::string problem_;
};

}  // namespace bt
