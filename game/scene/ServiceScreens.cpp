// The services' screens, built with the screens' shared builder at the reference 640 x 1136 (GUI
// pixels, top-left origin) in the game's lettering: the ad card over everything, the banner under
// the HUD, the test store card over the menus, and the loading screen of the first scene.
// Sections: helpers; ad objects and cards; store card; loading screen.
#include "game/scene/ServiceScreens.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/menus/ViewAdInClose.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIPanel.h"
#include "game/screen/UIRetainedText.h"
#include "game/services/AdManager.h"
#include "game/services/AdMobManager.h"
#include "game/services/AdPlaceholderView.h"
#include "game/services/GameData.h"
#include "game/services/Pursh.h"
#include "game/services/StandInStoreCard.h"
#include "game/services/StandInStorePack.h"
#include "game/startup/LoadingBackdrop.h"
#include "game/startup/LoadingBar.h"

namespace bt::game {
namespace {

// ---- Helpers ------------------------------------------------------------------------------

constexpr float kMiddle = kAnchorMiddle;
constexpr float kBottom = kAnchorBottom;

// Depths: world z in front of the UI camera; a smaller z is drawn over a larger one. The table's
// screens use 7.5 to 30: the ad card lies over them all, the banner under the HUD and the bell.
constexpr float kAdBackdropZ = 2.0f;
constexpr float kAdCardZ = 1.8f;
constexpr float kAdPictureZ = 1.7f;
constexpr float kAdFillZ = 1.65f;
constexpr float kAdTextZ = 1.6f;
constexpr float kStoreBackdropZ = 5.0f;
constexpr float kStoreCardZ = 4.8f;
constexpr float kStoreRibbonZ = 4.6f;
constexpr float kStoreTextZ = 4.4f;
constexpr float kBannerZ = 31.0f;
constexpr float kBannerTextZ = 30.8f;
constexpr float kLoadingBackZ = 40.0f;
constexpr float kLoadingFrontZ = 39.0f;
constexpr float kLoadingFillZ = 38.5f;

constexpr glm::vec4 kGoldText{1.0f, 0.82f, 0.38f, 1.0f};

GuiStyle Colored(GuiStyle style, glm::vec4 color) {
    style.textColor = color;
    return style;
}

// The held text's style, when it is not the plain lettering.
void Restyle(Text& text, const GuiStyle& style) {
    if (auto* label = text.gameObject().GetComponent<UIRetainedText>()) label->UI_Data->Style = style;
}

// ---- Ad objects and cards -----------------------------------------------------------------

// The settings record first: the ad manager copies its ids when it wakes.
void BuildAdObjects(Scene& scene) {
    scene.CreateObject("GameData").AddComponent<GameData>();
    GameObject& ads = scene.CreateObject("AdManager");
    ads.AddComponent<AdManager>();
    ads.AddComponent<AdMobManager>();
}

// The card of an open interstitial or rewarded video, and the banner strip. The card's picture
// has its glass pane at (104, 300) to (536, 852) of the screen; the banner's at (116, 1056).
void BuildAdCard(ScreenBuilder& b, const ServiceScreensOptions& options) {
    GameObject& card = b.Group("AdCard", kMiddle);
    card.AddComponent<UIPanel>();
    if (options.freeCoinAlert)
        card.AddComponentWith<ViewAdInClose>([&](ViewAdInClose& v) { v.freeCoinAlert = options.freeCoinAlert; });
    AdPlaceholderView& view = card.AddComponent<AdPlaceholderView>();
    b.Backdrop("AdBackdrop", card, kAdBackdropZ, 0.78f);
    b.Plate("AdCardPlate", card, kMiddle, {40, 188}, kAdCardZ, "ad_card");
    b.Caption("AdLabel", card, kMiddle, {216, 226}, {310, 54}, kAdTextZ, b.Tr("Ad.Label"),
              Colored(ScreenBuilder::FitStyle(30, TextAnchor::MiddleCenter), kGoldText));
    b.Caption("AdStandin", card, kMiddle, {124, 322}, {392, 120}, kAdTextZ, b.Tr("Ad.Standin"),
              ScreenBuilder::FitStyle(30, TextAnchor::MiddleCenter, true));

    // An interstitial shows the game's own sign; a video its count-down ring.
    GameObject& still = b.Group("AdPicture", kMiddle, &card);
    b.Plate("AdLogo", still, kMiddle, {124, 476}, kAdPictureZ, "start_logo", 0.7f);
    view.PictureGroup = still.Ref();
    GameObject& video = b.Group("AdVideo", kMiddle, &card);
    view.Status =
        &b.Label("AdStatus", video, kMiddle, {124, 452}, {392, 50}, "", 32, TextAnchor::MiddleCenter, kAdTextZ);
    b.Plate("AdRingTrack", video, kMiddle, {222, 512}, kAdPictureZ, "ad_video_ring_track", 1.4f);
    Image& ring = b.HeldPicture("AdRingFill", video, kMiddle, {222, 512}, kAdFillZ, "ad_video_ring_fill", 1.4f);
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, clockwise, as the picture is drawn
    ring.fillClockwise = true;
    ring.SetFillAmount(0.0f);
    view.Ring = Ref<Image>(&ring);
    view.Countdown =
        &b.Label("AdCountdown", video, kMiddle, {222, 512}, {196, 196}, "", 64, TextAnchor::MiddleCenter, kAdTextZ);
    view.VideoGroup = video.Ref();
    view.RewardInText = b.Tr("Ad.RewardIn");
    view.RewardedText = b.Tr("Ad.Rewarded");
    view.RewardAmountText = "+" + std::to_string(AdMobManager::kRewardCoins);

    b.BoundButton("AdCloseButton", card, kMiddle, {220, 758}, kAdTextZ, "btn_orange_medium", b.Tr("Ad.Close"),
                  card.Ref(), AdPlaceholderView::kButtonsHandler, 28);
    card.SetActive(false);

    GameObject& banner = b.Group("AdBanner", kBottom);
    banner.AddComponent<UIPanel>();
    b.Plate("AdBannerPlate", banner, kBottom, {0, 1036}, kBannerZ, "ad_banner");
    // The bell stands over the banner's right end: the text keeps to the left of it.
    b.Caption("AdBannerText", banner, kBottom, {126, 1056}, {322, 58}, kBannerTextZ, b.Tr("Ad.Standin"),
              ScreenBuilder::FitStyle(20, TextAnchor::MiddleLeft, true));
    banner.SetActive(false);
    view.Banner = banner.Ref();
}

// ---- Store card ---------------------------------------------------------------------------

// The card's picture has a till at the top and its glass pane at (104, 516) to (536, 806).
void BuildStoreCard(ScreenBuilder& b) {
    GameObject& card = b.Group("StoreCard", kMiddle);
    card.AddComponent<UIPanel>();
    StandInStoreCard& store = card.AddComponent<StandInStoreCard>();
    b.Backdrop("StoreBackdrop", card, kStoreBackdropZ, 0.75f);
    b.Plate("StoreCardPlate", card, kMiddle, {40, 268}, kStoreCardZ, "store_card");
    b.TitleRibbon("Store", card, kMiddle, {100, 196}, kStoreRibbonZ, kStoreTextZ, b.Tr("Store.Title"));
    b.Caption("StoreBody", card, kMiddle, {120, 526}, {400, 86}, kStoreTextZ, b.Tr("Store.Body"),
              ScreenBuilder::FitStyle(24, TextAnchor::MiddleCenter, true));
    Image& pack = b.HeldPicture("StorePackPicture", card, kMiddle, {132, 618}, kStoreTextZ, "pack_pile", 0.6f);
    store.PackPicture = Ref<Image>(&pack);
    store.PackPictures = {"pack_pile", "pack_bag", "pack_chest", "pack_vault"};  // as the shop shows them
    Text& packLabel =
        b.Label("StorePackLabel", card, kMiddle, {252, 618}, {260, 90}, "", 38, TextAnchor::MiddleLeft, kStoreTextZ);
    Restyle(packLabel, Colored(ScreenBuilder::FitStyle(38, TextAnchor::MiddleLeft), kGoldText));
    store.PackLabel = &packLabel;
    store.PackTexts = {b.Tr("Shop.Pack120"), b.Tr("Shop.Pack450"), b.Tr("Shop.Pack1050"), b.Tr("Shop.Pack1800")};
    // Three small buttons across the pane, a little smaller than their pictures so they breathe.
    const std::pair<const char*, std::pair<const char*, const char*>> answers[] = {
        {StandInStoreCard::kBuyButton, {"btn_green_small", "Store.Success"}},
        {StandInStoreCard::kFailButton, {"btn_red_small", "Store.Fail"}},
        {StandInStoreCard::kCancelButton, {"btn_blue_small", "Store.Cancel"}},
    };
    float x = 113.0f;
    for (const auto& [name, look] : answers) {
        UIButton& button = b.BoundButton(name, card, kMiddle, {x, 724}, kStoreTextZ, look.first, b.Tr(look.second),
                                         card.Ref(), StandInStoreCard::kButtonsHandler, 24);
        button.transform().localScale = {0.9f, 0.9f, 1.0f};
        x += 144.0f;
    }
    card.SetActive(false);
}

}  // namespace

void BuildServices(App&, Scene& scene, const ServiceScreensOptions& options) {
    BuildAdObjects(scene);
    ScreenBuilder b(scene);
    BuildAdCard(b, options);
    BuildStoreCard(b);
    // The shop's pack buttons open the test store card besides logging their pack.
    for (Pursh* pack : scene.FindObjectsOfType<Pursh>(/*includeInactive=*/true))
        pack->gameObject().AddComponent<StandInStorePack>();
}

// ---- Loading screen -----------------------------------------------------------------------

void BuildLoadingScreen(Scene& scene) {
    ScreenBuilder b(scene);
    BuildUICamera(scene);

    // The background's spotlight falls on the logo; the bar sits in the darker lower part.
    GameObject& screen = b.Group("LoadingScreen", kMiddle);
    screen.AddComponent<UIPanel>();
    b.Element<LoadingBackdrop>("LoadingBackground", screen, kMiddle, {0, 0}, kLoadingBackZ,
                               [&](LoadingBackdrop& e) { e.UI_Data->Image = b.Picture("loading_bg"); });
    b.Plate("LoadingLogo", screen, kMiddle, {40, 320}, kLoadingFrontZ, "start_logo");
    b.Plate("LoadingBarFrame", screen, kMiddle, {100, 820}, kLoadingFrontZ, "loading_bar_frame");
    Image& fill = b.HeldPicture("LoadingBarFill", screen, kMiddle, {100, 820}, kLoadingFillZ, "loading_bar_fill");
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = 0;
    fill.SetFillAmount(0.0f);
    screen.AddComponentWith<LoadingBar>([&](LoadingBar& bar) { bar.Fill = Ref<Image>(&fill); });
    b.Caption("LoadingText", screen, kMiddle, {100, 886}, {440, 50}, kLoadingFrontZ, b.Tr("Loading.Text"),
              ScreenBuilder::FitStyle(30, TextAnchor::MiddleCenter));
}

}  // namespace bt::game
