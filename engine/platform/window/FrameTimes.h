// How long the window's frames took: kept for the whole run and summed up in one log line when
// the window closes (count, rate, median and 99th percentile).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bt {

class FrameTimes {
public:
    // At most this many frames are kept (4 MB); past it they are a uniform random sample of all
    // frames so far (a fixed seed: the same run gives the same line), so an all-day session
    // stays small, its percentiles still see the whole of it, and a hitch that comes every n-th
    // frame is not thinned away by a stride.
    static constexpr size_t kMaxSamples = 1 << 20;

    void Add(double ms);  // one frame's work, in milliseconds
    uint64_t Count() const { return count_; }
    // Nearest rank: the smallest time at least `share` (0..1) of the frames took no longer than;
    // 0 without frames. Median(): the middle one (the mean of the two middle ones when even).
    double Percentile(double share) const;
    double Median() const;
    // "<n> frames in <s> s (<r> a second), median <m> ms, 99th percentile <p> ms".
    std::string Summary(double seconds) const;

private:
    std::vector<double> Sorted() const;

    std::vector<float> samples_;
    uint64_t count_ = 0;
    uint64_t rng_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace bt
