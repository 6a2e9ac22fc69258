// Clocks: game time (frame clock), real time since start and the device's local date and time.
// All three are driven by the frame loop or set by tests, so timed rules never need a sleep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bt {

// A local wall-clock moment, as the device shows it (no time zone arithmetic is needed:
// the game only compares calendar days and counts seconds between two local moments).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    int64_t ToSeconds() const;  // seconds since 1970-01-01T00:00:00 local
    static LocalDateTime FromSeconds(int64_t seconds);
    static std::optional<LocalDateTime> ParseIso(std::string_view text);  // YYYY-MM-DDTHH:MM:SS
    std::string ToIso() const;
    bool SameDay(const LocalDateTime& other) const {
        return year == other.year && month == other.month && day == other.day;
    }
    static LocalDateTime Now();  // the machine's local time
};

class Clock {
public:
    // Game time: seconds of play; advanced once per frame by the loop.
    double Time() const { return time_; }
    double DeltaTime() const { return deltaTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    // Real time since the application started; keeps running while in the background.
    double RealTimeSinceStartup() const { return realTime_; }

    LocalDateTime DeviceNow() const { return LocalDateTime::FromSeconds(deviceSeconds_); }
    int64_t DeviceSeconds() const { return deviceSeconds_; }

    // Frame loop: one frame of dt game seconds; real and device time move along with it.
    void BeginFrame(double dt);
    // Fixed-rate loops pass the frame number so game time is frames/fps exactly, with no drift.
    void BeginFixedFrame(uint64_t frame, double fps);
    void AdvanceRealTime(double seconds);  // background: real and device time only
    void SetDevice(const LocalDateTime& when);
    void SetDeviceSeconds(int64_t seconds) {
        deviceSeconds_ = seconds;
        deviceFraction_ = 0;
    }

    // 9999-12-31T23:59:59, the last moment the device's date text holds; time away stops there.
    static constexpr int64_t kLastDeviceSecond = 253402300799;

private:
    void AdvanceOutside(double seconds);

    double time_ = 0;
    double deltaTime_ = 0;
    uint64_t frameCount_ = 0;
    double realTime_ = 0;
    int64_t deviceSeconds_ = 0;
    double deviceFraction_ = 0;
};

}  // namespace bt
