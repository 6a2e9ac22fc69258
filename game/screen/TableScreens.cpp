// Layout of the table's screens at the reference 640 x 1136, in GUI pixels (top-left origin).
// The UI camera is orthographic with half the reference height as its size, so one world unit is
// one reference pixel vertically, and the start-time aspect shift makes the reference width fill
// the layout width: the screen's on a portrait screen, a column as tall as a wider screen in its
// middle. Groups sit at the top (y 0), the middle (y -568) or the bottom (y -1136) of
// the camera's view, so their children stay anchored there on screens of any aspect.
// Sections: camera; HUD; bell; shop alert.
#include "game/screen/TableScreens.h"

#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/UIBackdrop.h"
#include "game/screen/UIButton.h"
#include "game/screen/UICamera.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UIHideOnPress.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIManager.h"
#include "game/screen/UIPanel.h"
#include "game/screen/UIPressRelay.h"
#include "game/screen/UIPulseButton.h"
#include "game/screen/UIRetainedPicture.h"
#include "game/screen/UIRetainedText.h"
#include "game/table/Bell.h"

namespace bt::game {
namespace {

constexpr glm::vec2 kReference = kReferenceLayout;
constexpr float kTop = kAnchorTop;
constexpr float kMiddle = kAnchorMiddle;
constexpr float kBottom = kAnchorBottom;

// Depths: world z in front of the UI camera; a smaller z is drawn over a larger one.
constexpr float kPlateZ = 30.0f;
constexpr float kBarZ = 29.5f;
constexpr float kFillZ = 29.0f;
constexpr float kTextZ = 28.0f;
constexpr float kBackdropZ = 10.0f;
constexpr float kFrameZ = 9.5f;
constexpr float kAlertPictureZ = 9.0f;
constexpr float kRibbonZ = 8.5f;
constexpr float kAlertButtonZ = 8.0f;
constexpr float kCloseZ = 7.5f;

// ---- Camera (made first: the manager must be enabled before any element) ------------------

void BuildUiCamera(Scene& scene, TableScreens& out) { out.manager = &BuildUICamera(scene); }

// ---- HUD: purse, level, score with the level bar, timer, tap bar ---------------------------

GameObject& BuildHudPanel(ScreenBuilder& b, TableScreens& out) {
    GameObject& hud = b.Group("CentralUIPanel", kTop);
    hud.AddComponent<UIPanel>();
    out.hud = hud.Ref();
    b.Plate("PursePlate", hud, kTop, {8, 10}, kPlateZ, "hud_purse");
    out.purse = &ScreenBuilder::Shrinking(
        b.Label("CoinsCount", hud, kTop, {76, 10}, {160, 72}, "30", 36, TextAnchor::MiddleLeft));
    b.Plate("LevelBadge", hud, kTop, {264, 0}, kPlateZ, "hud_level_badge");
    // The level keeps inside the badge's disc (radius 35 about the picture's middle).
    out.level =
        &ScreenBuilder::Shrinking(b.Label("Level", hud, kTop, {285, 21}, {70, 70}, "1", 40, TextAnchor::MiddleCenter));
    b.Plate("ScorePlate", hud, kTop, {392, 10}, kPlateZ, "hud_score");
    out.score = &ScreenBuilder::Shrinking(
        b.Label("Score", hud, kTop, {458, 12}, {166, 40}, "0/100", 24, TextAnchor::MiddleCenter));
    // The bar's frame is drawn at 0.42; its fill goes at (10, 9) of the frame's own pixels.
    constexpr float kBarScale = 0.42f;
    b.Plate("LevelBarFrame", hud, kTop, {458, 50}, kBarZ, "levelbar_frame", kBarScale);
    Image& levelBar = b.HeldPicture("LevelBar", hud, kTop, {458 + 10 * kBarScale, 50 + 9 * kBarScale}, kFillZ,
                                    "levelbar_fill", kBarScale);
    levelBar.type = ImageType::Filled;
    levelBar.fillMethod = FillMethod::Horizontal;
    levelBar.fillOrigin = 0;
    levelBar.SetFillAmount(0.0f);
    out.levelBar = Ref<Image>(&levelBar);
    b.Plate("TimerPlate", hud, kTop, {8, 90}, kPlateZ, "hud_plate", 0.5f);
    b.Plate("TimerIcon", hud, kTop, {14, 92}, kBarZ, "icon_timer", 0.5f);
    out.timer = &b.Label("TimerLabel", hud, kTop, {44, 90}, {80, 36}, "30", 26, TextAnchor::MiddleCenter);
    for (int i = 0; i < 5; ++i)
        out.tapSlots.emplace_back(&b.HeldPicture("TapSlot" + std::to_string(i + 1), hud, kTop,
                                                 {180.0f + 58.0f * static_cast<float>(i), 100}, kPlateZ,
                                                 "tapslot_free"));
    return hud;
}

// ---- Bell, bottom right: the ring's track, its fill (the charge), the bell over them --------

void BuildBell(ScreenBuilder& b, GameObject& hud, TableScreens& out) {
    GameObject& bottom = b.Group("CentralUIPanelBottom", kBottom);
    bottom.SetParent(&hud, false);
    b.Plate("BellRingTrack", bottom, kBottom, {464, 960}, kPlateZ, "bell_ring_track");
    Image& indicator = b.HeldPicture("BellIndicator", bottom, kBottom, {464, 960}, kFillZ, "bell_ring_fill");
    indicator.type = ImageType::Filled;
    indicator.fillMethod = FillMethod::Radial360;
    indicator.fillOrigin = 2;  // from the top, clockwise, as the picture is drawn
    indicator.fillClockwise = true;
    indicator.SetFillAmount(0.0f);
    out.bellIndicator = Ref<Image>(&indicator);

    // The bell pulses by rescaling its own object from the scale it had when it woke, so it is
    // sized for the screen here and keeps that size (the pop-ups' tag skips the start-time
    // scaling); its button stays centred while it pulses.
    const float screenScale = LayoutWidth(ScreenPixels(b.scene), kReference) / kReference.x;
    const GuiTexture bellIdle = b.Picture("bell_idle");
    UIPulseButton& bellButton = b.Element<UIPulseButton>(
        "Bell", bottom, kBottom, {480, 976}, kTextZ,
        [&](UIPulseButton& e) {
            e.rectIdentification = RectIdentification::Manual;
            e.UI_Data->ManualSize = bellIdle.size;
            e.UI_Data->Style.normal.background = bellIdle;
            e.UI_Data->Style.active.background = b.Picture("bell_lit");
        },
        screenScale);
    GameObject& bellObject = bellButton.gameObject();
    bellObject.tag = kInfoPopupsTag;
    out.bell = Ref<Bell>(&bellObject.AddComponentWith<Bell>([&](Bell& bell) { bell.Indicator = out.bellIndicator; }));
}

// ---- Shop alert: backdrop, frame, picture, title, its two buttons and a close button ---------

void BuildShopAlert(ScreenBuilder& b, const TableScreensOptions& options, TableScreens& out) {
    // The backdrop keeps every press off the table; one that starts on it beside the alert hides
    // the alert (the table controller asks the panel's click area).
    GameObject& alert = b.Group("ShopAlertPanel", kMiddle);
    alert.AddComponentWith<UIPanel>([](UIPanel& p) { p.ClickBesideContent = true; });
    out.shopAlert = alert.Ref();
    b.Element<UIBackdrop>("ShopAlertBackdrop", alert, kMiddle, {0, 0}, kBackdropZ,
                          [](UIBackdrop& e) { e.UI_Data.reset(); });
    b.Plate("ShopAlertFrame", alert, kMiddle, {60, 369}, kFrameZ, "popup_frame");
    b.Plate("ShopAlertPicture", alert, kMiddle, {128, 413}, kAlertPictureZ, "shop_alert", 0.8f);
    b.TitleRibbon("ShopAlert", alert, kMiddle, {100, 319}, kRibbonZ, kAlertButtonZ, b.Tr("Alert.Title"));
    auto alertButton = [&](const std::string& name, glm::vec2 at, const std::string& picture, const std::string& text) {
        UIButton& button = b.Button(name, alert, kMiddle, at, kAlertButtonZ, picture, text);
        out.shopAlertButtons.emplace_back(
            &BindPress(button.gameObject(), options.shopAlertButtonsTarget, "ShopAlertButtons"));
    };
    alertButton("FreeCoinsButton", {100, 745}, "btn_green_medium", b.Tr("Alert.FreeCoins"));
    alertButton("ShopButton", {340, 745}, "btn_orange_medium", b.Tr("Alert.Shop"));
    UIButton& close = b.Element<UIButton>("CloseButton", alert, kMiddle, {536, 345}, kCloseZ, [&](UIButton& e) {
        e.UI_Data->Style.normal.background = b.Picture("btn_close");
        e.UI_Data->Style.active.background = b.Picture("btn_close_pressed");
    });
    close.gameObject().AddComponentWith<UIHideOnPress>([&](UIHideOnPress& h) { h.Target = alert.Ref(); });
    alert.SetActive(false);
}

}  // namespace

TableScreens BuildTableScreens(Scene& scene, const TableScreensOptions& options) {
    ScreenBuilder b(scene);
    TableScreens out;
    BuildUiCamera(scene, out);
    GameObject& hud = BuildHudPanel(b, out);
    BuildBell(b, hud, out);
    BuildShopAlert(b, options, out);
    return out;
}

}  // namespace bt::game
