// The engine's stored settings: integers and texts by key, kept in "settings.json" in the data
// folder. Setters only mark the store dirty; the app writes it at the end of every frame that
// changed it (on a worker, so the frame does not wait for the disk) and at pause and quit.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace bt {

class Log;

class StoredSettings {
public:
    using Value = std::variant<int, std::string>;
    static constexpr const char* kFileName = "settings.json";

    // Loads <dataFolder>/settings.json. A missing file is an empty store; one that is not a JSON
    // object is kept aside (settings.json.bad, numbered when taken) with an error line, and the
    // store starts empty. An entry that is neither an integer nor a text is skipped on its own.
    StoredSettings(const std::filesystem::path& dataFolder, Log& log);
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
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Save writes now; Flush writes only when something changed since the last good write.
    // A failed write is logged once and retried at the next Flush.
    bool Save();
    bool Flush() {
        Settle();
        return dirty_ ? Save() : true;
    }
    // Flush on a worker thread: the store's text is taken now and written in call order. The
    // next call of any of these waits for that write first; a failure is logged then, and the
    // write is retried there, as Flush would retry it.
    void FlushInBackground();
    bool Dirty() const { return dirty_; }
    // True when the store held nothing when it was loaded (no file, an empty one or a damaged one).
    bool StartedEmpty() const { return startedEmpty_; }

    // Every entry in key order (byte-wise), for the state dump's {"key": value}.
    const std::map<std::string, Value, std::less<>>& Entries() const { return entries_; }
    void ForEach(const std::function<void(const std::string& key, const Value& value)>& visit) const;
    std::string ToJsonText(int indent = -1) const;  // the file's content

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    std::string Clean(std::string_view text, std::string_view what) const;
    void Put(std::string_view key, Value value);
    std::string FileText() const;                     // what the file holds
    bool Written(bool ok, const std::string& error);  // the outcome of a write, logged; ok
    void Settle();                                    // waits for the worker's write, if any

    struct Writer;
    std::unique_ptr<Writer> writer_;  // started by the first FlushInBackground

    std::filesystem::path file_;
    Log* log_;
    std::map<std::string, Value, std::less<>> entries_;
    bool dirty_ = false;
    bool writeFailed_ = false;  // the last write failed and was reported
    bool startedEmpty_ = true;
};

}  // namespace bt
