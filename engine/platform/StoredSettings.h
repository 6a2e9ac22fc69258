// The engine's stored settings: integers and texts by key, kept in "settings.json" in the data
// folder, with a backup beside it ("settings.json.prev"). Setters only mark the store dirty; the app
// writes it at the end of every frame that changed it (on a worker, so the frame does not wait for
// the disk) and at pause and quit.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace bt {

class Clock;
class Log;

class StoredSettings {
public:
    using Value = std::variant<int, std::string>;
    static constexpr const char* kFileName = "settings.json";

    // The longest the backup lags the file while writes come: a write refreshes it when this much
    // game time went by since it was last refreshed (every write when there is no clock).
    static constexpr double kBackupSeconds = 60.0;

    // Loads <dataFolder>/settings.json. One that is not a JSON object is kept aside
    // (settings.json.bad, numbered when taken) with an error line; then, as when the file is
    // missing, the backup is read (kept aside the same way when it is damaged too). Neither: the
    // store starts empty. An entry that is neither an integer nor a text is skipped on its own.
    // `clock` (game time) paces the backup's refreshes.
    StoredSettings(const std::filesystem::path& dataFolder, Log& log, const Clock* clock = nullptr);
    ~StoredSettings();  // waits for a write under way
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // Getters answer the default when the key is missing or holds the other type.
    int GetInt(std::string_view key, int def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    bool HasKey(std::string_view key) const;

    // Keys and texts are UTF-8; invalid bytes are replaced by U+FFFD (with a warning) so that
    // what the store holds is exactly what the file will hold.
    void SetInt(std::string_view key, int value);
    // Adds to a stored integer (`def` when missing or a text) and returns the sum; the sum stops at
    // the int range's ends, since the file may hold anything a hand edit put there.
    int AddInt(std::string_view key, int delta, int def = 0);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Keys whose every change reaches the backup with the write that carries it, however recent
    // the backup is: marks that something was paid or granted, which a backup a minute old would
    // pay again (or lose) if the file were damaged.
    void KeepCurrentInBackup(std::set<std::string, std::less<>> keys) { backupKeys_ = std::move(keys); }

    // Save writes now; Flush writes only when something changed since the last good write.
    // A failed write is logged once and retried at the next Flush. Each refreshes the backup too
    // when it is due; FlushWithBackup (at pause and quit) brings it level with the file in any case.
    bool Save();
    bool Flush() {
        Settle();
        return dirty_ ? Save() : true;
    }
    bool FlushWithBackup();
    // Flush on a worker thread: the store's text is taken now and written in call order. The
    // next call of any of these waits for that write first; a failure is logged then, and the
    // write is retried there, as Flush would retry it.
    void FlushInBackground();
    bool Dirty() const { return dirty_; }
    // True when the store held nothing when it was loaded (neither the file nor its backup held
    // anything that reads).
    bool StartedEmpty() const { return startedEmpty_; }
    // True when the file was missing or damaged and the store came from the backup.
    bool FromBackup() const { return fromBackup_; }

    // Every entry in key order (byte-wise), for the state dump's {"key": value}.
    const std::map<std::string, Value, std::less<>>& Entries() const { return entries_; }
    void ForEach(const std::function<void(const std::string& key, const Value& value)>& visit) const;
    std::string ToJsonText(int indent = -1) const;  // the file's content

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path Backup() const;

private:
    // What one write puts on disk: the file, the backup or both, with the same text.
    struct Job {
        std::string text;
        bool file = true, backup = false;
    };
    struct Outcome {
        bool ok = true;  // the file (when it was written)
        std::string error;
        bool backupOk = true;
        std::string backupError;
    };

    void Load();
    std::string Clean(std::string_view text, std::string_view what) const;
    void Put(std::string_view key, Value value);
    std::string FileText() const;  // what the file holds
    Job NextJob(bool file, bool levelBackup);
    Outcome Run(const Job& job) const;
    bool Written(const Job& job, const Outcome& outcome);  // the outcome of a write, logged; the file's ok
    void Settle();                                         // waits for the worker's write, if any
    bool BackupDue() const;

    Job lastJob_;  // what the worker was handed last (its text not kept)

    std::filesystem::path file_;
    Log* log_;
    const Clock* clock_;
    std::map<std::string, Value, std::less<>> entries_;
    bool dirty_ = false;
    bool writeFailed_ = false;  // the last write failed and was reported
    bool startedEmpty_ = true;
    bool fromBackup_ = false;

    std::set<std::string, std::less<>> backupKeys_;
    bool backedUp_ = false;      // the backup was refreshed (or tried) since the load
    double backedUpAt_ = 0;      // game time of that
    bool backupBehind_ = false;  // a write since then left the backup older than the file
    bool markChanged_ = false;   // one of backupKeys_ changed since the last write

    // Last, so it goes first: its thread writes through this store's members.
    struct Writer;
    std::unique_ptr<Writer> writer_;  // started by the first FlushInBackground
};

}  // namespace bt
