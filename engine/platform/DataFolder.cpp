// Data and assets folder discovery.
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace bt {
namespace {

// Works out which folders the program uses, from the environment, the password database and the
// running binary's own location. The binary's path is the input to both the assets and the
// cache-seed searches, which test candidate folders in order and take the first that exists. The
// environment comes in as a function, so the choice of data folder can be made without touching
// the real process. Choosing that folder creates nothing; making it is a separate step.
constexpr const char* kAppFolder = "brasstide";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// getpwuid_r returns 0 with a null result when the user has no entry, so both are checked. pw_dir
// points into the local buffer; building the returned path copies it before the buffer goes.
std::filesystem::path PasswordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && IsSet(found->pw_dir))
        return found->pw_dir;
    return {};
}

}  // namespace

EnvLookup ProcessEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::filesystem::path DefaultDataFolder(const EnvLookup& env) {
    const char* xdg = env("XDG_DATA_HOME");
    // With XDG_DATA_HOME=/data the result is /data/brasstide; with a relative value such as data
    // the variable counts as unset.
    if (IsSet(xdg) && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / kAppFolder;
    std::filesystem::path home;
    if (const char* h = env("HOME"); IsSet(h))
        home = h;
    else
        home = PasswordHome();
    if (!home.empty()) return home / ".local" / "share" / kAppFolder;
    return std::filesystem::path("brasstide-data");
}

bool EnsureFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // A failure from create_directories skips the second check, so ec keeps its reason for the
    // message.
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    if (error)
        *error = "cannot create the folder \"" + folder.string() +
                 "\": " + (ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

std::optional<std::filesystem::path> SourceAssetsFolder() {
#ifdef BT_SOURCE_ASSETS
    return std::filesystem::path(BT_SOURCE_ASSETS);
#else
    return std::nullopt;
#endif
}

std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable,
                                                      const std::optional<std::filesystem::path>& sourceAssets) {
    std::error_code ec;
    if (!executable.empty()) {
        // For /opt/game/bin/app this is /opt/game/bin/../share/brasstide/assets, tidied below to
        // /opt/game/share/brasstide/assets.
        auto installed = executable.parent_path() / ".." / "share" / kAppFolder / "assets";
        if (std::filesystem::is_directory(installed, ec)) {
            auto tidy = std::filesystem::weakly_canonical(installed, ec);
            // The folder is known to exist, so when tidying fails the untidied path is still good
            // to return.
            return ec ? installed : tidy;
        }
    }
    if (sourceAssets && std::filesystem::is_directory(*sourceAssets, ec)) return *sourceAssets;
    return std::nullopt;
}

std::optional<std::filesystem::path> FindCacheSeed(const std::filesystem::path& executable) {
    // An empty path would turn the candidates below into ones relative to the working directory.
    if (executable.empty()) return std::nullopt;
    const std::filesystem::path folder = executable.parent_path();
    std::error_code ec;
    // The folder beside the binary wins when both exist.
    for (std::filesystem::path seed : {folder / "cache-seed", folder / ".." / "share" / kAppFolder / "cache-seed"})
        if (std::filesystem::is_directory(seed, ec)) return seed.lexically_normal();
    return std::nullopt;
}

}  // namespace bt
