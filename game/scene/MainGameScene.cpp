// "MainGame": the cabinet, the table body with its bed, plate, walls, collector and troughs, the
// coin and prize templates, the managers, and the on-screen pieces the table uses.
// Each section of the scene is built by its own function, which returns the handles it made;
// BuildMainGameScene calls them in a fixed order (creation order is part of the determinism).
// Sections: helpers; camera; table body; anchors; templates; managers; screen.
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "engine/render/Renderer.h"
#include "game/menus/CoinMachineAnimScript.h"
#include "game/menus/PrizeCollectView.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/scene/MenuScreens.h"
#include "game/scene/RewardScreens.h"
#include "game/scene/Scenes.h"
#include "game/scene/ServiceScreens.h"
#include "game/scene/TableLayout.h"
#include "game/screen/ScreenBuilder.h"
#include "game/screen/TableScreens.h"
#include "game/screen/UIPanel.h"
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

// ---- Camera and light -------------------------------------------------------------------

void BuildCameraAndLight(Scene& scene) {
    GameObject& cameraObject = Anchor(scene, "Main Camera", kCameraPosition, {kCameraPitch, 0, 0});
    cameraObject.tag = "MainCamera";
    cameraObject.AddComponentWith<Camera>([](Camera& c) {
        c.fieldOfView = kCameraFov;
        c.nearClipPlane = 0.3f;
        c.farClipPlane = 200.0f;
    });
    GameObject& sun = Anchor(scene, "Key Light", {6, 30, -20}, {55, -20, 0});
    sun.AddComponent<Light>();
}

// ---- Table body -------------------------------------------------------------------------

struct TableBody {
    ObjectRef bet;      // "Bet": everything the shake moves
    ObjectRef walls;    // "RootWall": the side walls the wall bonus raises
    ObjectRef plate;    // the pusher plate
    ObjectRef tapZone;  // the flat box taps are cast against
};

// The bed, the collector and troughs under it, the chute and front glass.
void BuildBedAndCollector(Scene& scene, GameObject& bet) {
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
}

// Side walls: below the bed while lowered; the wall bonus raises them.
GameObject& BuildSideWalls(Scene& scene, GameObject& bet) {
    GameObject& walls = scene.CreateObject("RootWall", &bet);
    walls.transform().localPosition = {0, kWallLoweredTop - kWallHeight * 0.5f, 0};
    const float wallDepth = kBackWallZ - kFrontEdgeZ;
    const float wallCenterZ = (kBackWallZ + kFrontEdgeZ) * 0.5f;
    Box(scene, "WallLeft", &walls, {-kBedHalfWidth - 0.25f, 0, wallCenterZ}, {0.5f, kWallHeight, wallDepth}, "glass");
    Box(scene, "WallRight", &walls, {kBedHalfWidth + 0.25f, 0, wallCenterZ}, {0.5f, kWallHeight, wallDepth}, "glass");
    return walls;
}

// The rails beside the plate and along its shelf, and the back wall that sweeps the shelf.
void BuildRailsAndBackWall(Scene& scene, GameObject& bet) {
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
    Box(scene, "BackWall", &bet, {0, kPlateHeight + kSweepGap + 5.0f, kBackWallZ + 0.5f},
        {2 * kBedHalfWidth + 2.0f, 10.0f, 1.0f}, "wood");
}

// The pusher plate (kinematic, moved by the table controller).
GameObject& BuildPlate(Scene& scene, GameObject& bet) {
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
    return plate;
}

// The tap zone: a flat box over the shelf, checked by ray; its renderer is the blinking hint.
GameObject& BuildTapZone(Scene& scene, GameObject& bet) {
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
    return tapZone;
}

TableBody BuildTableBody(Scene& scene) {
    GameObject& bet = scene.CreateObject("Bet");
    BuildBedAndCollector(scene, bet);
    GameObject& walls = BuildSideWalls(scene, bet);
    BuildRailsAndBackWall(scene, bet);
    GameObject& plate = BuildPlate(scene, bet);
    GameObject& tapZone = BuildTapZone(scene, bet);
    return {bet.Ref(), walls.Ref(), plate.Ref(), tapZone.Ref()};
}

// ---- Anchors ------------------------------------------------------------------------------

struct TableAnchors {
    ObjectRef firstLine, secondLine, firstPrize, firstBonus;  // the fresh layout
    ObjectRef drop;                                           // where tapped coins start
    ObjectRef extraCoins;                                     // the gift's drop points
    ObjectRef prizePoint;                                     // where generated prizes drop
};

