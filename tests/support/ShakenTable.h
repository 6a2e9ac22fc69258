// A headless run with the bell pressed whenever it is charged, for the end-to-end and soak tests
// of the shaken table: what fell out through the table and what the shakes won.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Runner.h"

namespace bt::test {

struct ShakenTableRun {
    RunResult result;
    nlohmann::json dump;                  // at the end of the run
    int shakes = 0;                       // bell presses that shook the table
    std::vector<std::string> throughBed;  // "left the cabinet" lines of coins that went out under the bed
    int wonShaking = 0;                   // coins won in the half second of a press and the 1.5 s after it
    double shakingSeconds = 0;
    int wonOtherwise = 0;  // coins won the rest of the time
    double otherSeconds = 0;
};

ShakenTableRun RunShakenTable(uint64_t seed, double seconds);

}  // namespace bt::test
