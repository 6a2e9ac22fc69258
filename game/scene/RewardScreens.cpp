// Layout of the reward screens at the reference 640 x 1136, in GUI pixels (top-left origin), built
// with the shared screen builder so they share the table's fonts, frames and buttons: groups
// anchored at the top or the middle of the UI camera's view, elements placed by their top-left
// corner. The machine's lamps and marquee are table parts, in world units.
// Sections: helpers; announcements; level-up; wheel; entry and offer; machine.
#include "game/scene/RewardScreens.h"

#include <array>
#include <functional>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/render/Renderer.h"
#include "game/menus/CoinMachineAnimScript.h"
#include "game/menus/InfoViewPanel.h"
#include "game/menus/MoveScript.h"
#include "game/menus/ShowLights.h"
#include "game/progression/DailyRewardScript.h"
#include "game/progression/GetASpinButton.h"
#include "game/progression/InfoViewManager.h"
#include "game/progression/LevelUpEffect.h"
#include "game/progression/LevelUpView.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/RotateWheel.h"
#include "game/progression/SpinWeelManager.h"
#include "game/progression/SpinWheelView.h"
#include "game/progression/WeelButton.h"
#include "game/progression/WheelEntry.h"
#include "game/scene/TableLayout.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIButton.h"
#include "game/screen/UIDrawTexture.h"
#include "game/screen/UIHideOnPress.h"
#include "game/screen/UILabel.h"
#include "game/screen/UIPanel.h"
#include "game/screen/UIPivotTexture.h"
#include "game/screen/UIRetainedPicture.h"
#include "game/screen/UIRetainedText.h"
#include "game/table/GameManager.h"

