// Files the window makes once and keeps in the data folder's "cache" (rasterised pictures, the
// baked font atlas), so a later start skips the work. An entry names its kind and key (a hash of
// everything it was made from) and carries a checksum of its contents: a changed source misses,
// and a damaged or truncated entry is ignored (with a warning) and made again.
//
// A read-only seed folder (entries made at build time, shipped with the game) answers what the
// folder itself does not hold, so even a first start skips the work; what is made anew (a seed
// entry damaged or made from other sources) goes to the folder, never to the seed.
//
// Entries are written atomically on a worker thread, so making them never holds up a frame; the
// worker's failures reach the log from the calling thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace bt {
class Log;
}

namespace bt::gl {

// 64 bits of a byte string, fast (eight bytes a step); `seed` chains several parts into one key.
uint64_t HashBytes(std::string_view data, uint64_t seed = 0x5bd1e9955bd1e995ULL);

// The header and checksum around a payload, and the way back (nothing when anything is off).
std::string WrapCacheEntry(std::string_view kind, uint64_t key, std::string_view payload);
std::optional<std::string_view> UnwrapCacheEntry(std::string_view file, std::string_view kind, uint64_t key);

class CacheFolder {
public:
    // An empty folder turns the cache off: reads miss and writes are dropped.
    CacheFolder(std::filesystem::path folder, Log& log);
    ~CacheFolder();  // finishes the writes under way
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    bool On() const { return !folder_.empty(); }
    const std::filesystem::path& Folder() const { return folder_; }
    void SetLog(Log& log);
    // Where entries are looked for after the folder; empty: nowhere.
    void SetSeedFolder(std::filesystem::path seed) { seed_ = std::move(seed); }

    // The payload of `file` (from the folder, else the seed) when it is whole and was made for
    // `kind` and `key`; a missing file is a plain miss, a damaged one a miss with a warning.
    std::optional<std::string> Read(const std::string& file, std::string_view kind, uint64_t key);
    // Queues the entry; once written, other files whose names start with `stalePrefix` (earlier
    // versions of the same thing) are removed. Empty: none.
    void Write(const std::string& file, std::string_view kind, uint64_t key, std::string_view payload,
               std::string stalePrefix = {});
    // Until every queued write is done; their failures are logged. False when any write so far
    // has failed.
    bool Wait();

private:
    struct Job {
        std::string file;
        std::string data;
        std::string stalePrefix;
    };
    void Work();
    void ReportProblems();
    std::optional<std::string> ReadFrom(const std::filesystem::path& path, std::string_view kind, uint64_t key);

    std::filesystem::path folder_;
    std::filesystem::path seed_;
    Log* log_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<std::string> problems_;  // from the worker, logged by the caller's thread
    bool busy_ = false;
    bool anyFailed_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace bt::gl
