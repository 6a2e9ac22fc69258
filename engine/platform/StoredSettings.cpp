// Stored settings on nlohmann-json, written through the atomic file writer.
#include "engine/platform/StoredSettings.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NumberText.h"

namespace bt {
namespace {

using Json = nlohmann::json;

// Replaces invalid UTF-8 by U+FFFD; the result is valid and unchanged when it already was.
std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string dumped = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    return Json::parse(dumped).get<std::string>();
}

// An integer that fits our int; floats, booleans and huge numbers do not.
std::optional<int> AsInt(const Json& value) {
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    return std::nullopt;
}

bool IsValidUtf8(std::string_view text) {
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

// The settings file written whole, its folder made first if need be.
bool WriteSettingsFile(const std::filesystem::path& file, const std::string& text, std::string* error) {
    return EnsureFolder(file.parent_path(), error) && WriteFileAtomic(file, text, error);
}

}  // namespace

// One write at a time: the store hands over a job and collects the outcome before the next.
struct StoredSettings::Writer {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> job;  // handed over, not yet taken
    bool busy = false;       // handed over and not yet collected
    bool done = false;       // the worker finished the write
    Outcome outcome;
    bool stop = false;
    std::thread thread;

    explicit Writer(std::function<Outcome(const Job&)> write) {
        thread = std::thread([this, write = std::move(write)] { Run(write); });
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
    }
    void Run(const std::function<Outcome(const Job&)>& write) {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || job; });
            if (!job) return;
            Job taken = std::move(*job);
            job.reset();
            lock.unlock();
            Outcome written = write(taken);
            lock.lock();
            outcome = std::move(written);
            done = true;
            changed.notify_all();
        }
    }
    void Hand(Job next) {
        {
            std::lock_guard lock(mutex);
            job = std::move(next);
            busy = true;
            done = false;
        }
        changed.notify_all();
    }
    // The outcome of the write handed over last; nothing when none is under way.
    std::optional<Outcome> Collect() {
        std::unique_lock lock(mutex);
        if (!busy) return std::nullopt;
        changed.wait(lock, [&] { return done; });
        busy = false;
        return std::move(outcome);
    }
};

StoredSettings::StoredSettings(const std::filesystem::path& dataFolder, Log& log, const Clock* clock)
    : file_(dataFolder / kFileName), log_(&log), clock_(clock) {
    Load();
    startedEmpty_ = entries_.empty();
}

StoredSettings::~StoredSettings() { Settle(); }

std::filesystem::path StoredSettings::Backup() const { return BackupPath(file_); }

void StoredSettings::Load() {
    Json root;
    const ReadCopy from = ReadFileOrBackup(
        file_, *log_,
        [&](const std::filesystem::path& copy, const std::string& text, std::string* problem) {
            std::vector<OversizedNumber> oversized;
            std::string json = SaturateJsonNumbers(text, &oversized);
            for (const OversizedNumber& n : oversized)
                log_->Warning("Stored settings \"" + copy.string() + "\": the number " + n.text.substr(0, 40) +
                              (n.text.size() > 40 ? "..." : "") + " at byte " + std::to_string(n.offset) +
                              " is too large to read");
            try {
                root = Json::parse(json);
                if (!root.is_object()) *problem = "the top level is not a JSON object";
            } catch (const Json::exception& e) {
                *problem = e.what();
            }
            return problem->empty();
        },
        [&](const std::filesystem::path& copy, const std::string& problem) {
            log_->Error("Stored settings \"" + copy.string() + "\" are damaged (" + problem + "); starting empty");
        });
    if (from == ReadCopy::None) return;
    if (from == ReadCopy::Backup) {
        fromBackup_ = true;
        dirty_ = true;  // the file is written again from it at the first chance
        log_->Warning("Stored settings came from the previous save \"" + Backup().string() + "\": \"" + file_.string() +
                      "\" was missing or damaged");
    }
    for (const auto& [key, value] : root.items()) {
        if (value.is_string()) {
            entries_[key] = value.get<std::string>();
        } else if (auto number = AsInt(value)) {
            entries_[key] = *number;
        } else {
            // One odd entry is not worth losing the rest of the file over.
            log_->Warning("Stored settings \"" + file_.string() + "\": key " + Json(key).dump() +
                          " holds neither an integer nor a text; ignored");
        }
    }
}

std::string StoredSettings::Clean(std::string_view text, std::string_view what) const {
    if (IsValidUtf8(text)) return std::string(text);
    std::string cleaned = ReplaceInvalidUtf8(text);
    log_->Warning("Stored settings: a " + std::string(what) + " is not valid UTF-8 and was stored as " +
                  Json(cleaned).dump());
    return cleaned;
}

