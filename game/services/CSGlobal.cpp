// The paid edition never changes the name looked up, so "_paid" fields, like the ipad and
// amazon ones, are never picked.
#include "game/services/CSGlobal.h"

#include "engine/platform/App.h"
#include "game/services/GameSettings.h"

namespace bt::game {

// Holds per-platform settings in static fields and finds them by a name built at run time. Awake
// stores the platform and fills each field listed in kStaticFields from the setting of the same
// name. A lookup appends the platform ending to the caller's family name and searches the table
// for the exact result. Lookups made before Awake use the LinuxPlayer default, whose ending is
// "iphone", and find fields that hold no value yet.
RuntimePlatform CSGlobal::platform = RuntimePlatform::LinuxPlayer;

PlatformValue CSGlobal::tapjoy_appid_iphone, CSGlobal::tapjoy_secret_iphone, CSGlobal::tapjoy_action_iphone,
    CSGlobal::tapjoy_currency_iphone;
PlatformValue CSGlobal::tapjoy_appid_ipad, CSGlobal::tapjoy_secret_ipad, CSGlobal::tapjoy_action_ipad,
    CSGlobal::tapjoy_currency_ipad;
PlatformValue CSGlobal::tapjoy_appid_android, CSGlobal::tapjoy_secret_android, CSGlobal::tapjoy_action_android,
    CSGlobal::tapjoy_currency_android;
PlatformValue CSGlobal::leaderboard_iphone, CSGlobal::leaderboard_iphone_paid;
PlatformValue CSGlobal::leaderboard_ipad, CSGlobal::leaderboard_ipad_paid;
PlatformValue CSGlobal::leaderboard_android;
PlatformValue CSGlobal::leaderboard_amazon, CSGlobal::leaderboard_amazon_paid;
PlatformValue CSGlobal::leaderboard_amazonhd, CSGlobal::leaderboard_amazonhd_paid;
PlatformValue CSGlobal::leaderboard_osx;

namespace {

// Each name serves both as the settings key in Awake and as the lookup key in Pick, so it must be
// spelled as family plus ending. A field left out of this table is neither filled nor found. The
// pointers lead to the live fields, so values written by Awake are seen without rebuilding the
// table.
const std::pair<std::string_view, PlatformValue*> kStaticFields[] = {
    {"tapjoy_appid_iphone", &CSGlobal::tapjoy_appid_iphone},
    {"tapjoy_secret_iphone", &CSGlobal::tapjoy_secret_iphone},
    {"tapjoy_action_iphone", &CSGlobal::tapjoy_action_iphone},
    {"tapjoy_currency_iphone", &CSGlobal::tapjoy_currency_iphone},
    {"tapjoy_appid_ipad", &CSGlobal::tapjoy_appid_ipad},
    {"tapjoy_secret_ipad", &CSGlobal::tapjoy_secret_ipad},
    {"tapjoy_action_ipad", &CSGlobal::tapjoy_action_ipad},
    {"tapjoy_currency_ipad", &CSGlobal::tapjoy_currency_ipad},
    {"tapjoy_appid_android", &CSGlobal::tapjoy_appid_android},
    {"tapjoy_secret_android", &CSGlobal::tapjoy_secret_android},
    {"tapjoy_action_android", &CSGlobal::tapjoy_action_android},
    {"tapjoy_currency_android", &CSGlobal::tapjoy_currency_android},
    {"leaderboard_iphone", &CSGlobal::leaderboard_iphone},
    {"leaderboard_iphone_paid", &CSGlobal::leaderboard_iphone_paid},
    {"leaderboard_ipad", &CSGlobal::leaderboard_ipad},
    {"leaderboard_ipad_paid", &CSGlobal::leaderboard_ipad_paid},
    {"leaderboard_android", &CSGlobal::leaderboard_android},
    {"leaderboard_amazon", &CSGlobal::leaderboard_amazon},
    {"leaderboard_amazon_paid", &CSGlobal::leaderboard_amazon_paid},
    {"leaderboard_amazonhd", &CSGlobal::leaderboard_amazonhd},
    {"leaderboard_amazonhd_paid", &CSGlobal::leaderboard_amazonhd_paid},
    {"leaderboard_osx", &CSGlobal::leaderboard_osx},
};

}  // namespace

// The returned span refers to the static array and stays valid after the call.
StaticFieldTable CSGlobal::StaticFields() { return {kStaticFields}; }

void CSGlobal::Awake() {
    platform = app().Services().Platform();
    for (const auto& [name, field] : kStaticFields) {
        // An empty setting becomes no value rather than an empty string, so callers of Pick see an
        // unset field and an unknown name alike.
        std::string value = Setting(app(), name);
        *field = value.empty() ? PlatformValue() : PlatformValue(std::move(value));
    }
}

std::string_view CSGlobal::PlatformEnding() {
    if (IsAndroid()) return "android";
    if (IsOSX()) return "osx";
    // The fallback covers iOS and also platforms with no fields of their own, such as LinuxPlayer.
    return "iphone";
}

std::string CSGlobal::FullName(std::string_view name) {
    // The paid check is made, as it always was, and changes nothing.
    (void)IsPaidVersion();
    // The name must bring its own underscore: "leaderboard_" on Android gives
    // "leaderboard_android".
    return std::string(name) + std::string(PlatformEnding());
}

// Compares whole names and returns a copy of the first match. On OSX "tapjoy_appid_" becomes
// "tapjoy_appid_osx", which CSGlobal's table does not list, so the result is no value.
PlatformValue CSGlobal::Pick(const StaticFieldTable& table, std::string_view name) {
    const std::string full = FullName(name);
    for (const auto& [field, value] : table.fields)
        if (field == full) return *value;
    return std::nullopt;
}

}  // namespace bt::game
