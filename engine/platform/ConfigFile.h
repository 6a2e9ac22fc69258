// Settings shipped with the game that a packager or player may change without a rebuild (web
// addresses, ad ids and keys): a flat JSON object of texts, "config.json" in the data folder,
// written from the shipped defaults at first start. Values are never written to the log: some
// of them are secrets. Keys and file names are.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace bt {

class Log;

using ConfigValues = std::map<std::string, std::string, std::less<>>;

// A JSON object whose values are all texts. Nothing for anything else, with *error saying what
// and at which byte, never quoting the text itself.
std::optional<ConfigValues> ParseConfigText(std::string_view text, std::string* error = nullptr);

class ConfigFile {
public:
    static constexpr const char* kFileName = "config.json";

    // Reads the shipped defaults (a broken or missing defaults file is an error line and no
    // defaults), then <dataFolder>/config.json: written from the defaults when absent; kept
    // aside (with an error line) and written afresh when damaged, its values then the defaults.
    ConfigFile(const std::filesystem::path& dataFolder, const std::filesystem::path& defaultsFile, Log& log);
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // The value from config.json, else the shipped default. A key in neither gives the empty
    // text and one error line naming the key.
    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;

    const std::filesystem::path& File() const { return file_; }

private:
    std::optional<ConfigValues> ReadDefaults(const std::filesystem::path& defaultsFile, std::string* text);
    void ReadOrCreate(const std::optional<std::string>& defaultsText);

    std::filesystem::path file_;
    Log* log_;
    ConfigValues defaults_;
    ConfigValues values_;
    mutable std::set<std::string, std::less<>> reported_;  // unknown keys already logged
};

}  // namespace bt
