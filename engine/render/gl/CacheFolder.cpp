// Cache entries: "BTCACHE1", a four-letter kind, the key, the payload's size and checksum (all
// little-endian), then the payload.
#include "engine/render/gl/CacheFolder.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace bt::gl {
namespace {

// Stores made data as checksummed files and hands it back only when kind, key, size and checksum
// all match. Write wraps the payload and queues it; a single worker thread takes jobs in order,
// writes them and removes stale files. Read works on the calling thread and looks only at the
// disk, so a queued entry misses until it is written. mutex_ guards the queue, the flags and the
// list of problems, which the worker fills and the public calls log.
constexpr std::string_view kMagic = "BTCACHE1";
constexpr size_t kKindSize = 4;
// 8 bytes of magic, 4 of kind and three 8-byte numbers: 36 bytes before the payload.
constexpr size_t kHeaderSize = kMagic.size() + kKindSize + 3 * sizeof(uint64_t);

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

uint64_t Get64(std::string_view in, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// Cut or padded with spaces to four bytes, so the numbers after it stay at fixed offsets; "ab" is
// stored as "ab" and two spaces.
std::string Kind(std::string_view kind) {
    std::string k(kind.substr(0, kKindSize));
    k.resize(kKindSize, ' ');
    return k;
}

}  // namespace

uint64_t HashBytes(std::string_view data, uint64_t seed) {
    // The length goes into the start value, so inputs that differ only in trailing zero bytes,
    // which leave the same tail, still start apart.
    uint64_t h = seed ^ (data.size() * 0x9e3779b97f4a7c15ULL);
    size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, data.data() + i, 8);
        h = (h ^ Mix(w)) * 0x9e3779b97f4a7c15ULL;
        h = (h << 31) | (h >> 33);
    }
    uint64_t tail = 0;
    // The last 0 to 7 bytes, lowest first: 13 bytes make one full word and a tail of five.
    for (size_t k = 0; i + k < data.size(); ++k)
        tail |= static_cast<uint64_t>(static_cast<unsigned char>(data[i + k])) << (8 * k);
    return Mix(h ^ Mix(tail + 1));
}

std::string WrapCacheEntry(std::string_view kind, uint64_t key, std::string_view payload) {
    std::string out;
    out.reserve(kHeaderSize + payload.size());
    out.append(kMagic);
    out.append(Kind(kind));
    Put64(out, key);
    Put64(out, payload.size());
    Put64(out, HashBytes(payload));
    out.append(payload);
    return out;
}

// The result is a view into file, so it is valid only as long as the caller keeps that buffer.
std::optional<std::string_view> UnwrapCacheEntry(std::string_view file, std::string_view kind, uint64_t key) {
    if (file.size() < kHeaderSize || file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    if (file.substr(kMagic.size(), kKindSize) != Kind(kind)) return std::nullopt;
    const size_t at = kMagic.size() + kKindSize;
    // The size is compared before the checksum, so a file cut short is turned away without hashing
    // it.
    if (Get64(file, at) != key || Get64(file, at + 8) != file.size() - kHeaderSize) return std::nullopt;
    const std::string_view payload = file.substr(kHeaderSize);
    if (Get64(file, at + 16) != HashBytes(payload)) return std::nullopt;
    return payload;
}

CacheFolder::CacheFolder(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(&log) {}

CacheFolder::~CacheFolder() {
    {
        // stop_ is set under the lock so the worker cannot miss it between testing its condition
        // and going to sleep. The worker empties the queue before it ends, and the problems are
        // reported after the join so the last ones are included.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    ReportProblems();
}

void CacheFolder::SetLog(Log& log) {
    // Problems gathered so far go to the old log before the switch.
    ReportProblems();
    log_ = &log;
}

std::optional<std::string> CacheFolder::Read(const std::string& file, std::string_view kind, uint64_t key) {
    ReportProblems();
    if (!On()) return std::nullopt;
    std::error_code ec;
    // The folder first: it holds what was made again over a damaged seed entry.
    if (std::filesystem::exists(folder_ / file, ec)) return ReadFrom(folder_ / file, kind, key);
    if (!seed_.empty() && std::filesystem::exists(seed_ / file, ec)) return ReadFrom(seed_ / file, kind, key);
    return std::nullopt;
}

std::optional<std::string> CacheFolder::ReadFrom(const std::filesystem::path& path, std::string_view kind,
                                                 uint64_t key) {
    std::string error;
    std::optional<std::string> text = ReadFile(path, &error);
    std::optional<std::string_view> payload;
    if (text) payload = UnwrapCacheEntry(*text, kind, key);
    if (!payload) {
        // Only ever made by us, from files we still have: made again, into the folder.
        log_->Warning("cache: " + path.string() + " is damaged (" + (text ? "its check fails" : error) +
                      "); it is made again");
        return std::nullopt;
    }
    // The payload moves to the front of the file's own buffer: no second copy of a large entry.
    const size_t at = static_cast<size_t>(payload->data() - text->data());
    text->erase(0, at);
    return text;
}

void CacheFolder::Write(const std::string& file, std::string_view kind, uint64_t key, std::string_view payload,
                        std::string stalePrefix) {
    ReportProblems();
    if (!On()) return;
    {
        std::lock_guard lock(mutex_);
        // The payload is copied into the entry here, so the caller may release its own once Write
        // returns. The thread starts with the first job; a run that only reads has none.
        jobs_.push_back({file, WrapCacheEntry(kind, key, payload), std::move(stalePrefix)});
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
}

bool CacheFolder::Wait() {
    bool failed = false;
    {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the last job has left it while still being written, which
        // busy_ shows.
        idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
        failed = anyFailed_;
    }
    ReportProblems();
    return !failed;
}

void CacheFolder::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        // With stop_ set but jobs left, the loop carries on until they are written.
        if (jobs_.empty()) break;  // stopping, nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The disk work runs unlocked, so Write can queue more meanwhile.
        lock.unlock();
        std::string problem;
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        const std::filesystem::path path = folder_ / job.file;
        std::string error;
        if (!WriteFileAtomic(path, job.data, &error)) {
            problem = "cache: " + error;
        } else if (!job.stalePrefix.empty()) {
            // Stale files go only after the new entry is in place, so a failed write leaves the
            // earlier ones. The new file usually shares the prefix and is skipped by name.
            for (auto it = std::filesystem::directory_iterator(folder_, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (name != job.file && name.rfind(job.stalePrefix, 0) == 0) {
                    std::error_code removeError;
                    std::filesystem::remove(it->path(), removeError);
                }
            }
        }
        lock.lock();
        busy_ = false;
        if (!problem.empty()) {
            // Kept for ReportProblems instead of logged here, so log_ is used only on the callers'
            // side.
            problems_.push_back(std::move(problem));
            anyFailed_ = true;
        }
        if (jobs_.empty()) idle_.notify_all();
    }
}

void CacheFolder::ReportProblems() {
    std::vector<std::string> problems;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and logged after it, so a slow log does not hold up the
        // worker.
        problems.swap(problems_);
    }
    for (const std::string& p : problems) log_->Warning(p);
}

}  // namespace bt::gl
