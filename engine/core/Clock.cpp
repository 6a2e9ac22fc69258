// Calendar conversions and clock advancing.
#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace bt {

int64_t LocalDateTime::ToSeconds() const {
    using namespace std::chrono;
    // sys_days counts days from 1970-01-01, so earlier dates give negative totals.
    auto days = sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}}};
    // Widening before the multiplication keeps distant dates from overflowing int. The date's
    // fields are taken as local clock readings, with no time zone applied.
    return static_cast<int64_t>(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t seconds) {
    using namespace std::chrono;
    // Rounds towards minus infinity, where plain division would round towards zero. For -1 this
    // gives day -1 and a rest of 86399, that is 1969-12-31 23:59:59; the rest always lies in
    // 0..86399.
    int64_t dayCount = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - dayCount * 86400;
    year_month_day ymd{sys_days{std::chrono::days{dayCount}}};
    LocalDateTime out;
    out.year = static_cast<int>(ymd.year());
    out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    // Exactly YYYY-MM-DDTHH:MM:SS (a space also separates date and time).
    if (text.size() != 19) return std::nullopt;
    // Accepts digits only, so signs and spaces inside a field are rejected. The length check above
    // keeps every index in range.
    auto digits = [&](size_t at, size_t n, int& out) {
        out = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    LocalDateTime t;
    if (!digits(0, 4, t.year) || text[4] != '-' || !digits(5, 2, t.month) || text[7] != '-' || !digits(8, 2, t.day) ||
        (text[10] != 'T' && text[10] != ' ') || !digits(11, 2, t.hour) || text[13] != ':' || !digits(14, 2, t.minute) ||
        text[16] != ':' || !digits(17, 2, t.second))
        return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{t.year}, std::chrono::month{static_cast<unsigned>(t.month)},
                       std::chrono::day{static_cast<unsigned>(t.day)}};
    // ok() rejects dates that do not exist, such as 30 February or month 0. A leap second written
    // as 60 is refused as well.
    if (!ymd.ok() || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::string LocalDateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

LocalDateTime LocalDateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    // std::tm counts years from 1900 and months from 0.
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    return t;
}

void Clock::BeginFrame(double dt) {
    deltaTime_ = dt;
    time_ += dt;
    ++frameCount_;
    AdvanceOutside(dt);
}

void Clock::BeginFixedFrame(uint64_t frame, double fps) {
    // Time comes from the frame number instead of summed steps, so rounding errors do not build
    // up: frame 90 at 30 fps is exactly 3.0.
    double next = static_cast<double>(frame) / fps;
    // The step is the distance from the previous time, so skipping frames gives a larger delta and
    // going back a negative one.
    deltaTime_ = next - time_;
    time_ = next;
    frameCount_ = frame;
    AdvanceOutside(deltaTime_);
}

// Moves real time and the device clock but leaves time_, deltaTime_ and the frame count alone, so
// game time stands still.
void Clock::AdvanceRealTime(double seconds) { AdvanceOutside(seconds); }

void Clock::AdvanceOutside(double seconds) {
    realTime_ += seconds;
    deviceFraction_ += seconds;
    // Whole seconds move to the integer clock and the fraction carries over: 0.7 + 0.5 adds 1 and
    // keeps 0.2. A negative step works too, since floor(-0.3) is -1 and leaves 0.7.
    double whole = std::floor(deviceFraction_);
    deviceFraction_ -= whole;
    // A device date stays one the date text can hold: a huge time away (a script's, a recording's)
    // stops at the last second of year 9999 instead of overflowing into a year before the first.
    const double room = static_cast<double>(kLastDeviceSecond - deviceSeconds_);
    // Compared as doubles before the cast below, because converting a double too large for int64_t
    // is undefined.
    if (whole >= room) {
        // The max keeps a clock already set beyond the limit from being pulled back.
        deviceSeconds_ = std::max(deviceSeconds_, kLastDeviceSecond);
        deviceFraction_ = 0;
        return;
    }
    deviceSeconds_ += static_cast<int64_t>(whole);
}

void Clock::SetDevice(const LocalDateTime& when) { SetDeviceSeconds(when.ToSeconds()); }

}  // namespace bt
