// The moment of the last save and the coins regenerated since then (the cold-start credit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace bt {
class Log;
}

namespace bt::game {

// One coin per full 300 seconds away, up to 40 in the purse; a purse of 40 or more is left alone.
inline constexpr int64_t kColdStartPeriod = 300;
inline constexpr int64_t kColdStartCap = 40;

// We write "2026-12-23T14:42:19" whatever the device's language.
std::string FormatExitTime(const LocalDateTime& when);

// Reads what we write and the general date-and-time forms of the common device cultures that
// older files carry: "2026-12-23 14:42:19", "12/23/2026 2:42:19 PM" (month first with AM/PM),
// "23/12/2026 14:42:19" (day first, 24 hours), "23.12.2026 14:42:19", "23-12-2026 14:42:19",
// "2026/12/23 14:42:19". Nothing for anything else or an impossible date.
std::optional<LocalDateTime> ParseExitTime(std::string_view text);

// The purse text after the credit for the time between `exitTime` and `now`. `purse` is the
// stored purse (no text counts as 0); no exit time counts as the earliest date (the full credit).
// The arithmetic is 64-bit. A stored time later than now (the clock was set back) and one that
// cannot be read (logged as a warning) credit nothing.
std::string AddCoinsFromTime(const std::optional<std::string>& purse, const std::optional<std::string>& exitTime,
                             const LocalDateTime& now, Log& log);

}  // namespace bt::game
