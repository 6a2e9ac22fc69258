// Where the game keeps its files: the persistent data folder (XDG) and the streaming-assets
// folder (the installed share/ folder or the source tree's assets/).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace bt {

// Reads one environment variable; null when unset. Tests pass a table instead of the process's.
using EnvLookup = std::function<const char*(const char* name)>;
EnvLookup ProcessEnvironment();

// $XDG_DATA_HOME/brasstide, else $HOME/.local/share/brasstide (a relative XDG_DATA_HOME is
// ignored, as the XDG rules say), else the password database's home, else ./brasstide-data.
// Only names the folder; EnsureFolder creates it.
std::filesystem::path DefaultDataFolder(const EnvLookup& env = ProcessEnvironment());

// Creates the folder and its parents when missing. False with *error when it cannot exist.
bool EnsureFolder(const std::filesystem::path& folder, std::string* error = nullptr);

// The running binary, from /proc/self/exe; empty when unknown.
std::filesystem::path ExecutablePath();

// The source tree's assets folder when the build named one (BT_SOURCE_ASSETS), else nothing.
std::optional<std::filesystem::path> SourceAssetsFolder();

// The first existing folder of: <binary's folder>/../share/brasstide/assets (an installed game),
// then sourceAssets (a developer build). Nothing when neither exists.
std::optional<std::filesystem::path> FindAssetsFolder(const std::filesystem::path& executable,
                                                      const std::optional<std::filesystem::path>& sourceAssets);
inline std::optional<std::filesystem::path> FindAssetsFolder() {
    return FindAssetsFolder(ExecutablePath(), SourceAssetsFolder());
}

// The cache seed made at build time: <binary's folder>/cache-seed (a build tree), else
// <binary's folder>/../share/brasstide/cache-seed (an installed game). Nothing when neither exists.
std::optional<std::filesystem::path> FindCacheSeed(const std::filesystem::path& executable);

}  // namespace bt
