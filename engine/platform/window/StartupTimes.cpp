// Phases are measured as the time between marks, so they add up to the total.
#include "engine/platform/window/StartupTimes.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace bt {

StartupTimes::StartupTimes() {
    const auto start = std::chrono::steady_clock::now();
    wall_ = [start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // Since the process began: what loading the libraries cost before main counts too.
    cpuClock_ = [] { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; };
}

StartupTimes::StartupTimes(MsClock wall, MsClock cpu) : wall_(std::move(wall)), cpuClock_(std::move(cpu)) {}

void StartupTimes::Mark(std::string phase) {
    if (finished_) return;
    const double now = wall_();
    phases_.push_back({std::move(phase), now - last_});
    last_ = now;
}

void StartupTimes::Finish(std::string lastPhase) {
    if (finished_) return;
    Mark(std::move(lastPhase));
    total_ = last_;
    cpu_ = cpuClock_();
    finished_ = true;
}

std::string StartupTimes::Summary() const {
    auto ms = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))) + " ms"; };
    std::string line = "start-up: " + ms(total_) + " to the first frame, " + ms(cpu_) + " of CPU (";
    for (size_t i = 0; i < phases_.size(); ++i) {
        if (i) line += ", ";
        line += phases_[i].name + " " + ms(phases_[i].ms);
    }
    return line + ")";
}

}  // namespace bt
