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

// Removes from folder (not its subfolders) the temporary files of writes that a crash or a kill
// interrupted: those named by a process no longer running. Returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// The whole file, or nothing with *error naming the file and the reason (a missing file too).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Renames a damaged file (or folder) to "<name>.bad", or "<name>.2.bad", "<name>.3.bad"... when
// that is taken, so the next write does not destroy what the player had and no file kept aside
// earlier is ever replaced. Logs an error naming both. The new path, or nothing when the rename
// failed (also logged).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, Log& log);

// The steps of WriteFileAtomic, in order. A test can stop a writer at any of them (a process
// killed there) to show that every point of the write leaves a file that loads.
enum class AtomicWriteStep { Created, Written, Flushed, Closed, Renamed, FolderSynced };
using AtomicWriteHook = void (*)(AtomicWriteStep step, const std::filesystem::path& target);
// For tests only; the game never sets it. Nothing (the default) turns it off.
void SetAtomicWriteHook(AtomicWriteHook hook);

}  // namespace bt
