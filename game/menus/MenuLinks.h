// What the menus ask of the ad façade, in one place: the buttons name an operation, and this
// decides how the façade is reached.
#pragma once

#include <string_view>

namespace bt {
class App;
class Scene;
}  // namespace bt

namespace bt::game {

enum class AdCall { ShowAdMobInterstitial, ShowAdmobBanner, MoreGames, RewardedVideo, ShowLEaderboard };
std::string_view AdCallName(AdCall call);

// Through the façade's kept instance (nothing when the scene has none).
void CallAdFacade(Scene& scene, AdCall call);
// Through the scene object named "AdManager"; a missing object (or one without the façade) is
// logged and nothing happens.
void CallNamedAdFacade(Scene& scene, AdCall call);

}  // namespace bt::game
