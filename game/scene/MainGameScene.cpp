// "MainGame": the cabinet, the table body with its bed, plate, walls, collector and troughs, the
// coin and prize templates, the managers, and the on-screen pieces the table uses.
// Sections: helpers; table body; templates; managers; screen.
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "game/menus/InfoViewPanel.h"
#include "game/menus/MoveScript.h"
#include "game/menus/PrizeCollectView.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/InfoViewManager.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/scene/Scenes.h"
#include "game/scene/TableLayout.h"
#include "game/screen/TableScreens.h"
#include "game/table/Bell.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/CoinWarden.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"
#include "game/table/TapManager.h"
#include "game/table/TapZoneViewer.h"

namespace bt::game {
namespace {

using namespace layout;

// ---- Helpers ----------------------------------------------------------------------------

GameObject& Box(Scene& scene, const std::string& name, GameObject* parent, glm::vec3 center, glm::vec3 size,
                const std::string& material, bool trigger = false, bool visible = true) {
    GameObject& o = scene.CreateObject(name, parent);
    o.transform().localPosition = center;
    o.AddComponentWith<BoxCollider>([&](BoxCollider& c) {
        c.size = size;
        c.isTrigger = trigger;
    });
    if (visible)
        o.AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
            r.shape = MeshShape::Box;
            r.size = size;
            r.material = material;
        });
    return o;
}

GameObject& Anchor(Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 euler = {0, 0, 0}) {
    GameObject& o = scene.CreateObject(name);
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

// A coin-shaped template: a thin cylinder along local z (lying flat after -90 degrees about x).
GameObject& CoinTemplate(Scene& scene, GameObject& templates, const std::string& name, CoinType type, float radius,
                         float thickness, float mass, const std::string& material, const char* particle) {
    GameObject& o = scene.CreateObject(name, &templates);
    o.AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
        r.shape = MeshShape::Cylinder;
        r.size = {radius * 2.0f, radius * 2.0f, thickness};
        r.material = material;
    });
    o.AddComponentWith<CylinderCollider>([&](CylinderCollider& c) {
        c.radius = radius;
        c.height = thickness;
        c.axis = 2;
    });
    o.AddComponentWith<Rigidbody>([&](Rigidbody& b) {
        b.mass = mass;
        // Contacts multiply frictions: 0.8 on the felt gives coins that stop within a coin or two
        // after the plate lets go of them, as brass on felt does.
        b.friction = kCoinFriction;
        b.rollingFriction = 0.0f;  // angular damping settles them; rolling friction costs a quarter of the step
        b.restitution = 0.05f;
        b.linearDamping = 0.1f;
        b.angularDamping = 0.4f;
        b.useCcd = true;
    });
    o.AddComponentWith<CoinBase>([&](CoinBase& c) { c.cointType = type; });
    if (particle) {
        GameObject& p = scene.CreateObject(particle, &o);
        p.AddComponentWith<ParticleSystem>([&](ParticleSystem& ps) {
            ps.color =
                type == CoinType::CoinPrize ? glm::vec4(0.6f, 0.9f, 1.0f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.3f, 1.0f);
        });
    }
    return o;
}

// ---- Screen -----------------------------------------------------------------------------

GameObject& UiObject(Scene& scene, const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size) {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponentWith<RectTransform>([&](RectTransform& rt) {
        rt.SetAnchors(anchor);
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
    });
    return o;
}

Image& Picture(Scene& scene, const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
               glm::vec2 size, const std::string& picture, bool raycast = false) {
    GameObject& o = UiObject(scene, name, parent, anchor, position, size);
    return o.AddComponentWith<Image>([&](Image& i) {
        i.picture = picture;
        i.raycastTarget = raycast;
        i.preserveAspect = true;
    });
}

}  // namespace

