// Atomic whole-file writes on POSIX: temporary file, fsync, rename, fsync of the folder.
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace bt {
namespace {

std::string Quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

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
    return path.parent_path() / name;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A folder sync makes the rename itself durable; some file systems refuse it, which is harmless.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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
    const char* failed = nullptr;
    if (!WriteAll(fd, data))
        failed = "write failed";
    else if (::fsync(fd) != 0)
        failed = "flush to disk failed";
    int err = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "close failed";
        err = errno;
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "rename over the target failed";
        err = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        SetError(error, path, failed, err);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "cannot read " + Quoted(path) + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + Quoted(path) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + Quoted(path) + ": read failed";
        return std::nullopt;
    }
    return std::move(ss).str();
}

bool KeepAside(const std::filesystem::path& path, Log& log) {
    std::filesystem::path bad = path;
    bad += ".bad";
    std::error_code ec;
    // rename() replaces a file but not a folder; clear whatever an earlier run left there.
    if (std::filesystem::is_directory(bad, ec)) std::filesystem::remove_all(bad, ec);
    std::filesystem::rename(path, bad, ec);
    if (ec) {
        log.Error("Could not keep damaged file " + Quoted(path) + " aside as " + Quoted(bad) + ": " + ec.message());
        return false;
    }
    log.Error("Kept damaged file " + Quoted(path) + " aside as " + Quoted(bad));
    return true;
}

}  // namespace bt
