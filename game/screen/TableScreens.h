// The table's on-screen pieces, drawn by the screen framework: the UI camera with its manager,
// the HUD (purse, level, score and timer labels, the level bar), the tap-bar slots, the bell
// with its charge ring, and the shop alert over a dimmed backdrop.
//
// The table code keeps writing retained-UI Text and Image components (label texts, slot
// pictures, fill amounts); here those components are data holders on screen-element objects,
// under no canvas, and the elements draw what they hold.
#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace bt {
class Image;
class Scene;
class Text;
}  // namespace bt

namespace bt::game {

class Bell;
class UIManager;
class UIPressRelay;

struct TableScreensOptions {
    // The object whose components answer "ShopAlertButtons" (the panel switcher); may be set
    // later through TableScreens::shopAlertButtons.
    ObjectRef shopAlertButtonsTarget;
};

struct TableScreens {
    UIManager* manager = nullptr;      // on the "UICamera" object
    ObjectRef hud;                     // "CentralUIPanel": HUD, tap bar and bell, shown
    ObjectRef shopAlert;               // "ShopAlertPanel", hidden until the purse runs dry
    Ref<Bell> bell;                    // on the bell button's own object
    Ref<Image> bellIndicator;          // the charge (fill amount) of the ring
    std::vector<Ref<Image>> tapSlots;  // five slots, pictures "tapslot_free" / "tapslot_used"
    Ref<Text> purse;
    Ref<Text> level;
    Ref<Text> score;
    Ref<Text> timer;
    Ref<Image> levelBar;                              // horizontal fill
    std::vector<Ref<UIPressRelay>> shopAlertButtons;  // "FreeCoinsButton", "ShopButton"
};

// Builds everything under new root objects of `scene`; call it while the scene is being built
// (the bell looks up the GameManager when it wakes). Picture sizes come from the scene's GUI
// context, so the app (or the test) must have one.
TableScreens BuildTableScreens(Scene& scene, const TableScreensOptions& options = {});

}  // namespace bt::game
