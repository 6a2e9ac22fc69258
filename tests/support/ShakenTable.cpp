// Dumps every half second tell when the bell rang (its cue's count rises) and how many coins were
// won meanwhile; the final log tells where lost coins left the cabinet.
#include "support/ShakenTable.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "game/scene/TableLayout.h"
#include "support/TestSupport.h"

namespace bt::test {

namespace {

constexpr double kEvery = 0.5;
constexpr int kWindow = 4;  // dumps: the half second of the press and the 1.5 s after it

std::string DumpName(int i) { return "d" + std::to_string(i) + ".json"; }

// A coin that fell through the bed leaves the cabinet below it, under the bed's footprint.
bool UnderTheBed(const std::string& line) {
    float x = 0, y = 0, z = 0;
    const auto at = line.find(" left the cabinet at (");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, " left the cabinet at (%f, %f, %f)", &x, &y, &z) != 3)
        return false;
    using namespace game::layout;
    return y < kBedTopY && std::abs(x) < kBedHalfWidth && z > kFrontEdgeZ && z < kBedBackZ;
}

}  // namespace

ShakenTableRun RunShakenTable(uint64_t seed, double seconds) {
    TempDir dir;
    const int dumps = static_cast<int>(std::floor(seconds / kEvery + 1e-9));
    std::string script;
    for (int i = 1; i <= dumps; ++i)
        script += "at " + std::to_string(i * kEvery) + " dump " + (dir / DumpName(i)).string() + "\n";
    ShakenTableRun run;
    auto headless = RunHeadless(
        dir.path(), script,
        {"--seconds", std::to_string(seconds), "--autoplay", "3", "--bell", "--seed", std::to_string(seed)});
    run.result = headless.result;
    run.dump = headless.dump;
    if (run.result.exitCode != 0 || !run.dump.is_object()) return run;

    std::vector<int> won{0}, rang{0};
    for (int i = 1; i <= dumps; ++i) {
        auto d = nlohmann::json::parse(ReadFile(dir / DumpName(i)), nullptr, false);
        if (!d.is_object()) {
            run.result.exitCode = -1;
            run.result.err = "dump " + DumpName(i) + " is not JSON";
            return run;
        }
        won.push_back(d["counts"]["won"].get<int>());
        rang.push_back(d["sounds"].value("Sound_Shake", 0));
    }
    std::set<int> shaking;
    for (int i = 1; i <= dumps; ++i)
        if (rang[i] > rang[i - 1])
            for (int j = i; j < i + kWindow && j <= dumps; ++j) shaking.insert(j);
    for (int i = 1; i <= dumps; ++i) {
        const int w = won[i] - won[i - 1];
        if (shaking.count(i)) {
            run.wonShaking += w;
            run.shakingSeconds += kEvery;
        } else {
            run.wonOtherwise += w;
            run.otherSeconds += kEvery;
        }
    }
    run.shakes = run.dump["sounds"].value("Sound_Shake", 0);
    for (const auto& e : run.dump["log"]) {
        const std::string text = e.value("text", std::string());
        if (UnderTheBed(text)) run.throughBed.push_back(text);
    }
    return run;
}

}  // namespace bt::test
