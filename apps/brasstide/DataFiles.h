// The files of a data folder that a session starts from, with their digests: what a recording
// copies beside itself and what a replay checks before it plays in a copy of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/brasstide/Recording.h"

namespace bt::runner {

struct DataFile {
    DataFileDigest digest;
    std::string content;
};

// Whether a file directly in the data folder is part of what the game starts from: not the log
// ("brasstide.log" and its older "brasstide.N.log"), not the running game's lock
// ("brasstide.lock"), not an atomic write under way, not a name with control characters. The
// backups beside the saved files are (a start reads one when its file is damaged), and so are
// the files kept aside (their names decide where the next one goes).
bool IsStartingDataFile(const std::string& name);

// The starting files directly in `folder` (not its subfolders), sorted by name, less the names
// in `skip`. A missing folder holds none; nothing, with *error, when one cannot be read.
std::optional<std::vector<DataFile>> ReadDataFiles(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& skip, std::string* error);

// Writes the files into `folder` (made as needed), each atomically, and removes the other
// starting files there, so the folder holds exactly them.
bool WriteDataFiles(const std::vector<DataFile>& files, const std::filesystem::path& folder, std::string* error);

// What differs between the listing a recording holds and the files found, in words naming the
// first file that differs ("settings.json differs (...)"); empty when they match.
std::string DataDifference(const std::vector<DataFileDigest>& recorded, const std::vector<DataFile>& found);

}  // namespace bt::runner
