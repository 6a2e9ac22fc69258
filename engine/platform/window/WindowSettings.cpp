// A flat JSON object of texts (read as config.json is), read once and written whole at every
// change (a key press).
#include "engine/platform/window/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace bt {

// Holds the choices in values_, which is filled here and looked up by Get; Set writes the whole
// map back. The file's existence is tested first, so a first start logs no error.
WindowSettings::WindowSettings(const std::filesystem::path& dataFolder, Log& log)
    : file_(dataFolder / kFileName), log_(&log) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    std::optional<std::string> text = ReadFile(file_, &error);
    std::optional<ConfigValues> values;
    if (text) values = ParseConfigText(*text, &error);
    // A failed read and a failed parse both end here, and values_ stays empty.
    if (!values) {
        log_->Error(file_.string() + " is not an object of texts (" + error + "); the window's choices start afresh");
        KeepAside(file_, *log_);
        return;
    }
    values_ = std::move(*values);
}

std::string WindowSettings::Get(std::string_view key) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string();
}

void WindowSettings::Set(std::string_view key, std::string_view value) {
    // The map changes before the write, so after a failed one Get still returns the new value and
    // the next Set writes it again.
    values_.insert_or_assign(std::string(key), std::string(value));
    std::string error;
    if (!WriteFileAtomic(file_, nlohmann::json(values_).dump(2) + "\n", &error)) log_->Warning("window: " + error);
}

}  // namespace bt
