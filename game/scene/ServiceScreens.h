// The services' part of the scenes: in "MainGame" the ad settings and façade ("GameData",
// "AdManager"), the stand-in ad card and banner, and the test store card; in the first scene the
// branded loading screen. Their texts come from the text table (keys "Ad.*", "Store.*",
// "Loading.Text").
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace bt {
class App;
class Scene;
}  // namespace bt

namespace bt::game {

struct ServiceScreensOptions {
    ObjectRef freeCoinAlert;  // "CoinAlertPanel": shown when an ad screen closes, from the second on
};

// "MainGame"'s services: call once, after the table's and the menus' screens (the cards use
// their UI camera; the shop's pack buttons get the test store card).
void BuildServices(App& app, Scene& scene, const ServiceScreensOptions& options = {});

// The first scene's loading screen with its own UI camera: background, logo, bar and label.
void BuildLoadingScreen(Scene& scene);

}  // namespace bt::game
