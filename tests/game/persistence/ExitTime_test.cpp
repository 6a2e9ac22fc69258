// Exit times in the forms files carry, and the cold-start credit of regenerated coins.
#include "game/persistence/ExitTime.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace bt::game {
namespace {

// Tables of literal cases drive the conversion of date texts to and from LocalDateTime, and the
// step that turns a stored purse, a stored exit time and the current time into a new purse text.
// Parsed times are compared as ISO text, so a failure shows both dates readably. Every credit case
// gets its own Log, because an unreadable time must still yield a purse and differs only by a
// warning. The helper here calls value(), which throws when a literal is no ISO date, so a
// mistyped case fails loudly.
LocalDateTime At(const char* iso) { return LocalDateTime::ParseIso(iso).value(); }

// Year 1 pins the padding to four digits, and is also the date that a missing exit time stands for
// in the credit cases.
TEST(ExitTime, WrittenInOneFixedForm) {
    EXPECT_EQ(FormatExitTime(At("2026-12-23T02:42:19")), "2026-12-23T02:42:19");
    EXPECT_EQ(FormatExitTime(At("0001-01-01T00:00:00")), "0001-01-01T00:00:00");
}

// Slash dates are the ambiguous ones. With AM or PM the month comes first; without it the day
// does, so 02/01/2026 is 2 January, and month first is tried only when day first gives no date, as
// for 12/23/2026. Twelve AM is hour 0 and twelve PM is hour 12. Fractions of a second are dropped.
TEST(ExitTime, ReadsTheCommonCultureForms) {
    struct Case {
        const char* text;
        const char* iso;
    };
    const Case cases[] = {
        {"2026-12-23T14:42:19", "2026-12-23T14:42:19"},
        {"2026-12-23 14:42:19", "2026-12-23T14:42:19"},
        {"2026-12-23T14:42:19.1234567", "2026-12-23T14:42:19"},
        {"12/23/2026 2:42:19 AM", "2026-12-23T02:42:19"},
        {"12/23/2026 2:42:19 PM", "2026-12-23T14:42:19"},
        {"1/2/2026 12:00:00 AM", "2026-01-02T00:00:00"},
        {"1/2/2026 12:30:00 PM", "2026-01-02T12:30:00"},
        {"12/23/2026 11:59:59 pm", "2026-12-23T23:59:59"},
        {"23/12/2026 14:42:19", "2026-12-23T14:42:19"},
        {"02/01/2026 14:42:19", "2026-01-02T14:42:19"},  // day first without AM/PM
        {"12/23/2026 14:42:19", "2026-12-23T14:42:19"},  // only month first gives a date
        {"23.12.2026 14:42:19", "2026-12-23T14:42:19"},
        {"3.1.2026 4:05:06", "2026-01-03T04:05:06"},
        {"23.12.2026 14.42.19", "2026-12-23T14:42:19"},
        {"23-12-2026 14:42:19", "2026-12-23T14:42:19"},
        {"2026/12/23 14:42:19", "2026-12-23T14:42:19"},
        {"  29.02.2028 00:00:00 \r\n", "2028-02-29T00:00:00"},
    };
    for (const auto& c : cases) {
        auto t = ParseExitTime(c.text);
        // Stops before the empty optional is dereferenced below.
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToIso(), c.iso) << c.text;
    }
}

// Most texts sit one step from an accepted form: 29 February in 2027 instead of 2028, hour 0 or 13
// beside AM or PM, a T after a dotted date, a zone suffix. 13/13/2026 fails in both day and month
// order, so the fallback cannot rescue it.
TEST(ExitTime, RefusesWhatIsNoDateAndTime) {
    for (const char* text : {"",
                             "yesterday",
                             "2026-12-23",
                             "14:42:19",
                             "2026-13-01T00:00:00",
                             "2026-02-30T00:00:00",
                             "29.02.2027 00:00:00",
                             "2026-12-23T24:00:00",
                             "2026-12-23T23:60:00",
                             "12/23/2026 0:42:19 AM",
                             "12/23/2026 13:42:19 PM",
                             "12/23/2026 2:42:19 XM",
                             "12/23/2026 2:42 AM",
                             "23.12.26 14:42:19",
                             "2026-12-23T14:42:19Z",
                             "2026-12-23T14:42:19+01:00",
                             "13/13/2026 10:00:00",
                             "23.12.2026T14:42:19",
                             "2026-12-23T14:42:19 extra",
                             "0000-01-01T00:00:00"})
        EXPECT_FALSE(ParseExitTime(text)) << text;
}

