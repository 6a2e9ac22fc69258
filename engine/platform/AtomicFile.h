// Whole-file reads and crash-safe writes. Every file the game writes goes through
// WriteFileAtomic, so a crash or a full disk leaves either the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bt {

class Log;

// Writes a temporary file beside the target, flushes it to disk, renames it over the target and
// syncs the folder. On failure the target is untouched, the temporary file is removed and
// *error (when given) names the file and the reason.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);

// The whole file, or nothing with *error naming the file and the reason (a missing file too).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Renames a damaged file to "<name>.bad" (replacing an older one) so the next write does not
// destroy what the player had, and logs an error naming both files. False when the rename failed
// (also logged).
bool KeepAside(const std::filesystem::path& path, Log& log);

}  // namespace bt
