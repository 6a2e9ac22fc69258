// config.json on nlohmann-json. Parse errors are reported by byte offset only: nlohmann's own
// messages quote the text around the error, which may be an id or a key.
#include "engine/platform/ConfigFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace bt {
namespace {

using Json = nlohmann::json;

// Loads a flat set of text settings in two layers and answers lookups from them. The constructor
// first parses the shipped defaults, then hands their raw text on so that a missing or damaged
// player file can be written again from it. A lookup tries the player's values before the
// defaults, so either layer may be empty. Both files pass through the same parser, which accepts a
// file whole or not at all.
std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

// Fills a local map and returns it only once every entry has passed, so one bad value rejects the
// whole text and no half-read settings get out. An empty object is valid and gives an empty map.
std::optional<ConfigValues> ParseConfigText(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ConfigValues> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return fail("not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const Json::exception&) {
        return fail("not valid JSON");
    }
    if (!root.is_object()) return fail("the top level is not a JSON object");
    ConfigValues values;
    for (const auto& [key, value] : root.items()) {
        // The key is ours to print; a value never is.
        if (!value.is_string()) return fail("the value of " + Json(key).dump() + " is not a text");
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

ConfigFile::ConfigFile(const std::filesystem::path& dataFolder, const std::filesystem::path& defaultsFile, Log& log)
    : file_(dataFolder / kFileName), log_(&log) {
    std::string defaultsText;
    auto defaults = ReadDefaults(defaultsFile, &defaultsText);
    if (defaults) defaults_ = std::move(*defaults);
    // Passes the file's own text rather than the parsed map, so a new config.json keeps the layout
    // of the defaults. Without usable defaults it passes nothing, which stops any file being
    // written.
    ReadOrCreate(defaults ? std::optional<std::string>(defaultsText) : std::nullopt);
}

std::optional<ConfigValues> ConfigFile::ReadDefaults(const std::filesystem::path& defaultsFile, std::string* text) {
    std::string error;
    auto read = ReadFile(defaultsFile, &error);
    if (!read) {
        log_->Error("Config defaults: " + error);
        return std::nullopt;
    }
    auto values = ParseConfigText(*read, &error);
    if (!values) {
        log_->Error("Config defaults " + Quoted(defaultsFile) + " are damaged: " + error);
        return std::nullopt;
    }
    *text = std::move(*read);
    return values;
}

void ConfigFile::ReadOrCreate(const std::optional<std::string>& defaultsText) {
    std::error_code ec;
    bool present = std::filesystem::exists(file_, ec);
    if (present) {
        std::string error;
        auto text = ReadFile(file_, &error);
        std::optional<ConfigValues> values;
        // Parsing is skipped when the read failed, so error still holds the read's reason for the
        // log line below.
        if (text) values = ParseConfigText(*text, &error);
        if (values) {
            values_ = std::move(*values);
            // A good file is left untouched. A key it lacks, say one added to newer defaults, is
            // still answered from defaults_.
            return;
        }
        log_->Error("Config " + Quoted(file_) + " is damaged (" + error + "); using the shipped defaults");
        // A file that stays in place is never overwritten: what the player wrote is not lost.
        if (!KeepAside(file_, *log_)) return;
    }
    if (!defaultsText) return;
    std::string error;
    // values_ stays empty on this path whether or not the write succeeds, so for this run the
    // settings come from defaults_ and a failed write costs only the file.
    if (!WriteFileAtomic(file_, *defaultsText, &error)) log_->Error("Config: " + error);
}

std::string ConfigFile::Get(std::string_view key) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    // insert reports true only for a key not yet in the set, so a key asked for every frame is
    // logged once. The set is mutable because this lookup is const.
    if (reported_.insert(std::string(key)).second)
        log_->Error("Config: no setting \"" + std::string(key) + "\" in " + Quoted(file_) + " or its defaults");
    return {};
}

bool ConfigFile::Has(std::string_view key) const { return values_.contains(key) || defaults_.contains(key); }

}  // namespace bt
