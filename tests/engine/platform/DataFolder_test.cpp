// Data folder naming (XDG rules) and the assets folder search.
#include "engine/platform/DataFolder.h"

#include <map>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace bt {
namespace {

// Tests how the data, assets and cache seed folders are chosen, with a made-up environment and
// made-up install trees in place of the real ones. The lookup built here owns its map, so the
// pointers it returns last as long as the lookup itself, and an absent name gives null as getenv
// does. The folder searches are told where the binary is, and the tests add folders one at a time
// to see which is preferred. The last test asks for the real path of the running program.
EnvLookup Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(DataFolder, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // An XDG_DATA_HOME that is empty or relative is passed over, and the folder falls back to
    // .local/share under HOME.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/brasstide"},
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/brasstide"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/brasstide"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/p"}}, "/home/p/.local/share/brasstide"},
    };
    for (const auto& c : cases) EXPECT_EQ(DefaultDataFolder(Env(c.env)), c.expected);
    // Without HOME the password database still names a home folder.
    EXPECT_EQ(DefaultDataFolder(Env({})).filename(), "brasstide");
}

TEST(DataFolder, EnsureFolderCreatesParentsOrSaysWhy) {
    test::TempDir dir;
    EXPECT_TRUE(EnsureFolder(dir / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    EXPECT_TRUE(EnsureFolder(dir / "a" / "b")) << "an existing folder is fine";
    test::WriteFile(dir / "file", "x");
    std::string error;
    // A file already at the path is a failure, not an existing folder, and the message names it.
    EXPECT_FALSE(EnsureFolder(dir / "file", &error));
    EXPECT_NE(error.find("file"), std::string::npos);
    EXPECT_FALSE(EnsureFolder(dir / "file" / "below", &error));
}

TEST(DataFolder, AssetsFolderPrefersTheInstalledOne) {
    test::TempDir dir;
    // The binary is just a path here; its folder is created but no file is. The installed assets
    // are looked for relative to it, from prefix/bin to prefix/share/brasstide/assets.
    auto binary = dir / "prefix" / "bin" / "brasstide";
    auto installed = dir / "prefix" / "share" / "brasstide" / "assets";
    auto source = dir / "src" / "assets";
    std::filesystem::create_directories(binary.parent_path());
    std::filesystem::create_directories(source);

    EXPECT_EQ(FindAssetsFolder(binary, source), source) << "a developer build uses the source tree";
    EXPECT_EQ(FindAssetsFolder(binary, std::nullopt), std::nullopt);
    // A source folder that does not exist is not returned, so a caller does not get a path with
    // nothing behind it.
    EXPECT_EQ(FindAssetsFolder(binary, dir / "gone"), std::nullopt);
    std::filesystem::create_directories(installed);
    // The expected path is resolved too, since the result has its links and parent steps removed
    // and a temporary folder may be reached through a link.
    EXPECT_EQ(FindAssetsFolder(binary, source), std::filesystem::weakly_canonical(installed));
}

TEST(DataFolder, TheCacheSeedIsBesideTheBinaryInABuildTreeElseInstalledBesideTheAssets) {
    test::TempDir dir;
    auto binary = dir / "prefix" / "bin" / "brasstide";
    std::filesystem::create_directories(binary.parent_path());
    EXPECT_EQ(FindCacheSeed(binary), std::nullopt);
    // An empty path, as for an unknown program location, finds nothing instead of searching the
    // current folder.
    EXPECT_EQ(FindCacheSeed({}), std::nullopt);
    auto installed = dir / "prefix" / "share" / "brasstide" / "cache-seed";
    std::filesystem::create_directories(installed);
    EXPECT_EQ(FindCacheSeed(binary), installed);
    // Both seeds exist from here on, and the one beside the binary must win over the installed
    // one.
    std::filesystem::create_directories(dir / "prefix" / "bin" / "cache-seed");
    EXPECT_EQ(FindCacheSeed(binary), dir / "prefix" / "bin" / "cache-seed");
}

TEST(DataFolder, ExecutablePathIsThisTestBinary) {
    auto self = ExecutablePath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
}

}  // namespace
}  // namespace bt
