// The screens around the table: the start screen and its offer, the side panels of play, the coin
// shop, the menu and its special panel, the prize panel with its help, the rating prompt and the
// free-coin alert, and the panel switcher that shows them.
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace bt {
class Scene;
}

namespace bt::game {

class ButtonActionsScript;
class UIPressRelay;

// The pieces built elsewhere that the switcher shows and hides.
struct MenuScreensOptions {
    ObjectRef hud;                                    // "CentralUIPanel"
    ObjectRef infoViewPanel;                          // "InfoViewPanel"
    ObjectRef levelUpPanel;                           // "LevelUpViewPanel"
    ObjectRef prizeCollectPanel;                      // "PrizeCollectPanel"
    ObjectRef shopAlert;                              // "ShopAlertPanel"
    std::vector<Ref<UIPressRelay>> shopAlertButtons;  // get the switcher as their target
    ObjectRef intro;                                  // "MachineIntro": starting the game plays it
};

struct MenuScreens {
    ButtonActionsScript* switcher = nullptr;  // on "ButtonActions"
    ObjectRef startPanel;                     // "StartUIPanel"
    ObjectRef leftPanel;                      // "LeftUIPanel": more entries may hang here
    ObjectRef rightPanel;                     // "RightUIPanel"
    ObjectRef coinsShop;                      // "CoinsShop"
    ObjectRef menuPanel;                      // "MenuPanel"
    ObjectRef prizePanel;                     // "PrizePanel"
    ObjectRef coinAlert;                      // "CoinAlertPanel"
};

// Call while the scene is being built, after the HUD and the announcements.
MenuScreens BuildMenuScreens(Scene& scene, const MenuScreensOptions& options);

}  // namespace bt::game
