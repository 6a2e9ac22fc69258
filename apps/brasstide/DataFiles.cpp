// Data folder listings: read, hashed, written back and compared.
#include "apps/brasstide/DataFiles.h"

#include <algorithm>

#include "apps/brasstide/Sha256.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"

namespace bt::runner {
namespace {

// Takes a snapshot of the files directly in a data folder, puts one back into another folder, and
// names the first difference between a recorded listing and files found. IsStartingDataFile
// decides what counts as data and ReadDataFiles filters by it. WriteDataFiles lists its target
// through ReadDataFiles, so the clean-up there never touches logs, the lock or temporary files.
// DataDifference compares digests alone, so the recorded side needs no contents.
bool IsLogName(const std::string& name) {
    if (name == "brasstide.log") return true;
    // The rotated logs: brasstide.1.log, brasstide.2.log ...
    const std::string head = "brasstide.", tail = ".log";
    // The size test comes first: it keeps the offset of the suffix from wrapping below zero, and
    // by refusing equality it leaves at least one character for the middle. "brasstide.1.log" has
    // 15 characters against 10 + 4, which leaves "1".
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    // all_of accepts an empty range, so this relies on the size test above. "brasstide.old.log"
    // fails here and therefore counts as data.
    return std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Describe(const DataFileDigest& f) {
    return std::to_string(f.size) + " bytes, SHA-256 " + f.sha256.substr(0, 12) + "...";
}

}  // namespace

bool IsStartingDataFile(const std::string& name) {
    // The lock belongs to the running game, not to what it starts from.
    if (name.empty() || IsLogName(name) || name == DataFolderLock::kFileName) return false;
    // Both marks are needed: an ordinary dot file, or a visible name that merely contains ".tmp-",
    // is still data.
    if (name[0] == '.' && name.find(".tmp-") != std::string::npos) return false;  // an atomic write under way
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, the bytes of a UTF-8 name would be negative and pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

std::optional<std::vector<DataFile>> ReadDataFiles(const std::filesystem::path& folder,
                                                   const std::vector<std::string>& skip, std::string* error) {
    std::vector<DataFile> files;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return files;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) {
        if (error) *error = folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // A failed increment turns the iterator into the end, so the loop stops quietly and only the
    // check of ec after it tells a listing cut short from a complete one.
    for (; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec) || !IsStartingDataFile(name)) continue;
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        std::string readError;
        std::optional<std::string> content = ReadFile(it->path(), &readError);
        if (!content) {
            if (error) *error = readError;
            return std::nullopt;
        }
        DataFile f;
        // The digest is taken before the next line moves the content away.
        f.digest = {name, content->size(), Sha256Hex(*content)};
        f.content = std::move(*content);
        files.push_back(std::move(f));
    }
    if (ec) {
        if (error) *error = folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    // Directory order is unspecified; sorting gives the same listing for the same files.
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.digest.name < b.digest.name; });
    return files;
}

bool WriteDataFiles(const std::vector<DataFile>& files, const std::filesystem::path& folder, std::string* error) {
    if (!EnsureFolder(folder, error)) return false;
    for (const DataFile& f : files)
        if (!WriteFileAtomic(folder / f.digest.name, f.content, error)) return false;
    // Files an earlier copy left there would be taken for part of this one.
    std::string listError;
    auto there = ReadDataFiles(folder, {}, &listError);
    if (!there) {
        if (error) *error = listError;
        return false;
    }
    for (const DataFile& old : *there) {
        bool wanted = std::any_of(files.begin(), files.end(),
                                  [&](const DataFile& f) { return f.digest.name == old.digest.name; });
        std::error_code ec;
        // remove also returns false when the file is already gone, which is fine here; only a set
        // ec is a failure.
        if (!wanted && !std::filesystem::remove(folder / old.digest.name, ec) && ec) {
            if (error) *error = (folder / old.digest.name).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

std::string DataDifference(const std::vector<DataFileDigest>& recorded, const std::vector<DataFile>& found) {
    for (const DataFileDigest& want : recorded) {
        auto it =
            std::find_if(found.begin(), found.end(), [&](const DataFile& f) { return f.digest.name == want.name; });
        if (it == found.end()) return want.name + " is missing";
        if (!(it->digest == want))
            return want.name + " differs (recorded " + Describe(want) + "; found " + Describe(it->digest) + ")";
    }
    // Extra files are reported only once the recorded ones have all been found and matched.
    for (const DataFile& f : found) {
        bool listed = std::any_of(recorded.begin(), recorded.end(),
                                  [&](const DataFileDigest& d) { return d.name == f.digest.name; });
        if (!listed) return f.digest.name + " was not there when the session started";
    }
    return {};
}

}  // namespace bt::runner
