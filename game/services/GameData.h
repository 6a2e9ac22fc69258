// The settings record of the ad system: the ad ids and store links (from the service settings)
// and the weights of ad networks nothing chooses between. Every time it is created it resets the
// three rating counters; when the application quits it logs how long the game ran.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

namespace bt::game {

class GameData : public Cloneable<GameData, Behaviour> {
public:
    // The kept instance; while there is none, the scene's first GameData (null when there is none).
    static GameData* Instance(const Scene& scene);

    std::string orviaAdID;               // the video-ad network's game id; read by nothing
    std::string adMobInterstitialID;     // read by AdMobManager
    std::string adMobAppID;              // read by AdMobManager
    std::string adMobVideoID;            // read by AdMobManager
    std::string adMobBannerID;           // read by AdMobManager
    std::string applovinSDKKey;          // read by nothing
    std::string chartboostAppId;         // read by nothing
    std::string chartboostAppSignature;  // read by nothing
    // Scene texts, never set or read by code.
    std::string kOrviaAdID, kAdMobID, kAppLovinID, kChartboostID, kChartboostSig;
    std::string packageURL;   // the game's page in the phone store: rating and review buttons
    std::string MoreGameURL;  // the maker's page in the phone store: AdManager::MoreGames
    // Network weights, in this order, all 0; nothing reads them.
    std::vector<std::pair<std::string, int>> adsToUse{{"CB", 0}, {"AL", 0}, {"AM", 0}, {"SA", 0},
                                                      {"UV", 0}, {"LB", 0}, {"SS", 0}};

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static GameData* instance;
};

}  // namespace bt::game
