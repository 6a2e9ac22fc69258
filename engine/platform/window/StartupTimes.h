// How long the window took to its first frame, by phase, for one line in the log: "start-up: 212
// ms to the first frame, 190 ms of CPU (window 31 ms, branded frame 2 ms, ...)". The clocks are
// injectable so the line can be checked without waiting.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bt {

class StartupTimes {
public:
    using MsClock = std::function<double()>;  // milliseconds since start

    // Real time from now, and the process's CPU time (every thread, user and system).
    StartupTimes();
    StartupTimes(MsClock wall, MsClock cpu);

    // Ends the phase running since the last mark (or the start).
    void Mark(std::string phase);
    // The last phase is the first frame: from here on the line can be written.
    void Finish(std::string lastPhase);
    bool Finished() const { return finished_; }
    double TotalMs() const { return total_; }
    double CpuMs() const { return cpu_; }
    std::string Summary() const;

private:
    struct Phase {
        std::string name;
        double ms;
    };
    MsClock wall_, cpuClock_;
    std::vector<Phase> phases_;
    double last_ = 0;
    double total_ = 0;
    double cpu_ = 0;
    bool finished_ = false;
};

}  // namespace bt