TableAnchors BuildAnchors(Scene& scene) {
    TableAnchors a;
    // The fresh heap: its back rows lie in the plate's reach, so the first strokes press it together.
    a.firstLine = Anchor(scene, "FirstLineCoinPosition", {-3.0f, 0.3f, -10.5f}).Ref();
    a.secondLine = Anchor(scene, "SecondLineCoinPosition", {-6.0f, 0.3f, -2.5f}).Ref();
    a.firstPrize = Anchor(scene, "FirstPrizePosition", {-5.5f, 0.5f, -11.5f}, {-90, 0, 0}).Ref();
    a.firstBonus = Anchor(scene, "FirstBonusPosition", {5.5f, 0.5f, -11.5f}, {-90, 0, 0}).Ref();
    a.drop = Anchor(scene, "CoinDropPoint", {0.0f, 6.0f, kPlateStartFrontZ + 1.0f}, {-90, 0, 0}).Ref();
    // The gift drops its coins on the shelf's left half and middle; its own gift coin comes nearest
    // the open left side, which ends a run of gifts often enough to keep gifts a treat.
    a.extraCoins = Anchor(scene, "ExtraCoinPosition", {-5.0f, 4.0f, 15.0f}, {-90, 0, 0}).Ref();
    a.prizePoint = Anchor(scene, "PrizeGeneratePoint", {2.0f, 8.0f, 16.0f}, {-90, 0, 0}).Ref();
    return a;
}

// ---- Templates (hidden; copies are made under the managers) -----------------------------

struct CoinTemplates {
    ObjectRef root;  // "Templates", inactive
    ObjectRef normal, bonus1, wallCoin, shower, gift, giantBonus, xp15, xp30, xp50, giant;
};

CoinTemplates BuildCoinTemplates(Scene& scene) {
    GameObject& templates = scene.CreateObject("Templates");
    templates.SetActive(false);
    auto coin = [&](const char* name, CoinType type, const char* material, const char* particle = "BonusParticle") {
        return CoinTemplate(scene, templates, name, type, kCoinRadius, kCoinThickness, 1.0f, material, particle).Ref();
    };
    CoinTemplates t;
    t.root = templates.Ref();
    t.normal = coin("CoinNormal", CoinType::Normal, "coin_normal", nullptr);
    t.bonus1 = coin("CoinBonus", CoinType::BonusCoin1, "coin_bonus");
    t.wallCoin = coin("CoinWalls", CoinType::CoinWall, "coin_wall");
    t.shower = coin("CoinShowerBonus", CoinType::CoinShower, "coin_shower");
    t.gift = coin("CoinGiftBonus", CoinType::CoinGift, "coin_gift");
    t.giantBonus = coin("CoinGiantBonus", CoinType::BonusCoinGiant, "coin_giantbonus");
    t.xp15 = coin("CoinXP15", CoinType::XP15, "coin_xp15");
    t.xp30 = coin("CoinXP30", CoinType::XP30, "coin_xp30");
    t.xp50 = coin("CoinXP50", CoinType::XP50, "coin_xp50");
    t.giant = CoinTemplate(scene, templates, "GiantCoinTemplate", CoinType::GiantCoin, kGiantRadius, kGiantThickness,
                           4.0f, "coin_giant", "BonusParticle")
                  .Ref();
    return t;
}

// One template per prize set and piece, held by the prize manager.
void BuildPrizeTemplates(Scene& scene, GameObject& templates, PrizeManager& pm) {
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
}

// ---- Managers -----------------------------------------------------------------------------

struct TableManagers {
    ObjectRef root;  // "Managers"
    GameManager* gm = nullptr;
    PrizeManager* pm = nullptr;
    TapManager* tap = nullptr;
};

GameManager& BuildGameManager(Scene& scene, GameObject& managers, const TableBody& body, const TableAnchors& a) {
    GameObject& gmObject = scene.CreateObject("GameManager", &managers);
    GameManager& gm = gmObject.AddComponent<GameManager>();
    gm.targetObjects.FirstLineCoinPosition = a.firstLine;
    gm.targetObjects.SecondLineCoinPosition = a.secondLine;
    gm.targetObjects.FirstPrizePosition = a.firstPrize;
    gm.targetObjects.FirstBonusPosition = a.firstBonus;
    gm.targetObjects.Plate = body.plate;
    gm.wall.RootWall = body.walls;
    gm.Bet = body.bet;
    // The heap this table holds in play is bigger than the default limit, which would starve it
    // of random bonuses.
    gm.settings.MaxCoinCount = 110;
    gmObject.AddComponent<CoinWarden>();
    return gm;
}

void BuildCoinManager(Scene& scene, const CoinTemplates& t, const TableAnchors& a) {
    GameObject& coinsRoot = scene.CreateObject("CoinManager");
    CoinManager& cm = coinsRoot.AddComponent<CoinManager>();
    cm.Coinnormal = t.normal;
    cm.Bonus1 = t.bonus1;
    cm.Coinwalls = t.wallCoin;
    cm.Coinshower = t.shower;
    cm.Coingift = t.gift;
    cm.Coingiant = t.giantBonus;
    cm.Coinxp15 = t.xp15;
    cm.Coinxp30 = t.xp30;
    cm.Coinxp50 = t.xp50;
    cm.Giantcoin = t.giant;
    cm.ExtraCoinPosition = a.extraCoins;
}