// An absent optional means nothing was stored, which is not the same as an empty text: a missing
// exit time fills the purse to the cap, an empty one credits nothing and warns.
struct CreditCase {
    const char* name;
    std::optional<std::string> purse;
    std::optional<std::string> exitTime;
    const char* now;
    std::string expected;
    bool warns = false;
};

// The credit is whole seconds divided by 300, rounded down: 02:42:19 to 03:00:00 is 1061 s, so 3
// coins and a purse of 13. The cap limits what is added and never lowers a purse, so 38 plus 12
// gives 40 but 45 stays 45.
TEST(ColdStartCredit, OneCoinPerFullFiveMinutesUpToForty) {
    const CreditCase cases[] = {
        {"1000 s", "10", "2026-12-23T10:00:00", "2026-12-23T10:16:40", "13"},
        {"299 s", "10", "2026-12-23T10:00:00", "2026-12-23T10:04:59", "10"},
        {"300 s", "10", "2026-12-23T10:00:00", "2026-12-23T10:05:00", "11"},
        {"two hours", "10", "2026-12-23T10:00:00", "2026-12-23T12:00:00", "34"},
        {"capped at 40", "38", "2026-12-23T10:00:00", "2026-12-23T11:00:00", "40"},
        {"40 stays", "40", "2026-12-23T10:00:00", "2026-12-24T10:00:00", "40"},
        {"45 stays as stored", "45", "2026-12-23T10:00:00", "2026-12-24T10:00:00", "45"},
        {"no purse counts as 0", std::nullopt, "2026-12-23T10:00:00", "2026-12-23T10:10:00", "2"},
        {"a missing exit time is the earliest date: the cap", "10", std::nullopt, "2026-12-23T10:00:00", "40"},
        {"the earliest date does not overflow", "0", "0001-01-01T00:00:00", "9999-12-31T23:59:59", "40"},
        {"more than 68 years in 64 bits", "0", "1900-01-01T00:00:00", "2026-12-23T10:00:00", "40"},
        {"clock set back credits 0", "10", "2026-12-23T10:10:00", "2026-12-23T10:00:00", "10"},
        {"same moment", "10", "2026-12-23T10:00:00", "2026-12-23T10:00:00", "10"},
        {"unreadable time credits 0", "10", "yesterday", "2026-12-23T10:00:00", "10", true},
        {"empty time credits 0", "10", "", "2026-12-23T10:00:00", "10", true},
        {"US culture", "10", "12/23/2026 2:42:19 AM", "2026-12-23T03:00:00", "13"},
        {"German culture", "10", "23.12.2026 14:42:19", "2026-12-23T15:00:00", "13"},
        {"across midnight and a month end", "0", "2026-01-31T23:55:00", "2026-02-01T00:05:00", "2"},
    };
    for (const auto& c : cases) {
        Log log;
        EXPECT_EQ(AddCoinsFromTime(c.purse, c.exitTime, At(c.now), log), c.expected) << c.name;
        // The emptiness check must come first, as most cases leave no entry to index.
        bool warned = !log.Entries().empty() && log.Entries()[0].level == LogLevel::Warning;
        EXPECT_EQ(warned, c.warns) << c.name;
        // The exact count also catches a second message, or one of another level in a case that
        // should be silent.
        EXPECT_EQ(log.Entries().size(), c.warns ? 1u : 0u) << c.name;
    }
}

}  // namespace
}  // namespace bt::game
