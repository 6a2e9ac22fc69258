// Ids and links come from the service settings at creation; the rating counters are reset after.
#include "game/services/GameData.h"

#include "engine/platform/App.h"
#include "game/persistence/SharedPreferences.h"
#include "game/services/GameSettings.h"
#include "game/table/TextFormat.h"

namespace bt::game {

// Awake copies the ids and links from the service settings into this object's strings, then writes
// the rating counters into the stored settings. Instance finds the object on first use and keeps
// the pointer; OnDestroy drops it, so a later call searches the scene again.
GameData* GameData::instance = nullptr;

GameData* GameData::Instance(const Scene& scene) {
    // The scene matters only while nothing is kept; afterwards a call with another scene still
    // returns the kept object.
    if (!instance) instance = scene.FindObjectOfType<GameData>();
    return instance;
}

void GameData::Awake() {
    App& a = app();
    orviaAdID = Setting(a, settings::kOrviaAdID);
    adMobInterstitialID = Setting(a, settings::kAdMobInterstitialID);
    adMobAppID = Setting(a, settings::kAdMobAppID);
    adMobVideoID = Setting(a, settings::kAdMobVideoID);
    adMobBannerID = Setting(a, settings::kAdMobBannerID);
    applovinSDKKey = Setting(a, settings::kApplovinSDKKey);
    chartboostAppId = Setting(a, settings::kChartboostAppId);
    chartboostAppSignature = Setting(a, settings::kChartboostAppSignature);
    packageURL = Setting(a, settings::kPackageURL);
    MoreGameURL = Setting(a, settings::kMoreGameURL);

    StoredSettings& settings = app().settings();
    settings.SetInt(SharedPreferences::rateCounter, 30000);
    settings.SetInt(SharedPreferences::alertcounterafterno, 30000);
    settings.SetString(SharedPreferences::canRate, "NO");
}

void GameData::OnApplicationQuit() { log().Info("Application ending after " + FormatNumber(Time()) + " seconds"); }

void GameData::OnDestroy() {
    // A second GameData being destroyed leaves the pointer to the kept one alone.
    if (instance == this) instance = nullptr;
}

}  // namespace bt::game
