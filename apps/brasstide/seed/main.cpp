// brasstide-seed: makes the cache seed at build time (the fonts, the icon and the pictures of the
// first frames at each screen size given), for the window to read on a first start.
//   brasstide-seed --out DIR [--size WxH]... [--frames N]
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <glm/glm.hpp>

#include "apps/brasstide/Options.h"
#include "apps/brasstide/SeedFrames.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/CacheSeed.h"

int main(int argc, char** argv) {
    CLI::App cli("Makes the cache seed a first start of the window reads.", "brasstide-seed");
    std::string out;
    std::vector<std::string> sizes{"640x1136"};
    int frames = 1;
    cli.add_option("--out", out, "the seed folder (its earlier entries are replaced)")->required();
    cli.add_option("--size", sizes, "a screen size in pixels, WxH (repeatable)");
    cli.add_option("--frames", frames, "how many first frames to take the pictures of")->check(CLI::Range(1, 600));
    CLI11_PARSE(cli, argc, argv);

    bt::Log log;
    log.AddSink([](const bt::LogEntry& e) {
        if (e.level != bt::LogLevel::Info) std::cerr << "brasstide-seed: " << e.text << "\n";
    });
    std::vector<glm::ivec2> screens;
    for (const std::string& size : sizes) {
        const auto screen = bt::runner::ParseScreenSize(size);
        if (!screen) {
            std::cerr << "brasstide-seed: --size " << size << ": expected WxH, 64 to 16384 each, e.g. 640x1136\n";
            return 2;
        }
        screens.push_back({screen->first, screen->second});
    }
    // The game's own files (settings, saves) during the runs: a fresh folder of our own for each
    // size, as a first start has, all removed after.
    std::string pattern = (std::filesystem::temp_directory_path() / "brasstide-seed.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "brasstide-seed: cannot make a scratch folder: " << std::strerror(errno) << "\n";
        return 1;
    }
    const std::filesystem::path scratch(pattern);
    std::vector<std::vector<bt::UiDrawItem>> lists;
    std::string error;
    bool failed = false;
    for (size_t i = 0; i < screens.size(); ++i) {
        std::vector<std::vector<bt::UiDrawItem>> first =
            bt::runner::FirstFrames(screens[i], frames, scratch / std::to_string(i), &error);
        if (first.empty()) {
            std::cerr << "brasstide-seed: " << sizes[i] << ": " << error << "\n";
            failed = true;
            break;
        }
        lists.insert(lists.end(), first.begin(), first.end());
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    if (failed) return 1;

    const std::filesystem::path assets = bt::FindAssetsFolder().value_or(std::filesystem::path("assets"));
    bt::CacheSeedReport report;
    const std::filesystem::path folder(out);
    if (!bt::MakeCacheSeed(folder, assets / "pictures", lists, log, &report, &error)) {
        std::cerr << "brasstide-seed: " << error << "\n";
        return 1;
    }
    std::cout << "brasstide-seed: " << report.pictures << " pictures" << (report.fonts ? " and the fonts" : "")
              << " in " << folder.string() << "\n";
    return 0;
}