int StoredSettings::GetInt(std::string_view key, int def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

int StoredSettings::AddInt(std::string_view key, int delta, int def) {
    const int64_t sum = static_cast<int64_t>(GetInt(key, def)) + delta;
    const int value =
        static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    SetInt(key, value);
    return value;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view def) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(def);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(def);
}

bool StoredSettings::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void StoredSettings::Put(std::string_view key, Value value) {
    std::string cleanKey = Clean(key, "key");
    auto it = entries_.find(cleanKey);
    if (it != entries_.end() && it->second == value) return;  // an unchanged value costs no write
    if (backupKeys_.count(cleanKey)) markChanged_ = true;
    entries_[std::move(cleanKey)] = std::move(value);
    dirty_ = true;
}

void StoredSettings::SetInt(std::string_view key, int value) { Put(key, value); }

void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, Clean(value, "text")); }

void StoredSettings::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (backupKeys_.count(key)) markChanged_ = true;
    entries_.erase(it);
    dirty_ = true;
}

void StoredSettings::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    markChanged_ = true;
    dirty_ = true;
}

std::string StoredSettings::ToJsonText(int indent) const {
    Json root = Json::object();
    for (const auto& [key, value] : entries_) std::visit([&, &key = key](const auto& v) { root[key] = v; }, value);
    return root.dump(indent);
}

std::string StoredSettings::FileText() const { return ToJsonText(2) + "\n"; }

// Every write of a run's first, then one a minute at most, and any that carries a mark. A write
// that leaves the backup behind has it follow at a later frame once its minute is up.
bool StoredSettings::BackupDue() const {
    return !backedUp_ || markChanged_ || !clock_ || clock_->Time() - backedUpAt_ >= kBackupSeconds;
}

StoredSettings::Job StoredSettings::NextJob(bool file, bool levelBackup) {
    Job job{FileText(), file, levelBackup || BackupDue()};
    if (job.backup) {
        backedUp_ = true;
        backedUpAt_ = clock_ ? clock_->Time() : 0;
        backupBehind_ = false;
    } else {
        backupBehind_ = true;
    }
    if (file) markChanged_ = false;
    return job;
}

StoredSettings::Outcome StoredSettings::Run(const Job& job) const {
    Outcome o;
    if (job.file) o.ok = WriteSettingsFile(file_, job.text, &o.error);
    // The backup holds only what reached the file: a failing folder gets its one error line.
    if (job.backup) o.backupOk = o.ok && WriteSettingsFile(Backup(), job.text, &o.backupError);
    return o;
}

bool StoredSettings::Save() {
    Settle();
    const Job job = NextJob(true, false);
    const bool written = Written(job, Run(job));
    if (written) dirty_ = false;
    return written;
}

bool StoredSettings::FlushWithBackup() {
    Settle();
    if (!dirty_ && !backupBehind_) return true;
    const Job job = NextJob(dirty_, true);
    const bool written = Written(job, Run(job));
    if (written && job.file) dirty_ = false;
    return written;
}

// A write that failed leaves the store dirty, to be written again; one that succeeded leaves the
// flag to the caller, as the store may have changed while it was written.
bool StoredSettings::Written(const Job& job, const Outcome& outcome) {
    if (job.backup && !outcome.backupOk) {
        backupBehind_ = true;
        if (outcome.ok) log_->Warning("Stored settings' backup not saved: " + outcome.backupError);
    }
    if (!job.file) return true;
    if (!outcome.ok) {
        if (!writeFailed_) log_->Error("Stored settings not saved: " + outcome.error);
        writeFailed_ = true;
        dirty_ = true;
        return false;
    }
    if (writeFailed_) log_->Info("Stored settings saved again to \"" + file_.string() + "\"");
    writeFailed_ = false;
    return true;
}

void StoredSettings::Settle() {
    if (!writer_) return;
    if (auto outcome = writer_->Collect()) Written(lastJob_, *outcome);
}

void StoredSettings::FlushInBackground() {
    Settle();
    if (!dirty_ && !(backupBehind_ && BackupDue())) return;
    if (!writer_) writer_ = std::make_unique<Writer>([this](const Job& job) { return Run(job); });
    Job job = NextJob(dirty_, false);
    lastJob_ = {std::string(), job.file, job.backup};
    writer_->Hand(std::move(job));
    dirty_ = false;  // until the outcome says otherwise
}

void StoredSettings::ForEach(const std::function<void(const std::string&, const Value&)>& visit) const {
    for (const auto& [key, value] : entries_) visit(key, value);
}

}  // namespace bt
