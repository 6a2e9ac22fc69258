// Atomic whole-file writes on POSIX: temporary file, fsync, rename, fsync of the folder.
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace bt {
namespace {

// Replaces files in one step, so that a crash leaves the old or the new content, and falls back to
// a backup when a file does not read. WriteFileAtomic fills a temporary file in the target's
// folder and touches the target only by the final rename. The process id in the temporary's name
// later lets RemoveStaleTemporaries tell leftovers from writes still under way. ReadFileOrBackup
// tries the file and then its backup, and asks KeepAside to move a copy that fails out of the way.
// Some helpers hand the reason for a failure to their caller in errno, so it must be read before
// another call changes it.
std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

std::atomic<AtomicWriteHook> g_writeHook{nullptr};

void Step(AtomicWriteStep step, const std::filesystem::path& target) {
    if (AtomicWriteHook hook = g_writeHook.load(std::memory_order_relaxed)) hook(step, target);
}

void SetError(std::string* error, const std::filesystem::path& path, std::string_view what, int err) {
    if (!error) return;
    *error = "cannot write " + Quoted(path) + ": " + std::string(what);
    if (err != 0) *error += ": " + std::string(std::strerror(err));
}

// Unique within the process and across processes sharing the folder.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1));
    // The temporary has to share the target's folder, because rename cannot move a file from one
    // file system to another.
    return path.parent_path() / name;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data: if it accepts 4 of 10 bytes, the next turn sends
        // the remaining 6.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A folder sync makes the rename itself durable; some file systems refuse it, which is harmless.
void SyncFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The writer's process id in a name TemporaryBeside made (".<name>.tmp-<pid>-<n>"); 0 for any
// other name.
pid_t WriterOf(const std::string& name) {
    const size_t tag = name.rfind(".tmp-");
    if (name.size() < 2 || name[0] != '.' || tag == std::string::npos || tag == 0) return 0;
    const std::string rest = name.substr(tag + 5);
    const size_t dash = rest.find('-');
    // Both numbers must be there: ".a.tmp-12-3" gives the rest "12-3" with the dash at 2, so the
    // id is 12. At most nine digits keep the id within what stol and a 32-bit pid_t can hold.
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return 0;
    for (size_t i = 0; i < rest.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(rest[i]))) return 0;
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does but may
// not be signalled by us.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t writer = WriterOf(it->path().filename().string());
        // This process's own files may belong to a write in progress on another thread. Zero has
        // to be ruled out before Running, because kill with 0 addresses the caller's whole process
        // group.
        if (writer <= 0 || writer == ::getpid() || Running(writer)) continue;
        std::error_code typeError, removeError;
        if (it->is_regular_file(typeError) && std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data, std::string* error) {
    if (path.filename().empty()) {
        SetError(error, path, "not a file name", 0);
        return false;
    }
    const std::filesystem::path temp = TemporaryBeside(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, path, "cannot create a temporary file", errno);
        return false;
    }
    Step(AtomicWriteStep::Created, path);
    const char* failed = nullptr;
    if (!WriteAll(fd, data)) {
        failed = "write failed";
    } else {
        Step(AtomicWriteStep::Written, path);
        // The flush must come before the rename: otherwise the new name could reach the disk ahead
        // of its content and leave an empty or partial file after a power loss.
        if (::fsync(fd) != 0)
            failed = "flush to disk failed";
        else
            Step(AtomicWriteStep::Flushed, path);
    }
    // Saved before close and unlink can change errno; the value is used only when failed is set.
    int err = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "close failed";
        err = errno;
    }
    if (!failed) Step(AtomicWriteStep::Closed, path);
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "rename over the target failed";
        err = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        SetError(error, path, failed, err);
        return false;
    }
    Step(AtomicWriteStep::Renamed, path);
    // The new content is already in place here, so a folder sync that fails does not make the
    // write fail.
    SyncFolder(path.parent_path());
    Step(AtomicWriteStep::FolderSynced, path);
    return true;
}

void SetAtomicWriteHook(AtomicWriteHook hook) { g_writeHook.store(hook, std::memory_order_relaxed); }

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    // On Linux a folder can be opened for reading and fails only at the read, so it is caught here
    // for a clear message.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "cannot read " + Quoted(path) + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Read in one go at the size the file has (the cache's entries run to megabytes); then
    // whatever it grew by meanwhile, or all of it when it tells no size.
    std::string data;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > 0) {
        data.resize(static_cast<size_t>(size));
        in.read(data.data(), static_cast<std::streamsize>(size));
        // The file may have shrunk since its size was taken; gcount cuts off the bytes that were
        // not filled.
        data.resize(static_cast<size_t>(in.gcount()));
    }
    char buffer[1 << 14];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) data.append(buffer, static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        if (error) *error = "cannot read " + Quoted(path) + ": read failed";
        return std::nullopt;
    }
    return data;
}

namespace {

// "<name>.bad" first, then "<name>.2.bad", "<name>.3.bad"...
std::filesystem::path AsideName(const std::filesystem::path& path, int n) {
    std::filesystem::path aside = path;
    aside += n == 1 ? std::string(".bad") : "." + std::to_string(n) + ".bad";
    return aside;
}

// Renames without ever replacing what is at `to` (false with EEXIST then). A file system without
// the no-replace flag gets a check first; only a second writer racing us could slip in there.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these errors are taken to mean that the flag is unsupported; any other, EEXIST
    // included, returns with errno intact for KeepAside to act on.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    std::error_code ec;
    if (std::filesystem::symlink_status(to, ec).type() != std::filesystem::file_type::not_found || ec) {
        errno = ec ? ec.value() : EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, Log& log) {
    constexpr int kMostAside = 10000;  // past any real run; keeps a full folder from looping
    int err = 0;
    std::filesystem::path aside;
    for (int n = 1; n <= kMostAside; ++n) {
        aside = AsideName(path, n);
        if (RenameNoReplace(path, aside)) {
            log.Error("Kept damaged file " + Quoted(path) + " aside as " + Quoted(aside));
            return aside;
        }
        err = errno;
        // Only a taken name is worth trying the next number; other errors end the search and are
        // logged.
        if (err != EEXIST && err != ENOTEMPTY) break;
    }
    log.Error("Could not keep damaged file " + Quoted(path) + " aside as " + Quoted(aside) + ": " + std::strerror(err));
    return std::nullopt;
}

std::filesystem::path BackupPath(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".prev";
    return backup;
}

ReadCopy ReadFileOrBackup(const std::filesystem::path& file, Log& log, const CopyReader& take,
                          const DamageReport& damaged) {
    const std::pair<std::filesystem::path, ReadCopy> copies[] = {{file, ReadCopy::File},
                                                                 {BackupPath(file), ReadCopy::Backup}};
    for (const auto& [copy, which] : copies) {
        std::error_code ec;
        if (!std::filesystem::exists(copy, ec)) continue;
        std::string problem;
        const std::optional<std::string> text = ReadFile(copy, &problem);
        // take runs only on text that was read, so problem comes from whichever of the two steps
        // failed.
        if (text && take(copy, *text, &problem)) return which;
        // Reported before the rename, while the copy still has its own name. If KeepAside fails,
        // the loop still goes on to the backup.
        damaged(copy, problem);
        KeepAside(copy, log);
    }
    return ReadCopy::None;
}

}  // namespace bt
