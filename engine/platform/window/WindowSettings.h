// The window's own stored choices, "window.json" in the data folder, apart from the game's
// stored settings: a recorded session replays headless, where no window changes them, so what
// only the window sets stays out of the state the replay compares.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/ConfigFile.h"

namespace bt {

class WindowSettings {
public:
    static constexpr const char* kFileName = "window.json";

    // Reads the file; a missing one holds nothing. One that is not a JSON object of texts is kept
    // aside (window.json.bad) with an error line, and nothing is held.
    WindowSettings(const std::filesystem::path& dataFolder, Log& log);

    std::string Get(std::string_view key) const;  // empty when not stored
    // Stores and writes the file at once (atomically); a failed write is logged.
    void Set(std::string_view key, std::string_view value);

private:
    std::filesystem::path file_;
    Log* log_;
    ConfigValues values_;  // as last read or written
};

}  // namespace bt
