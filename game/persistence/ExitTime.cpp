// Exit-time texts and the cold-start credit.
#include "game/persistence/ExitTime.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "game/table/TextFormat.h"

namespace bt::game {
namespace {

class Cursor {
public:
    explicit Cursor(std::string_view text) : s_(text) {}

    bool AtEnd() const { return i_ == s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    int SkipBlanks() {
        int n = 0;
        while (Peek() == ' ') ++i_, ++n;
        return n;
    }
    // 1..maxDigits digits; *count gets how many.
    std::optional<int> Number(int maxDigits, int* count = nullptr) {
        int value = 0, n = 0;
        while (n < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (s_[i_++] - '0');
            ++n;
        }
        if (count) *count = n;
        if (n == 0) return std::nullopt;
        return value;
    }
    // "AM" or "PM" in any letter case: 0 for AM, 12 for PM.
    std::optional<int> Designator() {
        if (s_.size() - i_ < 2) return std::nullopt;
        char a = static_cast<char>(s_[i_] | 0x20), m = static_cast<char>(s_[i_ + 1] | 0x20);
        if (m != 'm' || (a != 'a' && a != 'p')) return std::nullopt;
        i_ += 2;
        return a == 'a' ? 0 : 12;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

bool ValidDate(int y, int m, int d) {
    using namespace std::chrono;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

}  // namespace

std::string FormatExitTime(const LocalDateTime& when) { return when.ToIso(); }

namespace {

// The date's three numbers as written, before their order is known.
struct DateText {
    int a = 0, b = 0, third = 0;
    int aDigits = 0, thirdDigits = 0;
    char sep = '\0';
};

struct TimeText {
    int hour = 0, minute = 0, second = 0;
    std::optional<int> designator;  // 0 for AM, 12 for PM
};

// Three numbers with one separator kind.
std::optional<DateText> ReadDate(Cursor& c) {
    DateText d;
    auto a = c.Number(4, &d.aDigits);
    d.sep = c.Peek();
    if (!a || (d.sep != '-' && d.sep != '/' && d.sep != '.')) return std::nullopt;
    c.Take(d.sep);
    auto b = c.Number(2);
    if (!b || !c.Take(d.sep)) return std::nullopt;
    auto third = c.Number(4, &d.thirdDigits);
    if (!third) return std::nullopt;
    d.a = *a, d.b = *b, d.third = *third;
    return d;
}

// H:mm:ss (a point between the parts in some cultures), an optional fraction (ISO), an optional
// AM/PM, then the end of the text.
std::optional<TimeText> ReadTime(Cursor& c, bool iso) {
    TimeText t;
    auto h = c.Number(2);
    char tsep = c.Peek();
    if (!h || (tsep != ':' && tsep != '.')) return std::nullopt;
    c.Take(tsep);
    int minuteDigits = 0, secondDigits = 0;
    auto mi = c.Number(2, &minuteDigits);
    if (!mi || minuteDigits != 2 || !c.Take(tsep)) return std::nullopt;
    auto se = c.Number(2, &secondDigits);
    if (!se || secondDigits != 2) return std::nullopt;
    if (iso && c.Take('.') && !c.Number(9)) return std::nullopt;
    if (c.SkipBlanks() > 0 && !c.AtEnd()) {
        t.designator = c.Designator();
        if (!t.designator) return std::nullopt;
        c.SkipBlanks();
    }
    if (!c.AtEnd()) return std::nullopt;
    t.hour = *h, t.minute = *mi, t.second = *se;
    return t;
}

bool PlaceDate(const DateText& d, bool hasDesignator, LocalDateTime& t) {
    if (d.aDigits == 4) {
        t.year = d.a, t.month = d.b, t.day = d.third;
    } else {
        if (d.thirdDigits != 4) return false;
        t.year = d.third;
        // "/" with AM/PM is month first (en-US); every other form is day first. When the preferred
        // order gives no date and the other one does, the other one is meant.
        bool monthFirst = d.sep == '/' && hasDesignator;
        if (!ValidDate(t.year, monthFirst ? d.a : d.b, monthFirst ? d.b : d.a) && d.sep == '/')
            monthFirst = !monthFirst;
        t.month = monthFirst ? d.a : d.b;
        t.day = monthFirst ? d.b : d.a;
    }
    return ValidDate(t.year, t.month, t.day);
}

}  // namespace

std::optional<LocalDateTime> ParseExitTime(std::string_view text) {
    Cursor c(Trim(text));
    std::optional<DateText> date = ReadDate(c);
    if (!date) return std::nullopt;
    // Between date and time: a "T" (ISO only) or blanks.
    const bool iso = date->aDigits == 4 && date->sep == '-';
    if (!(iso && c.Take('T')) && c.SkipBlanks() == 0) return std::nullopt;
    std::optional<TimeText> time = ReadTime(c, iso);
    if (!time) return std::nullopt;

    LocalDateTime t;
    if (!PlaceDate(*date, time->designator.has_value(), t)) return std::nullopt;
    if (time->designator) {
        if (time->hour < 1 || time->hour > 12) return std::nullopt;
        t.hour = time->hour % 12 + *time->designator;
    } else {
        t.hour = time->hour;
    }
    t.minute = time->minute;
    t.second = time->second;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
    return t;
}

std::string AddCoinsFromTime(const std::optional<std::string>& purse, const std::optional<std::string>& exitTime,
                             const LocalDateTime& now, Log& log) {
    int parsed = 0;
    int64_t coins = purse && TryParseInt(*purse, parsed) ? parsed : 0;
    if (coins >= kColdStartCap) return *purse;

    LocalDateTime earliest;
    earliest.year = 1;
    std::optional<LocalDateTime> then = exitTime ? ParseExitTime(*exitTime) : earliest;
    if (!then) {
        log.Warning("PlayerData.txt: \"LastExitTime\" \"" + *exitTime +
                    "\" is not a date and time; no coins are credited for the time away");
        return std::to_string(coins);
    }
    int64_t seconds = now.ToSeconds() - then->ToSeconds();
    int64_t credit = seconds > 0 ? seconds / kColdStartPeriod : 0;  // a clock set back credits nothing
    return std::to_string(std::min(coins + credit, kColdStartCap));
}

}  // namespace bt::game
