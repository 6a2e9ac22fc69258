// The headless demo writes its state dump to a temporary file and summarises it.
#include "apps/brasstide/Demo.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "apps/brasstide/HeadlessRunner.h"
#include "engine/platform/AtomicFile.h"

namespace bt::runner {

int RunDemoOrWindow(const RunOptions& options, std::ostream& out, std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool hasDisplay = (display && *display) || (wayland && *wayland);
    if (!hasDisplay) {
        out << "No display found: running the headless demo instead of a window.\n";
        return RunDemo(options, out, err);
    }
    out << "The window is not available in this build yet: running the headless demo.\n";
    return RunDemo(options, out, err);
}

int RunDemo(RunOptions o, std::ostream& out, std::ostream& err) {
    o.headless = true;
    if (o.autoplay <= 0) o.autoplay = 2;
    auto dumpPath = std::filesystem::temp_directory_path() / ("brasstide-demo-" + std::to_string(::getpid()) + ".json");
    if (o.dumpState.empty()) o.dumpState = dumpPath.string();
    RunSummary summary;
    int code = RunHeadless(o, out, err, &summary);
    if (code != 0) return code;
    std::string readError;
    auto text = ReadFile(o.dumpState, &readError);
    if (!text) {
        err << "brasstide: demo dump unreadable: " << readError << "\n";
        return 1;
    }
    auto dump = nlohmann::json::parse(*text, nullptr, false);
    if (dumpPath.string() == o.dumpState) std::filesystem::remove(dumpPath);
    if (dump.is_discarded()) {
        err << "brasstide: demo dump is not JSON\n";
        return 1;
    }
    const auto& counts = dump["counts"];
    out << "Played " << summary.gameTime << " game seconds (" << summary.frames << " frames) with "
        << o.autoplay << " taps a second.\n"
        << "  coins dropped " << counts.value("dropped", 0) << ", won " << counts.value("won", 0) << ", lost "
        << counts.value("lost", 0) << ", on the table " << dump["coins"].size() << "\n"
        << "  purse " << dump.value("purse", 0) << ", level " << dump.value("level", 0) << ", score "
        << dump.value("score", std::string()) << "\n";
    int prizes = 0;
    for (const auto& row : dump["prizes"])
        for (const auto& n : row) prizes += n.get<int>();
    out << "  prize pieces held " << prizes << ", sounds played ";
    int sounds = 0;
    for (const auto& [cue, n] : dump["sounds"].items()) sounds += n.get<int>();
    out << sounds << "\n";
    return 0;
}

}  // namespace bt::runner
