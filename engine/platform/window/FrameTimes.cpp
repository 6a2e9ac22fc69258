// Percentiles by sorting a copy: done once, when the window closes.
#include "engine/platform/window/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bt {

// Keeps a bounded set of frame times and works out figures from it on request. Add fills samples_,
// then overwrites random slots once it is full, while count_ goes on counting every frame.
// Percentile and Median each sort a fresh copy, so querying leaves the samples as they were.
void FrameTimes::Add(double ms) {
    ++count_;
    if (samples_.size() < kMaxSamples) {
        samples_.push_back(static_cast<float>(ms));
        return;
    }
    // Reservoir sampling: the n-th frame replaces a kept one with chance kMaxSamples / n.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // count_ already includes this frame, so slot lies in 0..count_-1: at 2097152 frames, half the
    // draws hit a kept slot.
    const uint64_t slot = (rng_ * 0x2545F4914F6CDD1DULL) % count_;
    if (slot < samples_.size()) samples_[slot] = static_cast<float>(ms);
}

std::vector<double> FrameTimes::Sorted() const {
    std::vector<double> sorted(samples_.begin(), samples_.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

double FrameTimes::Percentile(double share) const {
    if (samples_.empty()) return 0;
    const std::vector<double> sorted = Sorted();
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
    // 150 samples at 0.99 give 148.5, rank 149, index 148. A share of 0 gives rank 0, raised to 1
    // so the subtraction cannot wrap.
    const size_t at = static_cast<size_t>(std::max(rank, 1.0)) - 1;
    return sorted[std::min(at, sorted.size() - 1)];
}

double FrameTimes::Median() const {
    if (samples_.empty()) return 0;
    const std::vector<double> sorted = Sorted();
    const size_t n = sorted.size();
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
}

std::string FrameTimes::Summary(double seconds) const {
    char line[160];
    const double rate = seconds > 0 ? static_cast<double>(count_) / seconds : 0.0;
    std::snprintf(line, sizeof line, "%llu frames in %.1f s (%.1f a second), median %.1f ms, 99th percentile %.1f ms",
                  static_cast<unsigned long long>(count_), seconds, rate, Median(), Percentile(0.99));
    return line;
}

}  // namespace bt
