// The game's keys in the data folder's config.json (engine/platform/ConfigFile.h): store and
// social links, ad ids and keys, per-platform ids. Defaults ship in assets/config/defaults.json.
//
// Reading a setting in a behaviour:    std::string id = Setting(app(), settings::kAdMobBannerID);
// Opening a link setting:              OpenLinkSetting(app(), settings::kPackageURL);
// Adding a setting: a key here (and in AllSettingKeys), its default in defaults.json. Values are
// never logged; an id or key that must reach a log line is named by its key instead.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace bt {
class App;
}

namespace bt::game {
namespace settings {

// Links (OpenLinkSetting): web pages, store pages, the Facebook app.
inline constexpr std::string_view kFacebookPageURL = "FacebookPageURL";        // the menu's Facebook item
inline constexpr std::string_view kFacebookProfileURL = "FacebookProfileURL";  // fb://profile/<numeric id>
inline constexpr std::string_view kPackageURL = "packageURL";                  // the game's store page (rating)
inline constexpr std::string_view kMoreGameURL = "MoreGameURL";                // the maker's store page

// Ad networks (GameData).
inline constexpr std::string_view kOrviaAdID = "orviaAdID";                      // 7 digits
inline constexpr std::string_view kAdMobAppID = "adMobAppID";                    // publisher~app, 38 characters
inline constexpr std::string_view kAdMobBannerID = "adMobBannerID";              // publisher/unit, 38 characters
inline constexpr std::string_view kAdMobInterstitialID = "adMobInterstitialID";  // publisher/unit
inline constexpr std::string_view kAdMobVideoID = "adMobVideoID";                // publisher/unit (rewarded video)
inline constexpr std::string_view kApplovinSDKKey = "applovinSDKKey";
inline constexpr std::string_view kChartboostAppId = "chartboostAppId";
inline constexpr std::string_view kChartboostAppSignature = "chartboostAppSignature";

// The ads switch: "false" turns ads off entirely (AdMobManager); anything else leaves them on.
inline constexpr std::string_view kAdsEnabled = "adsEnabled";

// Per-platform values (CSGlobal): the key is the field name, a family plus its platform ending,
// so "tapjoy_appid_" + "android" is a key.
inline constexpr std::string_view kTapjoyAppIdPrefix = "tapjoy_appid_";        // GUID
inline constexpr std::string_view kTapjoySecretPrefix = "tapjoy_secret_";      // 20 letters and digits
inline constexpr std::string_view kTapjoyActionPrefix = "tapjoy_action_";      // GUID
inline constexpr std::string_view kTapjoyCurrencyPrefix = "tapjoy_currency_";  // the app id again
inline constexpr std::string_view kLeaderboardPrefix = "leaderboard_";         // reverse-domain ids, Amazon names

}  // namespace settings

// Every key the game reads, the per-platform ones written out ("tapjoy_appid_iphone", ...).
std::span<const std::string_view> AllSettingKeys();
// The keys that hold addresses to open.
std::span<const std::string_view> LinkSettingKeys();

// The value of a setting; the empty text (and one error line naming the key) for an unknown one.
std::string Setting(App& app, std::string_view key);

// The ads switch (settings::kAdsEnabled).
bool AdsEnabled(App& app);

// Opens the address a link setting holds with the platform's opener (never a shell). An empty
// value or one of a scheme other than http, https, market, itms-apps or fb is refused with an
// error line naming the setting and the scheme, never the address; false then.
bool OpenLinkSetting(App& app, std::string_view key);

}  // namespace bt::game