void BuildMainGameScene(App& app, Scene& scene) {
    (void)app;
    // ---- Camera and light ---------------------------------------------------------------
    GameObject& cameraObject = Anchor(scene, "Main Camera", kCameraPosition, {kCameraPitch, 0, 0});
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponentWith<Camera>([](Camera& c) {
        c.fieldOfView = kCameraFov;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 200.0f;
    });
    GameObject& sun = Anchor(scene, "Key Light", {6, 30, -20}, {55, -20, 0});
    sun.AddComponent<Light>();

    // ---- Table body ---------------------------------------------------------------------
    GameObject& bet = scene.CreateObject("Bet");
    const float bedDepth = kBedBackZ - kFrontEdgeZ;
    const float bedCenterZ = (kBedBackZ + kFrontEdgeZ) * 0.5f;
    Box(scene, "TableBed", &bet, {0, kBedTopY - 1.0f, bedCenterZ}, {2 * kBedHalfWidth, 2.0f, bedDepth}, "bed")
        .GetComponent<BoxCollider>()
        ->friction = kFeltFriction;
    // The collector lies under the front edge; the troughs under the sides.
    Box(scene, "Receivecoin_Bet", &bet, {0, -4.5f, kFrontEdgeZ - 3.0f}, {2 * kBedHalfWidth + 6, 5.0f, 6.0f}, "", true,
        false);
    Box(scene, "ReceiveFailedcoin_Bet_Left", &bet, {-kBedHalfWidth - 3.0f, -4.5f, bedCenterZ},
        {6.4f, 5.0f, bedDepth + 6}, "", true, false);
    Box(scene, "ReceiveFailedcoin_Bet_Right", &bet, {kBedHalfWidth + 3.0f, -4.5f, bedCenterZ},
        {6.4f, 5.0f, bedDepth + 6}, "", true, false);
    // The chute the collector sits in, seen below the front edge, under the front glass that
    // stops coins a jolt throws forward.
    Box(scene, "FrontChute", &bet, {0, -3.5f, kFrontEdgeZ - 6.2f}, {2 * kBedHalfWidth + 2, 5.0f, 0.4f}, "brass");
    Box(scene, "FrontGlass", &bet, {0, 2.0f, kFrontEdgeZ - 6.2f}, {2 * kBedHalfWidth + 2, 6.0f, 0.2f}, "glass");

    // Side walls: a low rim while lowered; the wall bonus raises them.
    GameObject& walls = scene.CreateObject("RootWall", &bet);
    walls.transform().localPosition = {0, kWallLoweredTop - kWallHeight * 0.5f, 0};
    const float wallDepth = kBackWallZ - kFrontEdgeZ;
    const float wallCenterZ = (kBackWallZ + kFrontEdgeZ) * 0.5f;
    Box(scene, "WallLeft", &walls, {-kBedHalfWidth - 0.25f, 0, wallCenterZ}, {0.5f, kWallHeight, wallDepth}, "glass");
    Box(scene, "WallRight", &walls, {kBedHalfWidth + 0.25f, 0, wallCenterZ}, {0.5f, kWallHeight, wallDepth}, "glass");

    // Fixed rails beside the plate, from the back wall to the back of the bed.
    Box(scene, "RailLeft", &bet, {-kBedHalfWidth - 0.5f, 3.0f, (kBackWallZ + kBedBackZ) * 0.5f},
        {1.0f, 6.0f, kBedBackZ - kBackWallZ}, "wood");
    Box(scene, "RailRight", &bet, {kBedHalfWidth + 0.5f, 3.0f, (kBackWallZ + kBedBackZ) * 0.5f},
        {1.0f, 6.0f, kBedBackZ - kBackWallZ}, "wood");

    // Fixed rails along the shelf keep coins on the plate's top from dropping off its sides.
    const float shelfFront = kPlateStartFrontZ - 10.0f;
    Box(scene, "ShelfRailLeft", &bet, {-kBedHalfWidth - 0.25f, kPlateHeight + 1.0f, (shelfFront + kBackWallZ) * 0.5f},
        {0.5f, 2.0f, kBackWallZ - shelfFront}, "brass");
    Box(scene, "ShelfRailRight", &bet, {kBedHalfWidth + 0.25f, kPlateHeight + 1.0f, (shelfFront + kBackWallZ) * 0.5f},
        {0.5f, 2.0f, kBackWallZ - shelfFront}, "brass");

    // The back wall above the plate's top: its lower edge sweeps the shelf as the plate retracts.
    const float sweepGap = kSweepGap;
    Box(scene, "BackWall", &bet, {0, kPlateHeight + sweepGap + 5.0f, kBackWallZ + 0.5f},
        {2 * kBedHalfWidth + 2.0f, 10.0f, 1.0f}, "wood");

    // The pusher plate (kinematic, moved by the table controller).
    GameObject& plate = scene.CreateObject("Plate", &bet);
    plate.transform().localPosition = {0, kPlateHeight * 0.5f, kPlateStartFrontZ + kPlateDepth * 0.5f};
    plate.AddComponentWith<BoxCollider>([&](BoxCollider& c) {
        c.size = {2 * kBedHalfWidth - 0.1f, kPlateHeight, kPlateDepth};
    });
    plate.AddComponentWith<Rigidbody>([](Rigidbody& b) {
        b.isKinematic = true;
        b.friction = kPlateFriction;  // low, so the shelf drags coins only gently against the back wall
    });
    plate.AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
        r.size = {2 * kBedHalfWidth - 0.1f, kPlateHeight, kPlateDepth};
        r.material = "plate";
    });

    // The tap zone: a flat box over the shelf, checked by ray; its renderer is the blinking hint.
    const float tapFront = kPlateStartFrontZ + 1.0f;
    const float tapBack = kBackWallZ - 1.0f;
    GameObject& tapZone = scene.CreateObject("TapZone", &bet);
    tapZone.transform().localPosition = {0, kPlateHeight + 0.02f, (tapFront + tapBack) * 0.5f};
    tapZone.AddComponentWith<BoxCollider>([&](BoxCollider& c) {
        c.size = {2 * kBedHalfWidth - 1.0f, 0.02f, tapBack - tapFront};
        c.isTrigger = true;
        c.raycastOnly = true;  // coins fall through it all the time; only taps look for it
    });
    tapZone.AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
        r.size = {2 * kBedHalfWidth - 1.0f, 0.02f, tapBack - tapFront};
        r.material = "tapzone";
        r.castShadows = false;
    });
    tapZone.AddComponent<TapZoneViewer>();

    // Anchors of the layout, the drops and the prizes.
    // The fresh heap: its back rows lie in the plate's reach, so the first strokes press it together.
    GameObject& firstLine = Anchor(scene, "FirstLineCoinPosition", {-3.0f, 0.3f, -10.5f});
    GameObject& secondLine = Anchor(scene, "SecondLineCoinPosition", {-6.0f, 0.3f, -2.5f});
    GameObject& firstPrize = Anchor(scene, "FirstPrizePosition", {-5.5f, 0.5f, -11.5f}, {-90, 0, 0});
    GameObject& firstBonus = Anchor(scene, "FirstBonusPosition", {5.5f, 0.5f, -11.5f}, {-90, 0, 0});
    GameObject& dropAnchor = Anchor(scene, "CoinDropPoint", {0.0f, 6.0f, tapFront}, {-90, 0, 0});
    GameObject& extraCoins = Anchor(scene, "ExtraCoinPosition", {-3.0f, 4.0f, 15.0f}, {-90, 0, 0});
    GameObject& prizePoint = Anchor(scene, "PrizeGeneratePoint", {2.0f, 8.0f, 16.0f}, {-90, 0, 0});

    // ---- Templates (hidden; copies are made under the managers) -------------------------
    GameObject& templates = scene.CreateObject("Templates");
    templates.SetActive(false);
    auto coin = [&](const char* name, CoinType type, const char* material, const char* particle = "BonusParticle") {
        return CoinTemplate(scene, templates, name, type, kCoinRadius, kCoinThickness, 1.0f, material, particle).Ref();
    };
    ObjectRef normal = coin("CoinNormal", CoinType::Normal, "coin_normal", nullptr);
    ObjectRef bonus1 = coin("CoinBonus", CoinType::BonusCoin1, "coin_bonus");
    ObjectRef wallCoin = coin("CoinWalls", CoinType::CoinWall, "coin_wall");
    ObjectRef shower = coin("CoinShowerBonus", CoinType::CoinShower, "coin_shower");
    ObjectRef gift = coin("CoinGiftBonus", CoinType::CoinGift, "coin_gift");
    ObjectRef giantBonus = coin("CoinGiantBonus", CoinType::BonusCoinGiant, "coin_giantbonus");
    ObjectRef xp15 = coin("CoinXP15", CoinType::XP15, "coin_xp15");
    ObjectRef xp30 = coin("CoinXP30", CoinType::XP30, "coin_xp30");
    ObjectRef xp50 = coin("CoinXP50", CoinType::XP50, "coin_xp50");
    ObjectRef giant = CoinTemplate(scene, templates, "GiantCoinTemplate", CoinType::GiantCoin, kGiantRadius,
                                   kGiantThickness, 4.0f, "coin_giant", "BonusParticle")
                          .Ref();

    // ---- Managers -----------------------------------------------------------------------
    GameObject& managers = scene.CreateObject("Managers");
    GameObject& gmObject = scene.CreateObject("GameManager", &managers);
    GameManager& gm = gmObject.AddComponent<GameManager>();
    gm.targetObjects.FirstLineCoinPosition = firstLine.Ref();
    gm.targetObjects.SecondLineCoinPosition = secondLine.Ref();
    gm.targetObjects.FirstPrizePosition = firstPrize.Ref();
    gm.targetObjects.FirstBonusPosition = firstBonus.Ref();
    gm.targetObjects.Plate = plate.Ref();
    gm.wall.RootWall = walls.Ref();
    gm.Bet = bet.Ref();
    // The heap this table holds in play is bigger than the default limit, which would starve it
    // of random bonuses.
    gm.settings.MaxCoinCount = 110;
    gmObject.AddComponent<CoinWarden>();

    scene.CreateObject("ReadWriteDataManager", &managers).AddComponent<ReadWriteDataManager>();

    GameObject& soundObject = scene.CreateObject("SoundManager", &managers);
    soundObject.AddComponent<SoundManager>().UseDefaultClips();

    GameObject& coinsRoot = scene.CreateObject("CoinManager");
    CoinManager& cm = coinsRoot.AddComponent<CoinManager>();
    cm.Coinnormal = normal;
    cm.Bonus1 = bonus1;
    cm.Coinwalls = wallCoin;
    cm.Coinshower = shower;
    cm.Coingift = gift;
    cm.Coingiant = giantBonus;
    cm.Coinxp15 = xp15;
    cm.Coinxp30 = xp30;
    cm.Coinxp50 = xp50;
    cm.Giantcoin = giant;
    cm.ExtraCoinPosition = extraCoins.Ref();

    GameObject& prizeRoot = scene.CreateObject("PrizeManager");
    PrizeManager& pm = prizeRoot.AddComponent<PrizeManager>();
    pm.PrizeGeneratePoint = prizePoint.Ref();
    for (int set = 1; set <= 10; ++set)
        for (int piece = 1; piece <= 4; ++piece) {
            std::string name = "Prize" + std::to_string(set) + "_" + std::to_string(piece);
            GameObject& t =
                CoinTemplate(scene, templates, name, CoinType::CoinPrize, kPrizeRadius, kPrizeThickness, 1.2f,
                             "prize_" + std::to_string(set) + "_" + std::to_string(piece), "PrizeParticle");
            auto* c = t.GetComponent<CoinBase>();
            c->prizeType = static_cast<PrizeType>(set - 1);
            c->prizeSubType = static_cast<PrizeSubType>(piece - 1);
            *pm.TemplateField(name) = t.Ref();
        }

    GameObject& tapObject = scene.CreateObject("TapManager", &managers);
    TapManager& tap = tapObject.AddComponent<TapManager>();
    tap.TargetFirstScreenTransform = dropAnchor.Ref();
    tap.TouchObjectTransform = tapZone.Ref();
    tap.EnableBarImage = "tapslot_free";
    tap.DisableBarImage = "tapslot_used";

    // ---- Screen -------------------------------------------------------------------------
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponentWith<RectTransform>([](RectTransform& rt) {
        rt.SetAnchors({0, 0}, {1, 1});
        rt.sizeDelta = {0, 0};
    });

    // The HUD, tap bar, bell and shop alert are screen elements; the table's behaviours write
    // the labels and pictures they hold.
    TableScreens screens = BuildTableScreens(scene);
    for (const auto& slot : screens.tapSlots) tap.TapCoinsBar.push_back(slot);
    gm.BellObject = screens.bell;
    gm.TimerLabel = screens.timer;
    gm.ShopAlert = screens.shopAlert;

    // Announcements: pictures that rise from their home and vanish after three seconds.
    GameObject& info = UiObject(scene, "InfoViewPanel", &canvas, {0.5f, 0.5f}, {0, 0}, {640, 1136});
    info.AddComponent<InfoViewPanel>();
    auto announcement = [&](const std::string& name, const std::string& picture) {
        Image& img = Picture(scene, name, &info, {0.5f, 0.5f}, {0, -60}, {420, 140}, picture);
        img.gameObject().AddComponentWith<moveScript>([](moveScript& m) { m.enabled = false; });
        img.gameObject().SetActive(false);
        return img.gameObject().Ref();
    };
    GameObject& infoObject = scene.CreateObject("InfoViewManager", &managers);
    InfoViewManager& infoView = infoObject.AddComponent<InfoViewManager>();
    infoView.viewTargetObject.Coin = announcement("CoinSource", "banner_coin");
    infoView.viewTargetObject.BonusCoin = announcement("BonusCoinSource", "banner_bonuscoin");
    infoView.viewTargetObject.CoinsWall = announcement("CoinWall", "banner_walls");
    infoView.viewTargetObject.Shower = announcement("CoinShower", "banner_shower");
    infoView.viewTargetObject.GiantCoins = announcement("CoinGiant", "banner_giant");
    infoView.viewTargetObject.Gift = announcement("CoinGift", "banner_gift");
    infoView.viewTargetObject.BonusXP = announcement("BonusXP", "banner_xp");
    infoView.viewTargetObject.Prize = announcement("CoinPrize", "banner_prize");
    infoView.coinsSeries = {"banner_double", "banner_triple", "banner_party"};

    GameObject& levelUp = UiObject(scene, "LevelUpViewPanel", &canvas, {0.5f, 0.5f}, {0, 120}, {520, 260});
    Picture(scene, "LevelUpPicture", &levelUp, {0.5f, 0.5f}, {0, 0}, {520, 260}, "banner_levelup");
    levelUp.AddComponent<LevelUpView>();
    levelUp.SetActive(false);
    infoView.LevelUpViewPanel = levelUp.Ref();

    GameObject& collect = UiObject(scene, "PrizeCollectPanel", &canvas, {0.5f, 0.5f}, {0, 200}, {360, 360});
    Image& collectPicture = Picture(scene, "PrizeSetPicture", &collect, {0.5f, 0.5f}, {0, 0}, {300, 300}, "prize_1_1");
    PrizeCollectView& collectView = collect.AddComponent<PrizeCollectView>();
    collectView.TargerTexture = Ref<Image>(&collectPicture);
    for (int set = 0; set < 10; ++set)
        collectView.PrizeTexture.TexturePrize[static_cast<size_t>(set)] = "prize_set_" + std::to_string(set + 1);
    collect.SetActive(false);
    pm.CollectView = Ref<PrizeCollectView>(&collectView);

    GameObject& scoreObject = scene.CreateObject("ScoreManager", &managers);
    ScoreManager& sm = scoreObject.AddComponent<ScoreManager>();
    sm.CoinsCount = screens.purse;
    sm.Level = screens.level;
    sm.Score = screens.score;
    sm.ScoreTexture = screens.levelBar;
}

}  // namespace bt::game
