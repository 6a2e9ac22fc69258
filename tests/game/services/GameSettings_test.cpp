// The game's settings: every key has a shipped default of the right form, and link settings
// open through the platform's opener only for web, store and Facebook addresses.
#include "game/services/GameSettings.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/App.h"
#include "support/TestSupport.h"

namespace bt::test {
namespace {

using namespace game::settings;

// Reads the file from the source tree, so the result does not depend on the working directory.
// Malformed JSON throws and fails the calling test.
nlohmann::json ShippedDefaults() {
    return nlohmann::json::parse(
        ReadFile(std::filesystem::path(BT_SOURCE_DIR) / "assets" / "config" / "defaults.json"));
}

// Compares the two sets both ways: each known key needs a non-empty default, and each default
// needs a known key. Link keys must also be a subset of the known keys.
TEST(GameSettings, EveryKeyHasADefaultAndNoDefaultIsStray) {
    nlohmann::json defaults = ShippedDefaults();
    std::set<std::string> keys;
    for (std::string_view key : game::AllSettingKeys()) {
        keys.emplace(key);
        // Has to stop the test on failure: operator[] on a missing key would insert a null, and
        // reading that as a string throws.
        ASSERT_TRUE(defaults.contains(std::string(key))) << key;
        EXPECT_FALSE(defaults[std::string(key)].get<std::string>().empty()) << key;
    }
    for (const auto& [key, value] : defaults.items()) EXPECT_TRUE(keys.contains(key)) << "unread default " << key;
    for (std::string_view link : game::LinkSettingKeys()) EXPECT_TRUE(keys.contains(std::string(link))) << link;
}

// True for exactly n decimal digits. The cast matters because std::isdigit is undefined for
// negative values, which a plain char can hold.
bool Digits(std::string_view s, size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
bool LettersAndDigits(std::string_view s, size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
// Accepts 36 characters in groups of 8, 4, 4, 4 and 12 hex digits. The dashes therefore fall at 8,
// 13, 18 and 23, in upper or lower case alike.
bool Guid(std::string_view s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Rejects both a missing dash and one in the wrong place.
        if (dash != (s[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}
// "ca-app-pub-" + 16 digits + separator + 10 digits: 38 characters.
bool AdMobId(std::string_view s, char separator) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The length is tested first, since the fixed offsets rely on it. The prefix takes 0 to 10,
    // the digits 11 to 26, the separator 27 and the last ten digits 28 to 37.
    return s.size() == 38 && s.substr(0, prefix.size()) == prefix && Digits(s.substr(11, 16), 16) &&
           s[27] == separator && Digits(s.substr(28), 10);
}
// Wants at least four dot-separated parts of lower-case letters, so "com.a.b.c" fits, while
// "com.a.b" is too short and "com..a.b" has an empty part.
bool ReverseDomain(std::string_view s) {
    int parts = 0;
    // The bound includes s.size() so that a trailing dot yields one more, empty part and is
    // refused. Without a further dot, start ends at size + 1 and the loop stops.
    for (size_t start = 0; start <= s.size();) {
        size_t dot = std::min(s.find('.', start), s.size());
        std::string_view part = s.substr(start, dot - start);
        if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return std::islower(c); }))
            return false;
        ++parts;
        start = dot + 1;
    }
    return parts >= 4;
}
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Pairs a setting key with the test its default must pass. std::function lets plain functions and
// lambdas share one table.
struct FormCase {
    std::string key;
    std::function<bool(std::string_view)> fits;
};

TEST(GameSettings, DefaultsHaveTheFormsTheNetworksUse) {
    nlohmann::json d = ShippedDefaults();
    std::vector<FormCase> forms = {
        {std::string(kAdMobAppID), [](auto s) { return AdMobId(s, '~'); }},
        {std::string(kAdMobBannerID), [](auto s) { return AdMobId(s, '/'); }},
        {std::string(kAdMobInterstitialID), [](auto s) { return AdMobId(s, '/'); }},
        {std::string(kAdMobVideoID), [](auto s) { return AdMobId(s, '/'); }},
        {std::string(kOrviaAdID), [](auto s) { return Digits(s, 7); }},
        {std::string(kApplovinSDKKey), [](auto s) { return LettersAndDigits(s, 4); }},
        {std::string(kChartboostAppId), [](auto s) { return LettersAndDigits(s, 3); }},
        {std::string(kChartboostAppSignature), [](auto s) { return LettersAndDigits(s, 3); }},
        {std::string(kFacebookProfileURL),
         [](auto s) { return StartsWith(s, "fb://profile/") && Digits(s.substr(13), s.size() - 13); }},
        {std::string(kPackageURL),
         [](auto s) { return StartsWith(s, "https://play.google.com/store/apps/details?id="); }},
        {std::string(kFacebookPageURL), [](auto s) { return s == "https://www.facebook.com/"; }},
        {"leaderboard_iphone", ReverseDomain},
        {"leaderboard_ipad", ReverseDomain},
        {"leaderboard_osx", ReverseDomain},
    };
    // Tapjoy keys are built from family and ending, for example the app id prefix plus "ipad".
    // There is no "osx" here, as that family has no such field.
    for (const char* platform : {"iphone", "ipad", "android"}) {
        forms.push_back({std::string(kTapjoyAppIdPrefix) + platform, Guid});
        forms.push_back({std::string(kTapjoyActionPrefix) + platform, Guid});
        forms.push_back({std::string(kTapjoySecretPrefix) + platform, [](auto s) { return LettersAndDigits(s, 20); }});
        // The currency id must equal the app id of the same platform, so a change to one default
        // needs the same change to the other.
        EXPECT_EQ(d[std::string(kTapjoyCurrencyPrefix) + platform], d[std::string(kTapjoyAppIdPrefix) + platform]);
    }
    for (const FormCase& f : forms) EXPECT_TRUE(f.fits(d[f.key].get<std::string>())) << f.key;
    EXPECT_EQ(d["leaderboard_android"], d["leaderboard_iphone"]);
}

struct LinkCase {
    const char* name;
    const char* url;
    bool opens;
    // Quoted schemes include their quotes, so the refusal must contain "file" in quotation marks.
    // Cases that open leave this empty, as they return before it is read.
    const char* scheme;  // named by the refusal line
};

class LinkSetting : public ::testing::TestWithParam<LinkCase> {};

// Each case gets its own data folder and App, so opened addresses and log lines cannot carry over
// from another case.
TEST_P(LinkSetting, OpensOnlyWebStoreAndFacebookAddresses) {
    const LinkCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir / "data");
    // Written before the App is built, so that the configured address takes the place of the
    // shipped default.
    WriteFile(dir / "data" / "config.json", nlohmann::json{{"packageURL", c.url}}.dump());
    App app(TestAppOptions(dir / "data"));
    // Drops whatever was logged during start-up, so the counts below cover OpenLinkSetting alone.
    app.log.Clear();
    EXPECT_EQ(game::OpenLinkSetting(app, kPackageURL), c.opens);
    auto& services = dynamic_cast<HeadlessAppServices&>(app.Services());
    if (c.opens) {
        // Asserts rather than expects, because the next line indexes the list.
        ASSERT_EQ(services.OpenedUrls().size(), 1u);
        EXPECT_EQ(services.OpenedUrls()[0], c.url);
        EXPECT_TRUE(app.log.Entries().empty());
        return;
    }
    EXPECT_TRUE(services.OpenedUrls().empty());
    ASSERT_EQ(app.log.Entries().size(), 1u);
    const std::string& line = app.log.Entries()[0].text;
    EXPECT_EQ(app.log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(line.find("\"packageURL\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.scheme), std::string::npos) << line;
    // The second half of the address must not appear in the log line. For the file case, 38
    // characters long, that is "/secret-1234567.txt". An empty address is skipped because
    // searching for an empty string always succeeds at position 0.
    if (*c.url) {
        std::string tail = std::string(c.url).substr(std::string(c.url).size() / 2);
        EXPECT_EQ(line.find(tail), std::string::npos) << "the address stays out of the log: " << line;
    }
}

// The name of each case becomes part of the test name, so it must be unique and use only
// characters GoogleTest allows. HostMissing shows that an accepted scheme alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkSetting,
    ::testing::Values(LinkCase{"Https", "https://play.google.com/store/apps/details?id=com.example.game", true, ""},
                      LinkCase{"Http", "http://example.com/page", true, ""},
                      LinkCase{"Market", "market://details?id=com.example.game", true, ""},
                      LinkCase{"ItmsApps", "itms-apps://itunes.apple.com/app/id1234567890", true, ""},
                      LinkCase{"FacebookApp", "fb://profile/104857600318421", true, ""},
                      LinkCase{"File", "file:///home/player/secret-1234567.txt", false, "\"file\""},
                      LinkCase{"Javascript", "javascript:alert(document.cookie)", false, "\"javascript\""},
                      LinkCase{"Mailto", "mailto:someone@example.com", false, "\"mailto\""},
                      LinkCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false, "\"intent\""},
                      LinkCase{"NoScheme", "ca-app-pub-3940256099942544/6300978111", false, "without a scheme"},
                      LinkCase{"HostMissing", "https:///path-9876543", false, "\"https\""},
                      LinkCase{"Empty", "", false, "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs on the defaults, with no config.json written. The count at the end checks that each link
// reached the opener once, beyond the returned true.
TEST(GameSettings, ShippedLinksAreAllOpenable) {
    TempDir dir;
    App app(TestAppOptions(dir / "data"));
    for (std::string_view key : game::LinkSettingKeys()) EXPECT_TRUE(game::OpenLinkSetting(app, key)) << key;
    EXPECT_EQ(dynamic_cast<HeadlessAppServices&>(app.Services()).OpenedUrls().size(), game::LinkSettingKeys().size());
}

TEST(GameSettings, PerPlatformKeysAreTheFamilyAndTheEnding) {
    TempDir dir;
    App app(TestAppOptions(dir / "data"));
    app.log.Clear();
    for (const char* ending : {"iphone", "android", "osx"})
        EXPECT_FALSE(game::Setting(app, std::string(kLeaderboardPrefix) + ending).empty()) << ending;
    // An unknown key yields an empty string instead of failing. The log was cleared before the
    // three valid lookups, so the single entry expected next also proves that those logged
    // nothing.
    EXPECT_EQ(game::Setting(app, std::string(kTapjoyAppIdPrefix) + "osx"), "") << "no such field";
    EXPECT_EQ(app.log.Entries().size(), 1u) << "the unknown key is named once";
}

}  // namespace
}  // namespace bt::test