namespace bt::game {
namespace {

// The values drawn on the wheel's face, segment by segment counter-clockwise from the top.
constexpr std::array<int32_t, SpinWeelManager::kSegments> kWheelValues = {5,  10, 5,  15, 5,  20, 10, 5,   50, 5,
                                                                          10, 5,  15, 5,  25, 10, 5,  100, 5,  10};

// ---- Helpers ------------------------------------------------------------------------------

// Depths: over the HUD (28-30) and the play panels' buttons (27), under every screen opened from
// the menus; within a screen, back to front. A rising banner passes over a side button for a
// moment rather than losing its first letters under it (pictures take no presses).
constexpr float kEntryZ = 27.0f;         // beside the play panels' buttons
constexpr float kAnnouncementZ = 26.5f;  // rising banners
constexpr float kLevelUpZ = 25.0f;
constexpr float kWheelZ = 20.0f;  // the wheel's screen, 20-21.9
constexpr float kOfferZ = 12.0f;  // the offer, 12-12.9

// The layout's scale on this screen, for elements that keep their own scale (the pop-ups' tag).
float ScreenScale(const Scene& scene) {
    return LayoutWidth(ScreenPixels(scene), kReferenceLayout) / kReferenceLayout.x;
}

// How much the objects from `parent` up will have scaled their children's offsets once the
// screen's start-time scaling has been done: every element among them is scaled by the screen's
// scale (but those of the pop-ups' tag), on top of the scale it was built with.
glm::vec2 ScaleBelow(const Scene& scene, const GameObject& parent) {
    const float screen = ScreenScale(scene);
    glm::vec2 scale(1.0f);
    for (const GameObject* o = &parent; o; o = o->Parent()) {
        scale *= glm::vec2(o->transform().localScale);
        if (o->GetComponent<UIBase>() && o->tag != kInfoPopupsTag) scale *= screen;
    }
    return scale;
}

// Where `o` will be (x and y in world units) once that scaling has been done.
glm::vec2 ScaledPosition(const Scene& scene, const GameObject& o) {
    const glm::vec2 local(o.transform().localPosition);
    const GameObject* parent = o.Parent();
    return parent ? ScaledPosition(scene, *parent) + ScaleBelow(scene, *parent) * local : local;
}

// An element placed by its top-left corner in reference GUI pixels whatever it hangs from: a
// group at any anchor, or another element's object (whose scaling moves its children with it,
// so their offsets are laid out against the scale it will have).
template <class T>
T& Inside(ScreenBuilder& b, const std::string& name, GameObject& parent, glm::vec2 at, float z,
          const std::function<void(T&)>& configure) {
    const glm::vec3 p = parent.transform().Position();
    const glm::vec2 offset = (glm::vec2(at.x, -at.y) - ScaledPosition(b.scene, parent)) / ScaleBelow(b.scene, parent);
    return b.Element<T>(name, parent, 0.0f, {offset.x, -offset.y}, z - p.z, configure);
}

// A picture stretched over `size`, under any parent.
UIDrawTexture& PictureInside(ScreenBuilder& b, const std::string& name, GameObject& parent, glm::vec2 at, float z,
                             glm::vec2 size, const std::string& picture) {
    return Inside<UIDrawTexture>(b, name, parent, at, z, [&](UIDrawTexture& e) {
        e.rectIdentification = RectIdentification::Manual;
        e.UI_Data->ManualSize = size;
        e.UI_Data->Image = b.Picture(picture);
    });
}

// A button of a given size, under any parent, with the shared look.
UIButton& ButtonInside(ScreenBuilder& b, const std::string& name, GameObject& parent, glm::vec2 at, float z,
                       glm::vec2 size, const std::string& picture) {
    return Inside<UIButton>(b, name, parent, at, z, [&](UIButton& e) {
        e.rectIdentification = RectIdentification::Manual;
        e.UI_Data->ManualSize = size;
        e.UI_Data->Style = ScreenBuilder::TextStyle(26, TextAnchor::MiddleCenter);
        e.UI_Data->Style.normal.background = b.Picture(picture);
        e.UI_Data->Style.active.background = b.Picture(picture + "_pressed");
    });
}

// A picture drawn about its centre at a size already scaled for the screen (its object keeps the
// scale the game gives it: a glow that grows, rays that turn).
UIPivotTexture& PivotPicture(ScreenBuilder& b, const std::string& name, GameObject& group, float anchorY,
                             glm::vec2 centre, float size, float z, const std::string& picture) {
    UIPivotTexture& e =
        b.Element<UIPivotTexture>(name, group, anchorY, centre - glm::vec2(size * 0.5f), z, [&](UIPivotTexture& p) {
            p.rectIdentification = RectIdentification::Manual;
            p.UI_Data->ManualSize = glm::vec2(size * ScreenScale(b.scene));
            p.UI_Data->Image = b.Picture(picture);
        });
    e.gameObject().tag = kInfoPopupsTag;
    return e;
}

// A screen of its own: a panel object (so the state dump lists it) hanging from `anchorY`.
GameObject& PanelRoot(ScreenBuilder& b, const std::string& name, float anchorY) {
    GameObject& panel = b.Group(name, anchorY);
    panel.AddComponent<UIPanel>();
    return panel;
}

// The framed card a screen sits on, with its title on a ribbon above it.
void Card(ScreenBuilder& b, GameObject& panel, const std::string& prefix, float anchorY, glm::vec2 at, glm::vec2 size,
          float z, const std::string& title, const std::string& frame) {
    b.Stretched(prefix + "Frame", panel, anchorY, at, size, z + 0.7f, frame);
    const glm::vec2 ribbon{at.x + size.x * 0.5f - 220.0f, at.y - 46.0f};
    b.TitleRibbon(prefix, panel, anchorY, ribbon, z + 0.5f, z + 0.3f, title);
}

// ---- Announcements ------------------------------------------------------------------------

// Each kind rises on its own lane, so banners shown together stay readable: two columns whose
// lettering stays clear of the side panels' buttons (only the ribbons' ends pass under them), the
// plain coins' run low on the right above the bell, the bonus kinds in rows above and beside it.
struct Lane {
    const char* name;  // what the close looks the home up by
    const char* picture;
    glm::vec2 home;  // top-left, reference GUI pixels
};
constexpr glm::vec2 kBannerSize{250.0f, 83.33f};
constexpr float kLeftColumn = 70.0f, kRightColumn = 320.0f;
constexpr Lane kCoinLane{"CoinSource", "banner_coin", {kRightColumn, 860}};
constexpr Lane kBonusCoinLane{"BonusCoinSource", "banner_bonuscoin", {kLeftColumn, 860}};
constexpr Lane kWallLane{"CoinWall", "banner_walls", {kRightColumn, 760}};
constexpr Lane kShowerLane{"CoinShower", "banner_shower", {kLeftColumn, 760}};
constexpr Lane kGiantLane{"CoinGiant", "banner_giant", {kRightColumn, 660}};
constexpr Lane kGiftLane{"CoinGift", "banner_gift", {kLeftColumn, 660}};
constexpr Lane kPrizeLane{"CoinPrize", "banner_prize", {kRightColumn, 560}};
constexpr Lane kXpLane{"BonusXP", "banner_xp", {kLeftColumn, 560}};

ObjectRef Announcement(ScreenBuilder& b, GameObject& panel, const Lane& lane) {
    // The lane's anchor holds the home; the banner sits at its origin, so the start-time aspect
    // shift (made when a banner is first shown) leaves the home where the manager recorded it.
    GameObject& home = b.scene.CreateObject(std::string(lane.name) + "Home", &panel);
    home.transform().SetPosition({lane.home.x, -lane.home.y, kAnnouncementZ});
    UIRetainedPicture& banner =
        Inside<UIRetainedPicture>(b, lane.name, home, lane.home, kAnnouncementZ, [&](UIRetainedPicture& p) {
            p.rectIdentification = RectIdentification::Manual;
            p.UI_Data->ManualSize = kBannerSize;
            p.UI_Data->Image = b.Picture(lane.picture);
        });
    GameObject& o = banner.gameObject();
    o.AddComponentWith<Image>([&](Image& i) {
        i.picture = lane.picture;
        i.preserveAspect = true;
        i.raycastTarget = false;
    });
    o.AddComponentWith<moveScript>([](moveScript& m) { m.enabled = false; });
    o.SetActive(false);
    return o.Ref();
}

InfoViewManager& BuildAnnouncements(ScreenBuilder& b, GameObject& managers, RewardScreens& out) {
    GameObject& panel = PanelRoot(b, "InfoViewPanel", kAnchorTop);
    panel.AddComponent<InfoViewPanel>();
    out.infoPanel = panel.Ref();
    InfoViewManager& info = b.scene.CreateObject("InfoViewManager", &managers).AddComponent<InfoViewManager>();
    ViewTargetObject& t = info.viewTargetObject;
    t.Coin = Announcement(b, panel, kCoinLane);
    t.BonusCoin = Announcement(b, panel, kBonusCoinLane);
    t.CoinsWall = Announcement(b, panel, kWallLane);
    t.Shower = Announcement(b, panel, kShowerLane);
    t.GiantCoins = Announcement(b, panel, kGiantLane);
    t.Gift = Announcement(b, panel, kGiftLane);
    t.BonusXP = Announcement(b, panel, kXpLane);
    t.Prize = Announcement(b, panel, kPrizeLane);
    info.coinsSeries = {"banner_double", "banner_triple", "banner_party"};
    out.info = Ref<InfoViewManager>(&info);
    return info;
}

// ---- Level-up -----------------------------------------------------------------------------

// The banner over a glow that grows from nothing about its medal while the fanfare plays.
void BuildLevelUp(ScreenBuilder& b, InfoViewManager& info, RewardScreens& out) {
    GameObject& panel = PanelRoot(b, "LevelUpViewPanel", kAnchorMiddle);
    panel.AddComponent<LevelUpView>();
    UIPivotTexture& glow =
        PivotPicture(b, "LevelUpGlow", panel, kAnchorMiddle, {320, 400}, 1100.0f, kLevelUpZ + 0.4f, "levelup_glow");
    glow.transform().localScale = {0.0f, 0.0f, 1.0f};
    glow.gameObject().AddComponent<LevelUpEffect>();
    b.Stretched("LevelUpPicture", panel, kAnchorMiddle, {60, 310}, {520, 260}, kLevelUpZ, "banner_levelup");
    panel.SetActive(false);
    info.LevelUpViewPanel = panel.Ref();
    out.levelUpPanel = panel.Ref();
}

// ---- Wheel --------------------------------------------------------------------------------

// The wheel's screen over a dimmed table: a wooden board under its title ribbon, rays turning
// behind the face, the still rim and the pin over it, the result line and one button place below
// (SPIN, then STOP while it turns).
void BuildWheel(ScreenBuilder& b, GameObject& managers, const RewardScreensOptions& options, RewardScreens& out) {
    const float a = kAnchorMiddle;
    GameObject& panel = PanelRoot(b, "SpinWheelPanel", a);
    UIPanel& uiPanel = *panel.GetComponent<UIPanel>();
    panel.AddComponent<SpinWheelView>();
    out.wheelPanel = panel.Ref();
    b.Backdrop("SpinWheelBackdrop", panel, kWheelZ + 1.9f, 0.7f);
    Card(b, panel, "SpinWheel", a, {20, 140}, {600, 880}, kWheelZ + 1.0f, b.Tr("Wheel.Title"), "panel_wood");

    const glm::vec2 centre{320.0f, 520.0f};
    PivotPicture(b, "WheelRays", panel, a, centre, 600.0f, kWheelZ + 0.9f, "wheel_rays")
        .gameObject()
        .AddComponent<rotateWheel>();
    const glm::vec2 face{480.0f, 480.0f};
    UIDrawTexture& faceElement =
        b.Stretched("WheelFace", panel, a, centre - face * 0.5f, face, kWheelZ + 0.7f, "wheel_face");
    UIDrawTexture& rimElement =
        b.Stretched("WheelRim", panel, a, centre - face * 0.5f, face, kWheelZ + 0.6f, "wheel_rim");
    // The pin's point reaches over the rim's lamps to the face's edge.
    UIDrawTexture& pin = b.Stretched("WheelPin", panel, a, {280, 190}, {80, 110}, kWheelZ + 0.5f, "wheel_pin");

    // The result on a plate with a coin in its socket; the three come and go together.
    UILabel& result = b.Caption("WheelResult", panel, a, {186, 774}, {350, 94}, kWheelZ + 0.3f, "",
                                ScreenBuilder::FitStyle(30, TextAnchor::MiddleCenter));
    result.UI_Data->Style.textColor = {1.0f, 0.86f, 0.36f, 1.0f};
    PictureInside(b, "WheelResultPlate", result.gameObject(), {88, 774}, kWheelZ + 0.45f, {464, 94.5f}, "row_plate");
    PictureInside(b, "WheelResultCoin", result.gameObject(), {112, 789}, kWheelZ + 0.4f, {56, 56}, "icon_coin");
    result.gameObject().SetActive(false);

    const glm::vec2 buttonAt{190, 886}, buttonSize{260, 110};
    UIButton& start =
        ButtonInside(b, "WheelStartButton", panel, buttonAt, kWheelZ + 0.2f, buttonSize, "wheel_btn_spin");
    start.gameObject().AddComponentWith<WeelButton>([](WeelButton& w) { w.init = WeelButton::Init::Start; });
    UIButton& stop = ButtonInside(b, "WheelStopButton", panel, buttonAt, kWheelZ + 0.2f, buttonSize, "wheel_btn_stop");
    stop.gameObject().AddComponentWith<WeelButton>([](WeelButton& w) { w.init = WeelButton::Init::Stop; });
    stop.gameObject().SetActive(false);

    // The manager's own GUI turn comes after the screen elements' walk, where its layer may have
    // taken the pass's step already: its object is made after the UI camera's, and it stays shown
    // while the wheel's screen comes and goes (a hidden screen's wheel still turns).
    GameObject& managerObject = b.scene.CreateObject("SpinWeelManager", &managers);
    SpinWeelManager& wheel = managerObject.AddComponent<SpinWeelManager>();
    wheel.StartButton = Ref<UIButton>(&start);
    wheel.StopButton = Ref<UIButton>(&stop);
    wheel.StopPressed = b.Picture("wheel_btn_stop_lit");
    wheel.coinsCount.assign(kWheelValues.begin(), kWheelValues.end());
    wheel.texture_wheel = Ref<UIDrawTexture>(&faceElement);
    wheel.texture_wheel_bg = Ref<UIDrawTexture>(&rimElement);
    wheel.texture_pin = Ref<UIDrawTexture>(&pin);
    wheel.ViewerText = Ref<UILabel>(&result);
    wheel.SpeenWeel = Ref<UIPanel>(&uiPanel);
    wheel.ClosePanel = options.closePanel;
    out.wheel = Ref<SpinWeelManager>(&wheel);

    // The turning wheel is drawn in front of the screen's elements, behind anything over the screen.
    b.Element<SpinWeelLayer>("WheelLayer", panel, a, {0, 0}, kWheelZ + 0.05f, [](SpinWeelLayer&) {});

    // Before a spin the screen may be left again: the close button rides on the start button,
    // which spinning hides.
    UIButton& close =
        ButtonInside(b, "WheelCloseButton", start.gameObject(), {548, 116}, kWheelZ + 0.1f, {80, 80}, "btn_close");
    BindPress(close.gameObject(), managerObject.Ref(), "CloseWeel");
    panel.SetActive(false);
}

// ---- Entry and offer ----------------------------------------------------------------------

// The wheel's round button on the left panel with the spin count on a badge at its corner; with
// no spin held the same place shows it with a "+" on the badge, which opens the offer.
WheelEntryButtons BuildEntry(ScreenBuilder& b, GameObject& left, DailyRewardScript& daily, ObjectRef wheelPanel) {
    const glm::vec2 at{16, 776}, size{96, 96};
    const glm::vec2 badgeAt{80, 744}, badgeSize{64, 64};
    auto entry = [&](const std::string& name) -> GameObject& {
        UIButton& button = ButtonInside(b, name, left, at, kEntryZ, size, "rbtn_wheel");
        button.gameObject().AddComponentWith<WheelEntry>([&](WheelEntry& w) {
            w.Daily = Ref<DailyRewardScript>(&daily);
            w.WheelPanel = wheelPanel;
        });
        return button.gameObject();
    };
    GameObject& wheelButton = entry("WheelEntryButton");
    GameObject& buyButton = entry("GetSpinButton");
    UIDrawTexture& plus =
        PictureInside(b, "GetSpinBadge", buyButton, badgeAt, kEntryZ - 0.2f, badgeSize, "badge_free_spin");
    Inside<UILabel>(b, "GetSpinPlus", plus.gameObject(), badgeAt + glm::vec2(0, -2), kEntryZ - 0.3f, [&](UILabel& l) {
        l.rectIdentification = RectIdentification::Manual;
        l.UI_Data->ManualSize = badgeSize;
        l.UI_Data->Text = "+";
        l.UI_Data->Style = ScreenBuilder::TextStyle(44, TextAnchor::MiddleCenter);
    });

    UIDrawTexture& badge = PictureInside(b, "SpinBadge", left, badgeAt, kEntryZ - 0.2f, badgeSize, "badge_free_spin");
    // The count's box is the red disc's width at the digits' height, so a third digit shrinks
    // the count instead of running onto the white rim.
    const glm::vec2 countSize{44, badgeSize.y};
    UIRetainedText& count = Inside<UIRetainedText>(
        b, "SpinBadgeCount", badge.gameObject(), badgeAt + glm::vec2((badgeSize.x - countSize.x) / 2, 0),
        kEntryZ - 0.3f, [&](UIRetainedText& l) {
            l.rectIdentification = RectIdentification::Manual;
            l.UI_Data->ManualSize = countSize;
            l.UI_Data->Style = ScreenBuilder::FitStyle(32, TextAnchor::MiddleCenter);
        });
    count.gameObject().AddComponentWith<Text>([](Text& t) { t.raycastTarget = false; });

    daily.wheel = wheelButton.Ref();
    daily.buySpin = buyButton.Ref();
    daily.Notif = badge.gameObject().Ref();
    return {daily.wheel, daily.Notif, daily.buySpin};
}

// The offer: a card with the wheel's button as its picture, the question, and its two buttons.
void BuildOffer(ScreenBuilder& b, DailyRewardScript& daily, RewardScreens& out) {
    const float a = kAnchorMiddle;
    GameObject& panel = PanelRoot(b, "GetASpinPanel", a);
    out.offerPanel = panel.Ref();
    GameObject& backdrop = b.Backdrop("GetASpinBackdrop", panel, kOfferZ + 0.9f);
    backdrop.AddComponentWith<UIHideOnPress>([&](UIHideOnPress& h) { h.Target = panel.Ref(); });
    Card(b, panel, "GetASpin", a, {60, 340}, {520, 470}, kOfferZ, b.Tr("Wheel.GetSpinTitle"), "popup_frame");
    b.Stretched("GetASpinPicture", panel, a, {250, 400}, {140, 140}, kOfferZ + 0.5f, "rbtn_wheel");
    b.Caption("GetASpinBody", panel, a, {90, 556}, {460, 110}, kOfferZ + 0.3f, b.Tr("Wheel.GetSpinBody"),
              ScreenBuilder::FitStyle(32, TextAnchor::MiddleCenter, true));
    auto button = [&](const std::string& name, glm::vec2 at, const std::string& picture, const std::string& text,
                      int id) {
        UIButton& e = b.Button(name, panel, a, at, kOfferZ + 0.2f, picture, text, 30);
        e.gameObject().AddComponentWith<GetASpinButton>([&](GetASpinButton& g) {
            g.Daily = Ref<DailyRewardScript>(&daily);
            g.id = id;
        });
    };
    button("GetASpinBuyButton", {100, 700}, "btn_green_medium", b.Tr("Wheel.Buy"), 1);
    button("GetASpinCloseButton", {340, 700}, "btn_red_medium", b.Tr("Wheel.Close"), 2);
    panel.SetActive(false);
    daily.GetASpin = panel.Ref();
}

// ---- Machine ------------------------------------------------------------------------------

// A strip of lamps along the top of the front glass, blinking for as long as they are shown.
ObjectRef BuildLights(Scene& scene, GameObject& bet) {
    GameObject& lights = scene.CreateObject("BoardLights", &bet);
    lights.transform().localPosition = {0.0f, 5.15f, layout::kFrontEdgeZ - 6.2f};
    GameObject& bar = scene.CreateObject("LampBar", &lights);
    bar.AddComponentWith<MeshRenderer>([](MeshRenderer& r) {
        r.size = {8.6f, 0.26f, 0.45f};
        r.material = "brass";
    });
    ShowLights& show = lights.AddComponentWith<ShowLights>([](ShowLights& s) {
        s.Org = "lamp_off";
        s.Light = "lamp_on";
    });
    constexpr int kLamps = 9;
    for (int i = 0; i < kLamps; ++i) {
        GameObject& lamp = scene.CreateObject("BoardLamp" + std::to_string(i + 1), &lights);
        lamp.transform().localPosition = {-3.8f + 0.95f * static_cast<float>(i), 0.16f, -0.2f};
        // Facing the table camera, which looks down at the front glass.
        lamp.transform().SetLocalEulerAngles({layout::kCameraPitch, 0.0f, 0.0f});
        lamp.AddComponentWith<MeshRenderer>([](MeshRenderer& r) {
            r.shape = MeshShape::Cylinder;
            r.size = {0.38f, 0.38f, 0.16f};
            r.material = "lamp_off";
            r.castShadows = false;
        });
        show.Board.push_back(lamp.Ref());
    }
    return lights.Ref();
}

// The marquee on the back wall, above the shelf: the game's name between two round beacons.
// The intro's zoom brings it into view and flashes the beacons.
std::array<ObjectRef, 2> BuildMarquee(Scene& scene, GameObject& bet) {
    GameObject& marquee = scene.CreateObject("Marquee", &bet);
    marquee.transform().localPosition = {0.0f, 4.7f, layout::kBackWallZ - 0.15f};
    marquee.AddComponentWith<MeshRenderer>([](MeshRenderer& r) {
        r.size = {15.0f, 4.6f, 0.2f};
        r.material = "brass";
    });
    GameObject& sign = scene.CreateObject("MarqueeSign", &marquee);
    sign.transform().localPosition = {0.0f, 0.0f, -0.12f};
    sign.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // the plane's top faces the table
    sign.AddComponentWith<MeshRenderer>([](MeshRenderer& r) {
        r.shape = MeshShape::Plane;
        r.size = {7.6f, 1.0f, 4.07f};  // the logo's own shape
        r.material = "marquee_sign";
    });
    std::array<ObjectRef, 2> beacons;
    for (int side = 0; side < 2; ++side) {
        GameObject& b = scene.CreateObject(side == 0 ? "MarqueeLeft" : "MarqueeRight", &marquee);
        b.transform().localPosition = {side == 0 ? -5.5f : 5.5f, 0.0f, -0.2f};
        b.AddComponentWith<MeshRenderer>([](MeshRenderer& r) {
            r.shape = MeshShape::Cylinder;
            r.size = {2.6f, 2.6f, 0.3f};
            r.material = "marquee";
        });
        beacons[static_cast<size_t>(side)] = b.Ref();
    }
    return beacons;
}

void BuildMachine(Scene& scene, GameObject& managers, const RewardScreensOptions& options, RewardScreens& out) {
    GameManager* gm = scene.FindObjectOfType<GameManager>(true);
    GameObject* bet = gm ? gm->Bet.Get() : nullptr;
    if (!bet) {
        scene.log().Error("RewardScreens: the table body is not built yet; no lights or intro");
        return;
    }
    out.lights = BuildLights(scene, *bet);
    const std::array<ObjectRef, 2> panels = BuildMarquee(scene, *bet);

    GameObject& intro = scene.CreateObject("MachineIntro", &managers);
    CoinMachineAnimScript& anim = intro.AddComponent<CoinMachineAnimScript>();
    anim.Obj = {panels[0], panels[1]};
    anim.Anim = {"flash_red", "flash_gold", "flash_blue"};
    GameObject* cameraObject = nullptr;
    for (GameObject* o : scene.FindWithTag("MainCamera"))
        if (o->GetComponent<Camera>()) cameraObject = o;
    anim.myCam = Ref<Camera>(cameraObject ? cameraObject->GetComponent<Camera>() : nullptr);
    anim.restPitch = layout::kCameraPitch;
    anim.restFov = layout::kCameraFov;
    anim.UI = options.controls;
    anim.movingPlate = gm->targetObjects.Plate;
    out.intro = intro.Ref();
    out.machineIntro = Ref<CoinMachineAnimScript>(&anim);
}

}  // namespace

RewardScreens BuildRewardScreens(Scene& scene, const RewardScreensOptions& options) {
    ScreenBuilder b(scene);
    RewardScreens out;
    GameObject& managers = options.managers ? *options.managers : scene.CreateObject("RewardManagers");

    InfoViewManager& info = BuildAnnouncements(b, managers, out);
    BuildLevelUp(b, info, out);
    BuildWheel(b, managers, options, out);

    DailyRewardScript& daily = scene.CreateObject("DailyRewardScript", &managers).AddComponent<DailyRewardScript>();
    out.daily = Ref<DailyRewardScript>(&daily);
    if (auto* prizes = scene.FindObjectOfType<PrizeManager>(true)) daily.PrizeManager = prizes->gameObject().Ref();
    BuildOffer(b, daily, out);

    BuildMachine(scene, managers, options, out);
    return out;
}

WheelEntryButtons BuildWheelEntry(Scene& scene, const RewardScreens& rewards, ObjectRef panel, ObjectRef coinShop) {
    DailyRewardScript* daily = rewards.daily.Get();
    GameObject* left = panel.Get();
    if (!daily || !left) {
        scene.log().Error("RewardScreens: no daily reward or no panel for the wheel's entry");
        return {};
    }
    daily->coinShop = coinShop;
    ScreenBuilder b(scene);
    return BuildEntry(b, *left, *daily, rewards.wheelPanel);
}

}  // namespace bt::game
