// The rewards' part of "MainGame": the announcements and the level-up panel, the spin wheel's
// screen with its entry button and spin badge, the offer to buy a spin, the daily reward, the
// machine intro and the board lights. BuildMainGameScene calls BuildRewardScreens before the menu
// screens (whose switcher shows the announcements) and BuildWheelEntry after them (the entry
// hangs on their left panel and a short purse opens their coin shop).
//
// Objects and buttons (names as the scene has them):
//   "InfoViewPanel"     play panel holding the eight rising announcements, each on its own lane
//   "LevelUpViewPanel"  the level-up banner over its growing glow (hidden)
//   "SpinWheelPanel"    the wheel's screen (hidden): "WheelStartButton", "WheelStopButton" (one
//                       place, one shown at a time), "WheelCloseButton" (only before a spin),
//                       "WheelLayer" (the turning wheel's place among the screen's elements)
//   "GetASpinPanel"     the offer (hidden): "GetASpinBuyButton", "GetASpinCloseButton"
//   "WheelEntryButton"  on the left panel, shown while spins are held, with "SpinBadge" (its
//                       count on "SpinBadgeCount"); "GetSpinButton" takes its place with none
//   "MachineIntro"      the intro (CoinMachineAnimScript): startAnim, or the UI events "startAnim" and
//                       "startAnimDelayed"; it flashes "MarqueeLeft" and "MarqueeRight" on the
//                       back wall's "Marquee"; "BoardLights" the blinking lamps on the front glass
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace bt {
class GameObject;
class Scene;
}  // namespace bt

namespace bt::game {

class CoinMachineAnimScript;
class DailyRewardScript;
class InfoViewManager;
class SpinWeelManager;

struct RewardScreensOptions {
    GameObject* managers = nullptr;     // parent of the reward behaviours' objects
    ObjectRef controls;                 // the on-screen controls the intro hides
    std::vector<ObjectRef> closePanel;  // hidden while the wheel is open
};

struct RewardScreens {
    ObjectRef infoPanel;     // "InfoViewPanel"
    ObjectRef levelUpPanel;  // "LevelUpViewPanel"
    ObjectRef wheelPanel;    // "SpinWheelPanel"
    ObjectRef offerPanel;    // "GetASpinPanel"
    ObjectRef intro;         // "MachineIntro"
    ObjectRef lights;        // "BoardLights"
    Ref<InfoViewManager> info;
    Ref<SpinWeelManager> wheel;
    Ref<DailyRewardScript> daily;
    Ref<CoinMachineAnimScript> machineIntro;
};

// Call while the scene is being built, after the table's screens (the wheel's manager takes its
// GUI turn after the screen elements' walk, so it must come later than theirs) and after the table
// controller (whose plate, table body and camera the intro and the lights use).
RewardScreens BuildRewardScreens(Scene& scene, const RewardScreensOptions& options);

struct WheelEntryButtons {
    ObjectRef entry;    // "WheelEntryButton", shown while spins are held
    ObjectRef badge;    // "SpinBadge"
    ObjectRef buySpin;  // "GetSpinButton", in the entry's place while none is held
};

// The wheel's entry with its badge on `panel` (a play panel: "LeftUIPanel"), reserved at GUI
// (16, 776), 96 x 96, the badge over its top-right corner; `coinShop` is where a short purse goes.
WheelEntryButtons BuildWheelEntry(Scene& scene, const RewardScreens& rewards, ObjectRef panel, ObjectRef coinShop);

}  // namespace bt::game