TableManagers BuildTableManagers(Scene& scene, const TableBody& body, const TableAnchors& a, const CoinTemplates& t) {
    TableManagers m;
    GameObject& managers = scene.CreateObject("Managers");
    m.root = managers.Ref();
    m.gm = &BuildGameManager(scene, managers, body, a);
    scene.CreateObject("ReadWriteDataManager", &managers).AddComponent<ReadWriteDataManager>();
    scene.CreateObject("SoundManager", &managers).AddComponent<SoundManager>().UseDefaultClips();
    BuildCoinManager(scene, t, a);

    GameObject& prizeRoot = scene.CreateObject("PrizeManager");
    m.pm = &prizeRoot.AddComponent<PrizeManager>();
    m.pm->PrizeGeneratePoint = a.prizePoint;
    BuildPrizeTemplates(scene, *scene.Get(t.root), *m.pm);

    GameObject& tapObject = scene.CreateObject("TapManager", &managers);
    m.tap = &tapObject.AddComponent<TapManager>();
    m.tap->TargetFirstScreenTransform = a.drop;
    m.tap->TouchObjectTransform = body.tapZone;
    m.tap->EnableBarImage = "tapslot_free";
    m.tap->DisableBarImage = "tapslot_used";
    return m;
}

// ---- Screen -------------------------------------------------------------------------------

// The HUD, tap bar, bell and shop alert are screen elements; the table's behaviours write the
// labels and pictures they hold.
TableScreens BuildHud(Scene& scene, const TableManagers& m) {
    TableScreens screens = BuildTableScreens(scene);
    for (const auto& slot : screens.tapSlots) m.tap->TapCoinsBar.push_back(slot);
    m.gm->BellObject = screens.bell;
    m.gm->TimerLabel = screens.timer;
    m.gm->ShopAlert = screens.shopAlert;
    return screens;
}

// The pop-up that shows a prize piece just won over the table: in front of the rising banners,
// which pass through its place as they rise, and behind the level-up panel.
constexpr float kPrizeCollectZ = 26.2f;

ObjectRef BuildPrizeCollect(Scene& scene, PrizeManager& pm) {
    ScreenBuilder b(scene);
    GameObject& collect = b.Group("PrizeCollectPanel", kAnchorMiddle);
    collect.AddComponent<UIPanel>();
    // The set's card (480 x 160) at 300 x 100, its middle 200 px above the screen's.
    Image& collectPicture =
        b.HeldPicture("PrizeSetPicture", collect, kAnchorMiddle, {170, 318}, kPrizeCollectZ, "prize_set_1", 0.625f);
    PrizeCollectView& collectView = collect.AddComponent<PrizeCollectView>();
    collectView.TargerTexture = Ref<Image>(&collectPicture);
    for (int set = 0; set < 10; ++set)
        collectView.PrizeTexture.TexturePrize[static_cast<size_t>(set)] = "prize_set_" + std::to_string(set + 1);
    collect.SetActive(false);
    pm.CollectView = Ref<PrizeCollectView>(&collectView);
    return collect.Ref();
}

void BuildScoreManager(Scene& scene, GameObject& managers, const TableScreens& screens) {
    GameObject& scoreObject = scene.CreateObject("ScoreManager", &managers);
    ScoreManager& sm = scoreObject.AddComponent<ScoreManager>();
    sm.CoinsCount = screens.purse;
    sm.Level = screens.level;
    sm.Score = screens.score;
    sm.ScoreTexture = screens.levelBar;
}

}  // namespace

void BuildMainGameScene(App& app, Scene& scene) {
    (void)app;
    BuildCameraAndLight(scene);
    const TableBody body = BuildTableBody(scene);
    const TableAnchors anchors = BuildAnchors(scene);
    const CoinTemplates templates = BuildCoinTemplates(scene);
    const TableManagers managers = BuildTableManagers(scene, body, anchors, templates);

    const TableScreens screens = BuildHud(scene, managers);
    GameObject& managersRoot = *scene.Get(managers.root);
    const RewardScreens rewards = BuildRewardScreens(scene, {.managers = &managersRoot, .controls = screens.hud});
    const ObjectRef prizeCollect = BuildPrizeCollect(scene, *managers.pm);
    BuildScoreManager(scene, managersRoot, screens);

    MenuScreensOptions menus;
    menus.hud = screens.hud;
    menus.infoViewPanel = rewards.infoPanel;
    menus.levelUpPanel = rewards.levelUpPanel;
    menus.prizeCollectPanel = prizeCollect;
    menus.shopAlert = screens.shopAlert;
    menus.shopAlertButtons = screens.shopAlertButtons;
    menus.intro = rewards.intro;
    const MenuScreens menuScreens = BuildMenuScreens(scene, menus);
    // The play panels go and come together: the HUD follows the right-hand panel out of the intro.
    if (CoinMachineAnimScript* intro = rewards.machineIntro.Get()) intro->UIShownWith = menuScreens.rightPanel;
    BuildWheelEntry(scene, rewards, menuScreens.leftPanel, menuScreens.coinsShop);
    BuildServices(app, scene, {.freeCoinAlert = menuScreens.coinAlert});
}

}  // namespace bt::game
