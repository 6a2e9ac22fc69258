// The key list and the checked link opener over the app's config file.
#include "game/services/GameSettings.h"

#include "engine/platform/App.h"

namespace bt::game {

namespace {

// Lookups go through Setting, which reads the app's config by key; the ads switch and the link
// opener build on it and add their own checks. The two arrays here list the keys and are handed
// out as spans.
constexpr std::string_view kLinks[] = {settings::kFacebookPageURL, settings::kFacebookProfileURL, settings::kPackageURL,
                                       settings::kMoreGameURL};

// Setting does not consult this list, so a key left out can still be read but is missing from
// AllSettingKeys.
constexpr std::string_view kAll[] = {
    settings::kFacebookPageURL, settings::kFacebookProfileURL,
    settings::kPackageURL,      settings::kMoreGameURL,
    settings::kOrviaAdID,       settings::kAdMobAppID,
    settings::kAdMobBannerID,   settings::kAdMobInterstitialID,
    settings::kAdMobVideoID,    settings::kApplovinSDKKey,
    settings::kChartboostAppId, settings::kChartboostAppSignature,
    settings::kAdsEnabled,      "tapjoy_appid_iphone",
    "tapjoy_secret_iphone",     "tapjoy_action_iphone",
    "tapjoy_currency_iphone",   "tapjoy_appid_ipad",
    "tapjoy_secret_ipad",       "tapjoy_action_ipad",
    "tapjoy_currency_ipad",     "tapjoy_appid_android",
    "tapjoy_secret_android",    "tapjoy_action_android",
    "tapjoy_currency_android",  "leaderboard_iphone",
    "leaderboard_iphone_paid",  "leaderboard_ipad",
    "leaderboard_ipad_paid",    "leaderboard_android",
    "leaderboard_amazon",       "leaderboard_amazon_paid",
    "leaderboard_amazonhd",     "leaderboard_amazonhd_paid",
    "leaderboard_osx",
};

}  // namespace

// The span views a constant array that lives for the whole run, so callers may keep it.
std::span<const std::string_view> AllSettingKeys() { return kAll; }
std::span<const std::string_view> LinkSettingKeys() { return kLinks; }

std::string Setting(App& app, std::string_view key) { return app.config().Get(key); }

// The comparison is exact: "False", "0" or an empty value leaves ads on.
bool AdsEnabled(App& app) { return Setting(app, settings::kAdsEnabled) != "false"; }

bool OpenLinkSetting(App& app, std::string_view key) {
    std::string url = Setting(app, key);
    // Tested before the scheme, so an empty value gets its own message.
    if (url.empty()) {
        app.log.Error("Link setting \"" + std::string(key) + "\" is empty; nothing opened");
        return false;
    }
    if (!IsOpenableUrl(url)) {
        app.log.Error("Link setting \"" + std::string(key) + "\": " + RefusedLinkLine(url));
        return false;
    }
    // The platform opener's result is passed back, so a link that passes both checks can still
    // give false.
    return app.Services().OpenUrl(url);
}

}  // namespace bt::game
