// The screens around the table, at the reference 640 x 1136 (GUI pixels, top-left origin). Each
// screen is a panel object built by its own function; the panel switcher shows one set at a time.
// Depth bands (world z before the UI camera; smaller is drawn over larger) keep screens that can
// show together in order: play panels under the prize panel under its help, and so on.
// Sections: texts and depths; start screen and offer; play panels; coin shop; menu and special
// panel; prize panel and help; rating prompt and free-coin alert; the switcher.
#include "game/scene/MenuScreens.h"

#include <array>
#include <string>

#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/localisation/IdentTextLabel.h"
#include "game/localisation/Localisation.h"
#include "game/localisation/TextTable.h"
#include "game/menus/ButtonActionsScript.h"
#include "game/menus/CloseThroughTime.h"
#include "game/menus/DisableEnableMenu.h"
#include "game/menus/InitPrizePanelData.h"
#include "game/menus/MenuPanelButton.h"
#include "game/menus/MenuPanelView.h"
#include "game/menus/RateUS.h"
#include "game/menus/RightMenuButton.h"
#include "game/menus/SceneMarkers.h"
#include "game/menus/SetGameMode.h"
#include "game/menus/ShowFreeCoin.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UIHideOnPress.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIPanel.h"
#include "game/screen/UIPressRelay.h"
#include "game/screen/UIPulseButton.h"
#include "game/services/Pursh.h"

