// Whole-file reads and crash-safe writes. Every file the game writes goes through
// WriteFileAtomic, so a crash or a full disk leaves either the old file or the new one, never half.
#pragma once

#include <filesystem>
#include <functional>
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

// The backup beside a file: "<name>.prev", in the file's own format, written by the file's owner
// (through WriteFileAtomic) only from what it wrote or read successfully itself.
std::filesystem::path BackupPath(const std::filesystem::path& file);

// Which copy ReadFileOrBackup took.
enum class ReadCopy { None, File, Backup };

// Reads `file`, or its backup when the file is missing or damaged. `take` parses one copy's text
// and says whether it reads (*problem saying why not). A copy that cannot be read or that `take`
// refuses is reported through `damaged`, then kept aside (KeepAside); a missing copy is passed
// over without a word. None when neither copy reads.
using CopyReader =
    std::function<bool(const std::filesystem::path& copy, const std::string& text, std::string* problem)>;
using DamageReport = std::function<void(const std::filesystem::path& copy, const std::string& problem)>;
ReadCopy ReadFileOrBackup(const std::filesystem::path& file, Log& log, const CopyReader& take,
                          const DamageReport& damaged);

// The steps of WriteFileAtomic, in order. A test can stop a writer at any of them (a process
// killed there) to show that every point of the write leaves a file that loads.
enum class AtomicWriteStep { Created, Written, Flushed, Closed, Renamed, FolderSynced };
using AtomicWriteHook = void (*)(AtomicWriteStep step, const std::filesystem::path& target);
// For tests only; the game never sets it. Nothing (the default) turns it off.
void SetAtomicWriteHook(AtomicWriteHook hook);

}  // namespace bt
