// Every key the game names in its two key-value stores (the engine's stored settings and the
// preferences file of the earlier storage scheme), so that readers and writers agree on the text.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace bt::game {

// Key texts by field. Where a field name and its text differ, the text is what the store sees.
// Keys that nothing reads or writes any more are kept so old files and settings stay readable.
struct SharedPreferences {
    static constexpr std::string_view currentGameAdsCounter = "currentGameAdsCounter";
    static constexpr std::string_view adOneID = "adOneID";
    static constexpr std::string_view adTwoID = "adTwoID";
    static constexpr std::string_view adThreeID = "adThreeID";
    static constexpr std::string_view adFourID = "adFourID";
    static constexpr std::string_view adFiveID = "adFiveID";
    static constexpr std::string_view showThreeAds = "showThreeAds";
    static constexpr std::string_view videoAdCounter = "videoAdCounter";
    static constexpr std::string_view CBEnabled = "CBEnabled";
    static constexpr std::string_view ALEnabled = "ALEnabled";
    static constexpr std::string_view UVEnabled = "UAEnabled";  // the text is not the field name
    static constexpr std::string_view LBEnabled = "LBEnabled";
    static constexpr std::string_view LBVEnabled = "LBVEnabled";
    static constexpr std::string_view Gems = "Gems";
    static constexpr std::string_view OrviaAds_ID = "OrviaAds_ID";
    static constexpr std::string_view AdMobInterstitial_ID = "AdMobInterstitial_ID";
    static constexpr std::string_view AppLovin_ID = "AppLovin_ID";
    static constexpr std::string_view Chartboost_ID = "Chartboost_ID";
    static constexpr std::string_view Chartboost_SIG = "Chartboost_SIG";
    static constexpr std::string_view AdsCounter = "AdsCounter";
    static constexpr std::string_view AdsPrefs = "AdsPrefs";
    static constexpr std::string_view CB = "CB";
    static constexpr std::string_view AM = "AM";
    static constexpr std::string_view AL = "AL";
    static constexpr std::string_view rateCounter = "rateCounter";                  // stored settings, integer
    static constexpr std::string_view alertcounterafterno = "alertcounterafterno";  // stored settings, integer
    static constexpr std::string_view SOcounter = "SOcounter";
    static constexpr std::string_view canRate = "canRate";  // stored settings, text
    static constexpr std::string_view didSBRFinish = "didSBRFinish";
    static constexpr std::string_view dailyLoginSavedDate = "dailyLoginSavedDate";  // stored settings, date text
    static constexpr std::string_view dailyLoginDayNumber = "dailyLoginDayNumber";  // stored settings, integer
    static constexpr std::string_view recievedDailyReward = "recievedDailyReward";  // stored settings, "true"/"false"
    static constexpr std::string_view allowedSpins = "allowedSpins";                // stored settings, integer
    static constexpr std::string_view SpinFromButton = "SpinFromButton";            // stored settings, "true"/"false"
    static constexpr std::string_view machineAnimDone = "machineAnimDone";
    static constexpr std::string_view CoinsDown = "CoinsDown";              // stored settings, integer
    static constexpr std::string_view CompareCount = "CompareCount";        // stored settings, integer
    static constexpr std::string_view CoinsEnd1stTime = "CoinsEnd1stTime";  // stored settings, text
};

// Keys named as literals where they are used (all in the engine's stored settings).
namespace SettingKeys {
inline constexpr std::string_view RateUsDone = "RateUsDone";                     // text, "true" when set
inline constexpr std::string_view rate1Done = "rate1Done";                       // text
inline constexpr std::string_view OnceOnly = "OnceOnly";                         // text, "true" when set
inline constexpr std::string_view CanshowCustomPopup = "CanshowCustomPopup";     // text
inline constexpr std::string_view rateCounterAtNormal = "rateCounterAtNormal";   // integer
inline constexpr std::string_view rateCounter = SharedPreferences::rateCounter;  // one key, two ways to reach it
// The settings menu's notification switch: text "true" or "false", true when missing.
inline constexpr std::string_view notification = "notification";
}  // namespace SettingKeys

// The stored settings' marks that something was paid or granted (the start purse, the rating
// reward, spins held, bought and spent, the day's free spin): each change reaches the settings'
// backup with the write that carries it, so a damaged file never pays one again or loses it.
inline const std::set<std::string, std::less<>>& MarkKeys() {
    static const std::set<std::string, std::less<>> keys = {std::string(SettingKeys::OnceOnly),
                                                            std::string(SettingKeys::RateUsDone),
                                                            std::string(SharedPreferences::allowedSpins),
                                                            std::string(SharedPreferences::SpinFromButton),
                                                            std::string(SharedPreferences::dailyLoginSavedDate),
                                                            std::string(SharedPreferences::dailyLoginDayNumber),
                                                            std::string(SharedPreferences::recievedDailyReward)};
    return keys;
}

// Keys of the preferences file's table snapshot. Indices are decimal digits without leading zeros.
namespace PrefKeys {
inline constexpr std::string_view mute = "mute";                        // bool
inline constexpr std::string_view coin_count = "coin_count";            // integer; 0 or missing: no table
inline constexpr std::string_view level = "level";                      // integer
inline constexpr std::string_view available_coins = "available_coins";  // integer, the purse
inline constexpr std::string_view score = "score";                      // integer
inline constexpr std::string_view notification = "notification";        // bool

// Suffixes of one coin's keys: "coin" + index + suffix.
inline constexpr std::string_view cointype = "_cointype";
inline constexpr std::string_view prizetype = "_prizetype";
inline constexpr std::string_view prizesubtype = "_prizesubtype";
inline constexpr std::string_view posx = "_posx", posy = "_posy", posz = "_posz";
inline constexpr std::string_view rotx = "_rotx", roty = "_roty", rotz = "_rotz", rotw = "_rotw";

// "coin12_prizetype" for (12, prizetype).
inline std::string Coin(int index, std::string_view suffix) {
    return "coin" + std::to_string(index) + std::string(suffix);
}
// "prize9_3": the count of piece 3 (0-based) of set 9 (0-based).
inline std::string Prize(int set, int piece) { return "prize" + std::to_string(set) + "_" + std::to_string(piece); }
}  // namespace PrefKeys

}  // namespace bt::game