namespace bt::game {
namespace {

// ---- Texts and depths -----------------------------------------------------------------------

constexpr float kStartZ = 26.0f;
// The side buttons are placed at this depth directly, with no offset inside the band. At 27.0 they
// stay just behind the start screen's dim at 26.9.
constexpr float kSideZ = 27.0f;
// This band spreads further than the others: the backdrop lies at 23.8, and the detail's text and
// sell button come forward to 21.9. Keep those depths free when moving a neighbour; the help
// backdrop at 19.9 and the start screen at 26 leave room on both sides.
constexpr float kPrizeZ = 22.0f;
constexpr float kHelpZ = 19.0f;
constexpr float kShopZ = 17.0f;
constexpr float kMenuZ = 15.0f;
constexpr float kSpecialZ = 13.0f;
constexpr float kSaleZ = 11.0f;
// The alert fills 5.5 to 6.4 and the rating prompt 3.5 to 4.4, so a prompt opened from the alert
// is drawn in front of it.
constexpr float kCoinAlertZ = 5.5f;
constexpr float kRateZ = 3.5f;
// Offsets inside a band, back to front.
constexpr float kBackZ = 0.9f;
// The frame has to stay in front of the backdrop at 0.9 and behind whatever is laid on the card.
constexpr float kFrameZ = 0.7f;
constexpr float kArtZ = 0.5f;
constexpr float kTextZ = 0.3f;
constexpr float kButtonZ = 0.2f;
// In front of kButtonZ, for pictures and words laid on top of a button that is a separate element.
constexpr float kIconZ = 0.1f;

// A screen of its own: a panel object (so the state dump lists it) hanging from `anchorY`.
GameObject& PanelRoot(ScreenBuilder& b, const std::string& name, float anchorY, bool active = false) {
    // No parent is given, so the panel is a root of its own. A panel that belongs to another
    // screen but is built here has to be shown and hidden separately.
    GameObject& panel = b.Group(name, anchorY);
    panel.AddComponent<UIPanel>();
    // The start screen is the one caller that passes true. The others are hidden before their
    // contents are built, so children are added to an inactive panel.
    panel.SetActive(active);
    return panel;
}

// A screen that takes the table out of play while it shows, over a dimmed backdrop that takes
// every press not meant for it.
GameObject& ModalPanel(ScreenBuilder& b, const std::string& name, const std::string& prefix, float z,
                       float dim = 0.6f) {
    GameObject& panel = PanelRoot(b, name, kAnchorMiddle);
    // The mode component sits on the panel itself, so it goes with this panel being shown and not
    // with any single button.
    panel.AddComponentWith<SetGameMode>([](SetGameMode& m) { m.setMode = SetGameMode::SetMode::ViewMenu; });
    // The prefix keeps child names apart between screens, and the backdrop takes the rearmost
    // depth of the band so that the card and its buttons stay in front of it.
    b.Backdrop(prefix + "Backdrop", panel, z + kBackZ, dim);
    return panel;
}

// The framed card most screens sit on, with its title on a ribbon above it.
void Card(ScreenBuilder& b, GameObject& panel, const std::string& prefix, float anchorY, glm::vec2 at, glm::vec2 size,
          float z, const std::string& title, const std::string& frame = "popup_frame") {
    b.Stretched(prefix + "Frame", panel, anchorY, at, size, z + kFrameZ, frame);
    // Centres the ribbon on the card, taking 220 as half its width. The sale card at x 60, 520
    // wide and with its top at 330, gives 60 + 260 - 220 = 100 and a ribbon top of 284, so the
    // ribbon overlaps the card's upper edge.
    const glm::vec2 ribbon{at.x + size.x * 0.5f - 220.0f, at.y - 46.0f};
    b.TitleRibbon(prefix, panel, anchorY, ribbon, z + kArtZ, z + kTextZ, title);
}

// ---- Start screen and offer -----------------------------------------------------------------

GameObject& BuildStartPanel(ScreenBuilder& b, ObjectRef switcher, GameObject& salePanel, ObjectRef intro) {
    // Hangs from the top, unlike the middle-anchored cards, and is the one panel that is visible
    // as soon as it is built.
    GameObject& start = PanelRoot(b, "StartUIPanel", kAnchorTop, true);
    // A light dim only: the running table stays in view, and taps on it still drop coins.
    b.Backdrop("StartDim", start, kStartZ + kBackZ, 0.35f, /*takesPresses=*/false);
    b.Plate("StartLogo", start, kAnchorTop, {40, 96}, kStartZ + kArtZ, "start_logo");
    b.Caption("StartTagline", start, kAnchorTop, {40, 404}, {560, 64}, kStartZ + kTextZ, b.Tr("Start.Tagline"),
              ScreenBuilder::FitStyle(28, TextAnchor::MiddleCenter, true));
    // The switcher's handler is attached here, ahead of the intro's, which is added to the same
    // button below. An empty intro reference leaves the button with the switcher's handler alone.
    UIButton& play = b.BoundButton("PlayButton", start, kAnchorTop, {180, 900}, kStartZ + kButtonZ, "btn_green_large",
                                   b.Tr("Start.Play"), switcher, "StartUIPanelButton", 44);
    // After the play panels are up, the machine shows itself off once.
    if (intro) BindPress(play.gameObject(), intro, "startAnim");
    // The welcome offer opens from its own badge.
    UIButton& offer = b.Element<UIButton>(
        "OfferButton", start, kAnchorTop, {452, 716}, kStartZ + kButtonZ,
        [&](UIButton& e) { e.UI_Data->Style.normal.background = b.Picture("sale_art"); }, 0.5f);
    // The badge has no switcher binding; this component opens the panel itself. It needs the sale
    // panel's reference, so that panel has to be built before this one.
    offer.gameObject().AddComponentWith<DisableEnableMenu>(
        [&](DisableEnableMenu& d) { d.OpenMenu.push_back(salePanel.Ref()); });
    return start;
}

// Built ahead of the start screen, whose badge refers to it, and drawn in front of it: this band
// starts at 11, the start screen's at 26.
GameObject& BuildSalePanel(ScreenBuilder& b, ObjectRef switcher) {
    GameObject& sale = ModalPanel(b, "StartSalePanel", "StartSale", kSaleZ);
    Card(b, sale, "StartSale", kAnchorMiddle, {60, 330}, {520, 500}, kSaleZ, b.Tr("Sale.Title"));
    b.Plate("StartSaleArt", sale, kAnchorMiddle, {160, 372}, kSaleZ + kArtZ, "sale_art");
    b.Caption("StartSaleBody", sale, kAnchorMiddle, {96, 616}, {448, 100}, kSaleZ + kTextZ, b.Tr("Sale.Body"),
              ScreenBuilder::FitStyle(24, TextAnchor::MiddleCenter, true));
    // Both buttons of the offer go to the same switcher handler and differ in their object names,
    // so treat the names as part of the wiring.
    b.BoundButton("GetCoinsButton", sale, kAnchorMiddle, {100, 730}, kSaleZ + kButtonZ, "btn_orange_medium",
                  b.Tr("Sale.GetCoins"), switcher, "StartSalePanelButtons");
    // Declining the offer starts the game as the start screen's button does.
    UIButton& close = b.BoundButton("CloseButton", sale, kAnchorMiddle, {340, 730}, kSaleZ + kButtonZ, "btn_red_medium",
                                    b.Tr("Sale.Close"), switcher, "StartSalePanelButtons");
    // A second binding on the same button, added after the one BoundButton made. This handler is
    // shared with PlayButton, so a change to it affects both ways into the game.
    BindPress(close.gameObject(), switcher, "StartUIPanelButton");
    return sale;
}

// ---- Play panels ------------------------------------------------------------------------------

GameObject& BuildLeftPanel(ScreenBuilder& b, ObjectRef switcher) {
    // Anchored to the bottom like the right panel, so both columns keep their distance from the
    // lower edge when the screen's shape differs from the layout's.
    GameObject& left = PanelRoot(b, "LeftUIPanel", kAnchorBottom);
    // The two buttons share one handler, and what sets them apart here is the object name and the
    // picture. Keep the spelling of the names as it stands, since a renamed button may no longer
    // be matched.
    b.BoundButton("SpetialButton", left, kAnchorBottom, {16, 888}, kSideZ, "rbtn_menu", "", switcher,
                  "LeftUIPanelButtons");
    b.BoundButton("PrizeButton", left, kAnchorBottom, {16, 1000}, kSideZ, "rbtn_prize", "", switcher,
                  "LeftUIPanelButtons");
    return left;
}

// The rating button is handed back through rateButton because the switcher needs it separately
// from the panel. The object holding the rating logic is a parameter of its own, though
// BuildPanels passes the switcher for both.
GameObject& BuildRightPanel(ScreenBuilder& b, ObjectRef switcher, ObjectRef rateHolder, ObjectRef& rateButton) {
    GameObject& right = PanelRoot(b, "RightUIPanel", kAnchorBottom);
    // The pulsing star asks for a rating; it grows about its centre.
    const GuiTexture star = b.Picture("rbtn_rate");
    UIPulseButton& rate =
        b.Element<UIPulseButton>("RateButton", right, kAnchorBottom, {540, 500}, kSideZ, [&](UIPulseButton& e) {
            // Manual sizing makes ManualSize count instead of the picture's own size. At rest the
            // star is 0.75 of its picture, and a pulse that grows it by half brings it to 1.125
            // times the picture at its peak.
            e.rectIdentification = RectIdentification::Manual;
            // smaller at rest: its pulse grows it by half
            e.UI_Data->ManualSize = star.size * 0.75f;
            e.UI_Data->Style.normal.background = star;
            e.UI_Data->Style.active.background = b.Picture("rbtn_rate_pressed");
        });
    // This press goes to RateUS and not to the RightUIPanelButtons handler its neighbours use. The
    // prompt that RateUS opens is assigned after the panels are built, which is early enough
    // because a press can only come later.
    BindPress(rate.gameObject(), rateHolder, "RateUSEnable");
    rateButton = rate.gameObject().Ref();
    b.BoundButton("CoinsShopButton", right, kAnchorBottom, {528, 600}, kSideZ, "rbtn_shop", "", switcher,
                  "RightUIPanelButtons");
    UIButton& freeCoins = b.BoundButton("FreeCoinsBtn", right, kAnchorBottom, {528, 712}, kSideZ, "rbtn_video", "",
                                        switcher, "RightUIPanelButtons");
    // Carries a state of its own in addition to the switcher binding; the shop and games buttons
    // beside it have just the binding.
    freeCoins.gameObject().AddComponentWith<RightMenuButton>(
        [](RightMenuButton& r) { r.state = RightMenuButton::RB_State::MoreCoins; });
    b.BoundButton("FreeGameBtn", right, kAnchorBottom, {528, 824}, kSideZ, "rbtn_games", "", switcher,
                  "RightUIPanelButtons");
    return right;
}

// ---- Coin shop --------------------------------------------------------------------------------

GameObject& BuildCoinsShop(ScreenBuilder& b, ObjectRef switcher) {
    // Dimmed more strongly than the 0.6 that ModalPanel uses by default.
    GameObject& shop = ModalPanel(b, "CoinsShop", "CoinsShop", kShopZ, 0.75f);
    Card(b, shop, "CoinsShop", kAnchorMiddle, {20, 120}, {600, 940}, kShopZ, b.Tr("Shop.Title"), "panel_wood");
    // The count is just the text shown, while coins is what the purchase component receives.
    // Nothing ties the two together, so change them as a pair, along with the name.
    struct Pack {
        const char* name;
        const char* art;
        const char* count;
        PurchCoin coins;
    };
    const std::array<Pack, 4> packs{{{"120Button", "pack_pile", "120", PurchCoin::One},
                                     {"450Button", "pack_bag", "450", PurchCoin::Two},
                                     {"1050Button", "pack_chest", "1050", PurchCoin::Three},
                                     {"1800Button", "pack_vault", "1800", PurchCoin::Four}}};
    for (size_t i = 0; i < packs.size(); ++i) {
        const Pack& p = packs[i];
        // The four packs start at y 196, 368, 540 and 712. A fifth would start at 884, exactly
        // where the note below the packs is placed, so adding a pack means moving the note and the
        // back button too.
        const float y = 196.0f + 172.0f * static_cast<float>(i);
        // The button's own text is empty. Its art, number, label and buy word are separate
        // elements, 0.1 nearer than the button, so that each can have its own place and style.
        UIButton& button = b.BoundButton(p.name, shop, kAnchorMiddle, {50, y}, kShopZ + kButtonZ, "pack_button", "",
                                         switcher, "CoinsShopButtons");
        // The switcher binding is the same for the four packs; this component is what tells the
        // purchase which one was chosen.
        button.gameObject().AddComponentWith<Pursh>([&](Pursh& pursh) { pursh.purchCoin = p.coins; });
        b.Plate(std::string("PackArt") + p.name, shop, kAnchorMiddle, {66, y}, kShopZ + kIconZ, p.art);
        GuiStyle count = ScreenBuilder::FitStyle(46, TextAnchor::MiddleCenter);
        // Dark ink with a pale outline, for the number and its label. The buy word further down
        // takes a fresh style and so keeps the default colours.
        count.textColor = kInkText;
        count.outline.color = {1.0f, 0.97f, 0.88f, 0.9f};
        b.Caption(std::string("PackCoins") + p.name, shop, kAnchorMiddle, {262, y + 24}, {130, 64}, kShopZ + kIconZ,
                  p.count, count);
        // The style is used again at a smaller size. This has to follow the number's caption, or
        // the number would be built at 22 instead of 46 as well.
        count.fontSize = 22;
        b.Caption(std::string("PackLabel") + p.name, shop, kAnchorMiddle, {262, y + 84}, {130, 36}, kShopZ + kIconZ,
                  b.Tr("Shop.Coins"), count);
        b.Caption(std::string("PackBuy") + p.name, shop, kAnchorMiddle, {395, y + 40}, {166, 70}, kShopZ + kIconZ,
                  b.Tr("Shop.Buy"), ScreenBuilder::FitStyle(32, TextAnchor::MiddleCenter));
    }
    b.Caption("CoinsShopNote", shop, kAnchorMiddle, {60, 884}, {520, 60}, kShopZ + kTextZ, b.Tr("Shop.Note"),
              ScreenBuilder::FitStyle(22, TextAnchor::MiddleCenter, true));
    // Several panels have a button named BackButton. Each is bound to its own panel's handler, so
    // the name has to be unique within a panel but not across the scene.
    b.BoundButton("BackButton", shop, kAnchorMiddle, {220, 960}, kShopZ + kButtonZ, "btn_red_medium", b.Tr("Shop.Back"),
                  switcher, "CoinsShopButtons");
    return shop;
}

// ---- Menu and special panel -----------------------------------------------------------------

struct MenuHandles {
    // The two notification groups go to two places: the view component on the menu, and the
    // switcher.
    ObjectRef panel, notifyOn, notifyOff;
};

constexpr float kMenuRowScale = 0.85f;  // row plates of 540 x 110 drawn at 459 x 93.5
// With a step of 108 the five rows start at y 286, 394, 502, 610 and 718, the last being the
// notification row. Plates of 93.5 leave a gap of 14.5 between them, and the fifth ends at 811.5,
// above the back button at 860.
constexpr float kMenuRowsY = 286.0f;
constexpr float kMenuRowStep = 108.0f;

// The four link rows, each a row plate with its icon and its word.
void BuildMenuRows(ScreenBuilder& b, GameObject& menu, ObjectRef switcher, GameObject& specialPanel) {
    // The name identifies the object to the code, and the key finds the text that is shown.
    // Rewording a row is a matter for the text table and leaves the name alone.
    struct Row {
        const char* name;
        const char* icon;
        const char* key;
    };
    const std::array<Row, 4> rows{{{"1.CoinsKey", "rbtn_key", "Menu.CoinsKey"},
                                   {"2.Facebook", "rbtn_share", "Menu.Facebook"},
                                   {"3.MoreGames", "rbtn_games", "Menu.MoreGames"},
                                   {"4.GameCenter", "rbtn_trophy", "Menu.GameCenter"}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const float y = kMenuRowsY + kMenuRowStep * static_cast<float>(i);
        // Built through Element instead of BoundButton, because a row needs its own style,
        // pictures and scale. The press is therefore bound by hand afterwards.
        UIButton& row = b.Element<UIButton>(
            r.name, menu, kAnchorMiddle, {90, y}, kMenuZ + kButtonZ,
            [&](UIButton& e) {
                e.UI_Data->Text = b.Tr(r.key);
                // This assignment replaces the whole style, so the two backgrounds have to be set
                // after it; set before, they would be lost.
                e.UI_Data->Style = ScreenBuilder::FitStyle(30, TextAnchor::MiddleCenter);
                e.UI_Data->Style.normal.background = b.Picture("row_plate");
                e.UI_Data->Style.active.background = b.Picture("row_plate_pressed");
            },
            kMenuRowScale);
        BindPress(row.gameObject(), switcher, "MenuPanelButtons");
        b.Plate(std::string("Icon") + r.name, menu, kAnchorMiddle, {104, y + 9}, kMenuZ + kIconZ, r.icon, 0.78f);
    }
    // The coins key row also switches the menu groups itself (and the rating counter with Back).
    if (GameObject* key = menu.FindDescendant("1.CoinsKey"))
        key->AddComponentWith<MenuPanelButton>([&](MenuPanelButton& m) {
            // The name looked up above has to equal the first entry of the rows table. With any
            // other name the search finds nothing and the row is left without this component,
            // keeping just its switcher binding.
            m.buttonState = MenuPanelButton::ButtonState::coinskey;
            // The row opens the special panel and closes the menu it sits in, so the special panel
            // has to exist before the menu is built.
            m.OpenMenu.push_back(specialPanel.Ref());
            m.ClosedMenu.push_back(menu.Ref());
        });
}

// The notification row: its label and the two sides of the switch, each a group of its button
// and its word on the track beside the knob, so that the word comes and goes with its button.
void BuildNotifySwitch(ScreenBuilder& b, GameObject& menu, ObjectRef switcher, MenuHandles& out) {
    // The row after the four links, index 4: 286 + 108 * 4 = 718.
    const float y = kMenuRowsY + kMenuRowStep * 4;
    // A plain picture, not a button, since only the switch on it reacts to presses. At 0.6 it lies
    // in front of the card's frame at 0.7 and behind the label at 0.3.
    b.Element<UIDrawTexture>(
        "NotifyRow", menu, kAnchorMiddle, {90, y}, kMenuZ + kFrameZ - 0.1f,
        [&](UIDrawTexture& e) { e.UI_Data->Image = b.Picture("row_plate"); }, kMenuRowScale);
    b.Plate("NotifyIcon", menu, kAnchorMiddle, {104, y + 9}, kMenuZ + kIconZ, "rbtn_notify", 0.78f);
    b.Caption("NotifyLabel", menu, kAnchorMiddle, {190, y}, {230, 94}, kMenuZ + kTextZ, b.Tr("Menu.Notifications"),
              ScreenBuilder::FitStyle(26, TextAnchor::MiddleLeft));
    // Builds one side of the switch and returns its group. Both sides put their button at the same
    // spot, so just one of them is meant to show at a time; the groups are handed on below for
    // that choice, and neither is hidden here.
    auto side = [&](const char* group, const char* name, const char* picture, MenuPanelButton::ButtonState state,
                    bool on) {
        // The group is a child of the menu, so it disappears with the menu whatever state the
        // switch is in.
        GameObject& g = b.Group(group, kAnchorMiddle, &menu);
        UIButton& button =
            b.Element<UIButton>(name, g, kAnchorMiddle, {424, y + 17}, kMenuZ + kButtonZ,
                                [&](UIButton& e) { e.UI_Data->Style.normal.background = b.Picture(picture); });
        BindPress(button.gameObject(), switcher, "MenuPanelButtons");
        button.gameObject().AddComponentWith<MenuPanelButton>([&](MenuPanelButton& m) { m.buttonState = state; });
        GuiStyle word = ScreenBuilder::FitStyle(20, TextAnchor::MiddleCenter);
        word.outline.color = on ? glm::vec4(0.04f, 0.29f, 0.04f, 0.9f) : glm::vec4(0.1f, 0.12f, 0.16f, 0.9f);
        // The word sits on the part of the track the knob leaves free. For on it covers x 432 to
        // 504, for off 470 to 542, on a switch whose left edge is at 424.
        b.Caption(std::string(name) + "Word", g, kAnchorMiddle, {on ? 432.0f : 470.0f, y + 24}, {72, 42},
                  kMenuZ + kIconZ, b.Tr(on ? "Menu.On" : "Menu.Off"), word);
        return g.Ref();
    };
    // The two names differ by the trailing 0 alone. The same split returns in the switcher, where
    // NotifButton1 is the on side and NotifButton0 the off side.
    out.notifyOn = side("NotifyOnSwitch", "5.Notification", "switch_on", MenuPanelButton::ButtonState::NotifyOn, true);
    out.notifyOff =
        side("NotifyOffSwitch", "5.Notification0", "switch_off", MenuPanelButton::ButtonState::NotifyOff, false);
    // Added once both sides exist, because the view takes their references. It sits on the menu
    // itself and not on either group, so hiding a side does not disable it.
    menu.AddComponentWith<MenuPanelView>([&](MenuPanelView& v) {
        v.NotifyOn = out.notifyOn;
        v.NotifyOff = out.notifyOff;
    });
}

MenuHandles BuildMenuPanel(ScreenBuilder& b, ObjectRef switcher, GameObject& specialPanel) {
    GameObject& menu = ModalPanel(b, "MenuPanel", "Menu", kMenuZ);
    Card(b, menu, "Menu", kAnchorMiddle, {50, 210}, {540, 730}, kMenuZ, b.Tr("Menu.Title"), "panel_wood");
    BuildMenuRows(b, menu, switcher, specialPanel);
    MenuHandles out;
    BuildNotifySwitch(b, menu, switcher, out);
    UIButton& back = b.BoundButton("BackButton", menu, kAnchorMiddle, {220, 860}, kMenuZ + kButtonZ, "btn_red_medium",
                                   b.Tr("Menu.Back"), switcher, "MenuPanelButtons");
    // No OpenMenu or ClosedMenu is filled in, so this component has no groups to switch; leaving
    // the menu is up to the switcher binding made just above.
    back.gameObject().AddComponentWith<MenuPanelButton>(
        [](MenuPanelButton& m) { m.buttonState = MenuPanelButton::ButtonState::Back; });
    out.panel = menu.Ref();
    return out;
}

GameObject& BuildSpecialPanel(ScreenBuilder& b, ObjectRef switcher) {
    // Its band at 13 is in front of the menu's at 15, whose coins key row opens it.
    GameObject& special = ModalPanel(b, "SpetialPanel", "Special", kSpecialZ);
    Card(b, special, "Special", kAnchorMiddle, {60, 250}, {520, 640}, kSpecialZ, b.Tr("Special.Title"));
    b.Plate("SpecialKeyArt", special, kAnchorMiddle, {210, 290}, kSpecialZ + kArtZ, "special_key");
    b.Caption("SpecialBody", special, kAnchorMiddle, {96, 520}, {448, 110}, kSpecialZ + kTextZ, b.Tr("Special.Body"),
              ScreenBuilder::FitStyle(26, TextAnchor::MiddleCenter, true));
    // Made with Button and not BoundButton, so the press does not go to the switcher; the
    // ShowFreeCoin component added next gives the button its action.
    UIButton& rate = b.Button("RateForCoinsButton", special, kAnchorMiddle, {180, 648}, kSpecialZ + kButtonZ,
                              "btn_green_large", b.Tr("Special.Rate"), 32);
    rate.gameObject().AddComponent<ShowFreeCoin>();
    b.BoundButton("BackButton", special, kAnchorMiddle, {220, 780}, kSpecialZ + kButtonZ, "btn_red_medium",
                  b.Tr("Special.Back"), switcher, "SpetialPanelButtons");
    return special;
}

// ---- Prize panel and help -------------------------------------------------------------------

std::string PieceName(int set, int piece) {  // set 1 is "1G" so that it never reads as set 10
    // Both numbers count from 1. Set 1, piece 3 gives "1G3", and set 10, piece 3 gives "10G3".
    return (set == 1 ? std::string("1G") : std::to_string(set) + "G") + std::to_string(piece);
}

// Also counted from 1, and with underscores: set 10, piece 3 gives "prize_10_3".
std::string PiecePicture(int set, int piece) { return "prize_" + std::to_string(set) + "_" + std::to_string(piece); }

// One row of the board: four tappable pieces with their counts and highlights, and the markers.
ItemPanel BuildPrizeRow(ScreenBuilder& b, GameObject& board, int set, float y, ItemPrize& taps) {
    // Object and picture names count sets and pieces from 1, while the arrays and the identities
    // count from 0. The pieces are appended to taps, which the caller carries through the ten
    // rows.
    ItemPanel row;
    for (int piece = 1; piece <= 4; ++piece) {
        // The pieces stand at x 66, 168, 270 and 372, leaving the space from 480 on for the
        // markers.
        const float x = 66.0f + 102.0f * static_cast<float>(piece - 1);
        const std::string id = std::to_string(set) + "_" + std::to_string(piece);
        // The depths in a row have to keep this order: board 0.9, highlight 0.8, piece 0.6, count
        // 0.4, marker 0.2. Starting 7 pixels up and to the left, the highlight shows past the edge
        // of the piece that covers it.
        GameObject& highlight =
            b.Plate("Highlight" + id, board, kAnchorMiddle, {x - 7, y - 7}, kPrizeZ + 0.8f, "prize_select", 0.6f)
                .gameObject();
        highlight.SetActive(false);
        // Despite its name, this array holds the highlight objects and not texts.
        row.BackgrountSubtypeText[static_cast<size_t>(piece - 1)] = highlight.Ref();
        UIButton& tap = b.Element<UIButton>(
            PieceName(set, piece), board, kAnchorMiddle, {x, y}, kPrizeZ + 0.6f,
            [&](UIButton& e) {
                // The same picture serves both states, so a piece does not change its look while
                // it is pressed.
                e.UI_Data->Style.normal.background = b.Picture(PiecePicture(set, piece));
                e.UI_Data->Style.active.background = b.Picture(PiecePicture(set, piece));
            },
            0.47f);
        // Converts to counting from 0: set 3, piece 2 becomes prizeType 2 and prizeSubType 1.
        IdentPrizeInPanel& ident = tap.gameObject().AddComponentWith<IdentPrizeInPanel>([&](IdentPrizeInPanel& p) {
            p.prizeType = set - 1;
            p.prizeSubType = piece - 1;
        });
        taps.data.emplace_back(&ident);
        // "x0" is the text at building. What the row keeps is the object carrying the label, from
        // which the count can be reached later.
        Text& count = ScreenBuilder::Shrinking(b.Label("Count" + id, board, kAnchorMiddle, {x + 60, y + 10}, {40, 40},
                                                       "x0", 22, TextAnchor::MiddleLeft, kPrizeZ + 0.4f));
        row.Subtype[static_cast<size_t>(piece - 1)] = count.gameObject().Ref();
    }
    for (int m = 0; m < 6; ++m) {
        const glm::vec2 at{480.0f + 30.0f * static_cast<float>(m % 3), y + 2.0f + 30.0f * static_cast<float>(m / 3)};
        GameObject& marker = b.Plate("Marker" + std::to_string(set) + "_" + std::to_string(m + 1), board, kAnchorMiddle,
                                     at, kPrizeZ + 0.2f, "mark_complete", 0.65f)
                                 .gameObject();
        marker.SetActive(false);
        row.Bonus[static_cast<size_t>(m)] = marker.Ref();
    }
    return row;
}

struct PrizeHandles {
    // BuildPrizePanel fills these by position. The four have the same type, so a swapped order
    // would compile and connect the wrong panels. The controller is the detail panel.
    ObjectRef panel, controller, down, help;
};

GameObject& BuildPrizeDetail(ScreenBuilder& b, InitPrizePanelData& data) {
    // A root of its own and not a child of PrizePanel, so it does not appear just because that
    // panel is shown. Its reference is handed on so that it can be switched along with it.
    GameObject& detail = PanelRoot(b, "Prize_UIController", kAnchorMiddle);
    // At 0.3 above the band's base the frame lies in front of the board's parts in general, but
    // behind the large picture at 0 and the text at -0.1.
    b.Stretched("PrizeDetailFrame", detail, kAnchorMiddle, {20, 86}, {600, 206}, kPrizeZ + kFrameZ - 0.4f,
                "popup_frame");
    Image& large = b.HeldPicture("PrizeLargePicture", detail, kAnchorMiddle, {46, 109}, kPrizeZ, "prize_1_1", 1.25f);
    large.preserveAspect = true;
    // The names mislead a little: DrawText takes the large picture, and ViewText below takes the
    // object with the description.
    data.DrawText = Ref<Image>(&large);
    Text& text = b.Label("PrizeSetText", detail, kAnchorMiddle, {222, 104}, {356, 116}, "", 22, TextAnchor::MiddleLeft,
                         kPrizeZ - 0.1f);
    // Replaces the style that Label gave the text. The component is used without a check, which
    // relies on Label having put a UILabel on the object.
    text.gameObject().GetComponent<UILabel>()->UI_Data->Style =
        ScreenBuilder::FitStyle(22, TextAnchor::MiddleLeft, true);
    // The set texts of the device's language.
    const int language = b.scene.HasApp() ? DeviceLanguage(b.scene.app()) : kEnglish;
    // The language is chosen once, while the panel is built. A scene without an app has no device
    // to ask and gets the English texts.
    text.gameObject().AddComponentWith<IdentTextLabel>(
        [&](IdentTextLabel& l) { l.resultRoot = LanguageGroup("PrizeInfo", language); });
    data.ViewText = text.gameObject().Ref();
    UIButton& sell = b.Button("SellButton", detail, kAnchorMiddle, {440, 222}, kPrizeZ - 0.1f, "btn_green_small",
                              b.Tr("Prize.Sell"), 28);
    // Selling is handled by this component and not by the switcher, since the button was made
    // without a binding.
    sell.gameObject().AddComponent<SellPrize>();
    data.SellButton = sell.gameObject().Ref();
    return detail;
}

PrizeHandles BuildPrizePanel(ScreenBuilder& b, ObjectRef switcher) {
    // Hangs from the top: the panel's controller puts it back to local zero at every showing.
    GameObject& panel = PanelRoot(b, "PrizePanel", kAnchorTop);
    // Filled in step by step through the rest of the function: the detail's parts, the rows, the
    // tappable pieces and the picture names.
    InitPrizePanelData& data = panel.AddComponent<InitPrizePanelData>();
    // Done by hand here because ModalPanel hangs its panels from the middle and this one has to
    // hang from the top.
    panel.AddComponentWith<SetGameMode>([](SetGameMode& m) { m.setMode = SetGameMode::SetMode::ViewMenu; });
    // Pushed back to 1.8 instead of the usual 0.9, because the board already takes 0.9 to leave
    // room for the layers of its rows.
    b.Backdrop("PrizeBackdrop", panel, kPrizeZ + kBackZ + 0.9f, 0.75f);
    // The title and the board hang from the middle as the detail and the buttons do, so that the
    // screen stays in one piece on screens of another shape than the layout's.
    GameObject& content = b.Group("PrizeContent", kAnchorMiddle, &panel);
    b.TitleRibbon("Prize", content, kAnchorMiddle, {100, 4}, kPrizeZ + kArtZ, kPrizeZ + kTextZ, b.Tr("Prize.Title"));
    b.Stretched("PrizeBoard", content, kAnchorMiddle, {20, 300}, {600, 730}, kPrizeZ + kFrameZ + 0.2f, "panel_wood");
    ItemPrize taps;
    // The rows, and the selected piece's highlight with them, keep to the board's wood (x 60-580,
    // y 335-991 here), clear of its brass frame.
    for (int set = 1; set <= 10; ++set) {
        // The rows start at y 343 and end with the tenth at 919. A highlight begins 7 higher, so
        // the first one starts at 336, just inside the wood's upper edge at 335.
        const float y = 343.0f + 64.0f * static_cast<float>(set - 1);
        data.itemPanelCollection.itemPanel[static_cast<size_t>(set - 1)] = BuildPrizeRow(b, content, set, y, taps);
    }
    // One collection holds the 40 pieces of the ten sets. It is moved from here, so taps must not
    // be used after this line.
    data.itemPrizes.push_back(std::move(taps));
    // The picture names go into one flat array, four to a set. Set 3, piece 2 lands at 4 * 2 + 2 -
    // 1 = 9, and the last piece of set 10 at 39. This order has to match the zero-based identities
    // of the pieces.
    for (int set = 1; set <= 10; ++set)
        for (int piece = 1; piece <= 4; ++piece)
            data.prizesImages[static_cast<size_t>(4 * (set - 1) + piece - 1)] = PiecePicture(set, piece);

    GameObject& detail = BuildPrizeDetail(b, data);
    // Another root of its own, like the detail, holding the two buttons below the board.
    GameObject& down = PanelRoot(b, "PrizeDownPanel", kAnchorMiddle);
    b.BoundButton("BackButton", down, kAnchorMiddle, {60, 1046}, kPrizeZ + kButtonZ, "btn_red_medium",
                  b.Tr("Prize.Back"), switcher, "PrizePanelButtons");
    b.BoundButton("HelpButton", down, kAnchorMiddle, {380, 1046}, kPrizeZ + kButtonZ, "btn_blue_medium",
                  b.Tr("Prize.Help"), switcher, "PrizePanelButtons");
    // Ties the separate roots to the prize panel. It can be added only after both have been built,
    // since it takes their references.
    panel.AddComponentWith<OnPrizePanelScript>([&](OnPrizePanelScript& o) {
        o.PrizePanel1 = detail.Ref();
        o.PrizePanel3 = down.Ref();
    });

    // Made without a SetGameMode of its own; the prize panel it is drawn over already carries one.
    GameObject& help = PanelRoot(b, "Help", kAnchorMiddle);
    b.Backdrop("HelpBackdrop", help, kHelpZ + kBackZ);
    Card(b, help, "Help", kAnchorMiddle, {50, 300}, {540, 560}, kHelpZ, b.Tr("Help.Title"));
    b.Plate("HelpSteps", help, kAnchorMiddle, {50, 336}, kHelpZ + kArtZ, "help_steps");
    const std::array<const char*, 3> steps{"Help.Step1", "Help.Step2", "Help.Step3"};
    // The captions start at x 70, 240 and 410. At 160 wide they leave gaps of 10 and end at 570,
    // inside the card's right edge at 590.
    for (size_t i = 0; i < steps.size(); ++i)
        b.Caption("HelpStep" + std::to_string(i + 1), help, kAnchorMiddle,
                  {70.0f + 170.0f * static_cast<float>(i), 640}, {160, 110}, kHelpZ + kTextZ, b.Tr(steps[i]),
                  ScreenBuilder::FitStyle(20, TextAnchor::UpperCenter, true));
    // Closing goes through the same handler as the button that opens the help, so that handler
    // deals with both directions.
    b.BoundButton("CloseHelp", help, kAnchorMiddle, {220, 770}, kHelpZ + kButtonZ, "btn_green_medium",
                  b.Tr("Help.Close"), switcher, "PrizePanelButtons");
    // The order has to follow the members of PrizeHandles: panel, controller, down, help.
    return {panel.Ref(), detail.Ref(), down.Ref(), help.Ref()};
}

// ---- Rating prompt and free-coin alert ------------------------------------------------------

GameObject& BuildRateUsPanel(ScreenBuilder& b, ObjectRef switcher) {
    GameObject& rate = ModalPanel(b, "RateUsPanel", "RateUs", kRateZ);
    Card(b, rate, "RateUs", kAnchorMiddle, {60, 400}, {520, 380}, kRateZ, b.Tr("Rate.Title"));
    b.Plate("RateUsStars", rate, kAnchorMiddle, {120, 446}, kRateZ + kArtZ, "rating_row");
    b.Caption("RateUsBody", rate, kAnchorMiddle, {96, 540}, {448, 90}, kRateZ + kTextZ, b.Tr("Rate.Body"),
              ScreenBuilder::FitStyle(28, TextAnchor::MiddleCenter, true));
    // Both answers go to one handler and are set apart by the short names Yes and No, so those
    // names have to stay as they are.
    b.BoundButton("Yes", rate, kAnchorMiddle, {100, 660}, kRateZ + kButtonZ, "btn_green_medium", b.Tr("Rate.Yes"),
                  switcher, "RateUsPanelButtons");
    b.BoundButton("No", rate, kAnchorMiddle, {340, 660}, kRateZ + kButtonZ, "btn_red_medium", b.Tr("Rate.No"), switcher,
                  "RateUsPanelButtons");
    return rate;
}

GameObject& BuildCoinAlert(ScreenBuilder& b, ObjectRef switcher) {
    // Built from PanelRoot and not ModalPanel, so no SetGameMode is added. The backdrop still lies
    // behind the card, but showing the alert does not itself ask for the menu mode.
    GameObject& alert = PanelRoot(b, "CoinAlertPanel", kAnchorMiddle);
    alert.AddComponent<CoinAlertPanel>();
    b.Backdrop("CoinAlertBackdrop", alert, kCoinAlertZ + kBackZ);
    Card(b, alert, "CoinAlert", kAnchorMiddle, {60, 380}, {520, 420}, kCoinAlertZ, b.Tr("CoinAlert.Title"));
    b.Plate("CoinAlertArt", alert, kAnchorMiddle, {208, 408}, kCoinAlertZ + kArtZ, "free_coins_art", 0.7f);
    b.Caption("CoinAlertBody", alert, kAnchorMiddle, {96, 584}, {448, 90}, kCoinAlertZ + kTextZ, b.Tr("CoinAlert.Body"),
              ScreenBuilder::FitStyle(24, TextAnchor::MiddleCenter, true));
    UIButton& ok = b.Button("CoinAlertOk", alert, kAnchorMiddle, {100, 690}, kCoinAlertZ + kButtonZ, "btn_green_medium",
                            b.Tr("CoinAlert.Close"));
    // This button hides the alert directly, without going through the switcher.
    ok.gameObject().AddComponentWith<UIHideOnPress>([&](UIHideOnPress& h) { h.Target = alert.Ref(); });
    // Borrows the wording of the rating prompt's yes button, but calls a handler of its own,
    // RateBtn.
    UIButton& rate = b.BoundButton("CoinAlertRate", alert, kAnchorMiddle, {340, 690}, kCoinAlertZ + kButtonZ,
                                   "btn_orange_medium", b.Tr("Rate.Yes"), switcher, "RateBtn");
    // Sits on the alert itself and is given the rate button as well, so this has to come after
    // that button is built.
    alert.AddComponentWith<CloseThroughTime>([&](CloseThroughTime& c) {
        c.time = 6.0f;
        c.rateUsButton = rate.gameObject().Ref();
    });
    return alert;
}

// ---- The switcher ---------------------------------------------------------------------------

// Every panel the switcher shows and hides, built in a fixed order.
struct Panels {
    // Of these, rateButton is a single button inside the right panel; the others are whole panels.
    ObjectRef sale, start, left, right, rateButton, shop, special, rate, coinAlert;
    MenuHandles menu;
    PrizeHandles prize;
};

Panels BuildPanels(ScreenBuilder& b, ObjectRef switcher, const MenuScreensOptions& options) {
    Panels p;
    // The order of building matters in two places: the sale panel before the start screen, and the
    // special panel before the menu. In both cases the later screen has a button that holds a
    // reference to the earlier one.
    GameObject& sale = BuildSalePanel(b, switcher);
    p.sale = sale.Ref();
    p.start = BuildStartPanel(b, switcher, sale, options.intro).Ref();
    p.left = BuildLeftPanel(b, switcher).Ref();
    // The switcher is passed twice because its object also carries RateUS, the component that
    // answers the star. The star's reference comes back through the last argument.
    p.right = BuildRightPanel(b, switcher, switcher, p.rateButton).Ref();
    p.shop = BuildCoinsShop(b, switcher).Ref();
    GameObject& special = BuildSpecialPanel(b, switcher);
    p.special = special.Ref();
    p.menu = BuildMenuPanel(b, switcher, special);
    p.prize = BuildPrizePanel(b, switcher);
    p.rate = BuildRateUsPanel(b, switcher).Ref();
    p.coinAlert = BuildCoinAlert(b, switcher).Ref();
    return p;
}

void ConnectSwitcher(ButtonActionsScript& s, const Panels& p, const MenuScreensOptions& options) {
    // Joins the panels built here with those the caller supplies through options: the HUD, the
    // info view, the level-up and prize-collect panels and the shop alert. A field added to the
    // switcher needs its line here too.
    s.CentralUIPanel = options.hud;
    s.LeftUIPanel = p.left;
    s.RightUIPanel = p.right;
    s.InfoViewPanel = options.infoViewPanel;
    s.CoinsShop = p.shop;
    s.LevelUpViewPanel = options.levelUpPanel;
    s.MenuPanel = p.menu.panel;
    s.PrizeCollectPanel = options.prizeCollectPanel;
    s.PrizePanel = p.prize.panel;
    s.PrizeDownPanel = p.prize.down;
    s.SpetialPanel = p.special;
    s.StartUIPanel = p.start;
    s.StartSalePanel = p.sale;
    s.ShopAlertPanel = options.shopAlert;
    s.CoinAlertPanel = p.coinAlert;
    s.RateUsPanel = p.rate;
    // This is the detail part of the prize screen, which is a root of its own beside PrizePanel
    // and PrizeDownPanel.
    s.Prize_UIController = p.prize.controller;
    // The digit gives the state the side stands for: 0 is off, 1 is on.
    s.NotifButton0 = p.menu.notifyOff;
    s.NotifButton1 = p.menu.notifyOn;
    s.Help = p.prize.help;
    s.RateusBtn = p.rateButton;
}

}  // namespace

MenuScreens BuildMenuScreens(Scene& scene, const MenuScreensOptions& options) {
    ScreenBuilder b(scene);
    scene.CreateObject("Localisation").AddComponent<Localisation>();
    // Buttons need the switcher to bind to, and the switcher needs the finished panels. The object
    // is therefore created first, its reference is given to the builders, and its fields are
    // filled in after they return.
    GameObject& switcherObject = scene.CreateObject("ButtonActions");
    ButtonActionsScript& s = switcherObject.AddComponent<ButtonActionsScript>();
    const ObjectRef switcher = switcherObject.Ref();
    // On the same object as the switcher, so that one reference reaches the handlers of both
    // components.
    RateUS& rateHolder = switcherObject.AddComponent<RateUS>();
    // The shop alert was built by the caller before a switcher existed, so its relays get their
    // target now. Empty or expired references are skipped.
    for (const Ref<UIPressRelay>& relay : options.shopAlertButtons)
        if (UIPressRelay* r = relay.Get()) r->Target = switcher;

    const Panels p = BuildPanels(b, switcher, options);
    // RateUS was added before the prompt existed, so it receives the panel here.
    rateHolder.Rate = p.rate;
    ConnectSwitcher(s, p, options);

    MenuScreens out;
    // A plain pointer to a component that belongs to the scene; it is valid only as long as the
    // ButtonActions object lives.
    out.switcher = &s;
    out.startPanel = p.start;
    out.leftPanel = p.left;
    out.rightPanel = p.right;
    out.coinsShop = p.shop;
    out.menuPanel = p.menu.panel;
    out.prizePanel = p.prize.panel;
    out.coinAlert = p.coinAlert;
    return out;
}

}  // namespace bt::game
