// brasstide-seed: makes the cache seed at build time (the fonts, the icon and the pictures of the
// first frames at each screen size given), for the window to read on a first start.
//   brasstide-seed --out DIR [--size WxH]... [--frames N]
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "apps/brasstide/SeedFrames.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/window/CacheSeed.h"

int main(int argc, char** argv) {
    CLI::App cli("Makes the cache seed a first start of the window reads.", "brasstide-seed");
    std::string out;
    std::vector<std::string> sizes{"640x1136"};
    int frames = 1;
    cli.add_option("--out", out, "the seed folder (emptied first)")->required();
    cli.add_option("--size", sizes, "a screen size in pixels, WxH (repeatable)");
    cli.add_option("--frames", frames, "how many first frames to take the pictures of")->check(CLI::Range(1, 600));
    CLI11_PARSE(cli, argc, argv);

    bt::Log log;
    log.AddSink([](const bt::LogEntry& e) {
        if (e.level != bt::LogLevel::Info) std::cerr << "brasstide-seed: " << e.text << "\n";
    });
    const std::filesystem::path folder(out);
    const std::filesystem::path scratch = folder.string() + ".run";
    std::vector<std::vector<bt::UiDrawItem>> lists;
    for (const std::string& size : sizes) {
        int w = 0, h = 0;
        char end = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &end) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
            std::cerr << "brasstide-seed: --size " << size << ": expected WxH, e.g. 640x1136\n";
            return 2;
        }
        std::string error;
        std::vector<std::vector<bt::UiDrawItem>> first = bt::runner::FirstFrames({w, h}, frames, scratch, &error);
        if (first.empty()) {
            std::cerr << "brasstide-seed: " << size << ": " << error << "\n";
            return 1;
        }
        lists.insert(lists.end(), first.begin(), first.end());
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);

    const std::filesystem::path assets = bt::FindAssetsFolder().value_or(std::filesystem::path("assets"));
    bt::CacheSeedReport report;
    std::string error;
    if (!bt::MakeCacheSeed(folder, assets / "pictures", lists, log, &report, &error)) {
        std::cerr << "brasstide-seed: " << error << "\n";
        return 1;
    }
    std::cout << "brasstide-seed: " << report.pictures << " pictures" << (report.fonts ? " and the fonts" : "")
              << " in " << folder.string() << "\n";
    return 0;
}
