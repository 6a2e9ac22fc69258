// The game's side of the shell: scene registry, the game keys of the state dump, autoplay taps.
#include "game/startup/Game.h"

#include <set>

#include "engine/core/Camera.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "game/content/Content.h"
#include "game/persistence/SharedPreferences.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/scene/Scenes.h"
#include "game/screen/UIBase.h"
#include "game/screen/UIPanel.h"
#include "game/table/Bell.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"
#include "game/table/TapManager.h"
#include "game/table/TextFormat.h"

namespace bt::game {
namespace {

// This code registers the game's content and scenes, describes the running game as JSON and finds
// screen points for automated taps. DescribeState reads the managers through their static
// instances and uses defaults where one is absent, so its keys are written either way. Both tap
// functions get the box and camera from FindTapZone and convert a world point with ScreenTopLeft.
// Number turns NaN and infinity into null, since JSON has no number for them.
nlohmann::json Number(float f) { return std::isfinite(f) ? nlohmann::json(f) : nlohmann::json(nullptr); }

// A case-sensitive search anywhere in the name: "RatePopup2" matches, "popup" does not.
bool IsPanelName(const std::string& name) {
    return name.find("Panel") != std::string::npos || name.find("Alert") != std::string::npos ||
           name.find("Popup") != std::string::npos;
}

}  // namespace

void RegisterScenes(App& app) {
    RegisterContent(app);
    app.settings().KeepCurrentInBackup(MarkKeys());
    app.RegisterScene(kFirstScene, BuildLoaderScene);
    app.RegisterScene(kMainScene, BuildMainGameScene);
}

namespace {

// Without a manager the result is an empty array, not null, so readers of the dump can loop over
// it either way.
nlohmann::json DescribeCoins(const GameManager* gm) {
    nlohmann::json coins = nlohmann::json::array();
    if (!gm) return coins;
    for (CoinBase* c : gm->Coins()) {
        glm::vec3 p = c->transform().Position();
        glm::quat q = c->transform().Rotation();
        nlohmann::json coin = {{"kind", std::string(CoinTypeName(c->cointType))}};
        // Only prize coins carry this key, as a pair of type and subtype numbers.
        if (c->cointType == CoinType::CoinPrize)
            coin["prize"] = {static_cast<int>(c->prizeType), static_cast<int>(c->prizeSubType)};
        coin["position"] = {Number(p.x), Number(p.y), Number(p.z)};
        // Written as x, y, z, w, while glm's quaternion constructor takes w first by default;
        // reorder when reading it back.
        coin["rotation"] = {Number(q.x), Number(q.y), Number(q.z), Number(q.w)};
        // Not in the runner's fixed keys: lets checks see whether the heap is at rest.
        if (auto* body = c->gameObject().GetComponent<Rigidbody>())
            coin["speed"] = Number(glm::length(body->Velocity()));
        coins.push_back(std::move(coin));
    }
    return coins;
}

nlohmann::json DescribePrizes() {
    nlohmann::json prizes = nlohmann::json::array();
    const PrizeRootTypeList& list = PrizeManager::GetPrizeCollection();
    // The bound is written out, so it must change together with the number of sets in SubTypeList.
    // Each entry holds the set's four subtype lists in order.
    for (size_t set = 0; set < 10; ++set) {
        const auto& s = list.SubTypeList[set];
        prizes.push_back({s.SubType1List, s.SubType2List, s.SubType3List, s.SubType4List});
    }
    return prizes;
}

// Panels and pop-ups: the objects on a canvas that stand for a screen of their own.
nlohmann::json DescribeShownScreens(App& app) {
    nlohmann::json shown = nlohmann::json::array();
    // Names already listed. Objects sharing a name appear once, and a panel that passes both tests
    // below is not added twice.
    std::set<std::string> seen;
    for (GameObject* o : app.scene().Objects()) {
        // An active object under a hidden parent is skipped too.
        if (!o->ActiveInHierarchy()) continue;
        // Screen-element panels stand for a screen of their own wherever they hang.
        if (o->GetComponent<UIPanel>() && seen.insert(o->name).second) {
            shown.push_back(o->name);
            continue;
        }
        // Climbs to the topmost ancestor; only objects below a root that has a Canvas count, and
        // the root itself is left out.
        const GameObject* root = o;
        while (root->Parent()) root = root->Parent();
        if (!root->GetComponent<Canvas>() || root == o) continue;
        bool topLevel = o->Parent() == root;
        // Direct children of the canvas count whatever their name, deeper ones only by name. With
        // Canvas/Shop/BuyPopup, both Shop and BuyPopup are listed, but a plain Canvas/Shop/Icon is
        // not.
        if ((topLevel || IsPanelName(o->name)) && seen.insert(o->name).second) shown.push_back(o->name);
    }
    return shown;
}

}  // namespace

void DescribeState(App& app, nlohmann::json& dump) {
    GameManager* gm = GameManager::instance;
    ScoreManager* score = ScoreManager::instance;
    dump["mode"] = std::string(GameModeName(gm ? gm->gameMode : GameMode::Playing));
    // Purse and level are parsed from the label texts, so the dump reports what the labels say. A
    // missing label leaves 0.
    int purse = 0, level = 0;
    if (score && score->CoinsCount) TryParseInt(score->CoinsCount->text, purse);
    if (score && score->Level) TryParseInt(score->Level->text, level);
    dump["purse"] = purse;
    dump["level"] = level;
    dump["score"] = score && score->Score ? score->Score->text : std::string();
    dump["timer_label"] = gm && gm->TimerLabel ? gm->TimerLabel->text : std::string();
    dump["coins"] = DescribeCoins(gm);
    dump["prizes"] = DescribePrizes();
    dump["shown"] = DescribeShownScreens(app);

    TableCounts counts = gm ? gm->counts : TableCounts{};
    dump["counts"] = {{"dropped", counts.dropped},
                      {"created", counts.created},
                      {"replaced", counts.replaced},
                      {"won", counts.won},
                      {"lost", counts.lost}};
}

bool IsCoin(const GameObject& object) { return object.GetComponent<CoinBase>() != nullptr; }

namespace {

// The top of the tap zone's box and where the main camera shows a point of it (top-left pixels).
struct TapZoneView {
    Bounds box;
    // Borrowed from the scene, so a view is meant for use within the call that made it and not for
    // keeping.
    Camera* camera;
};

// Gives nothing unless the scene has a TapManager and a main camera, and the manager's touch
// object is set and has a BoxCollider. Callers can therefore use the view without further tests.
std::optional<TapZoneView> FindTapZone(App& app) {
    auto* tap = app.scene().FindObjectOfType<TapManager>();
    Camera* camera = Camera::Main(app.scene());
    if (!tap || !camera) return std::nullopt;
    GameObject* zone = tap->TouchObjectTransform.Get();
    auto* box = zone ? zone->GetComponent<BoxCollider>() : nullptr;
    if (!box) return std::nullopt;
    return TapZoneView{box->Bounds(), camera};
}

glm::vec2 ScreenTopLeft(App& app, const Camera& camera, const glm::vec3& world) {
    glm::vec3 screen = camera.WorldToScreenPoint(world);
    // The camera counts y from the bottom and the callers need it from the top: on a screen 1000
    // pixels high, y 300 becomes 700.
    return {screen.x, static_cast<float>(app.ScreenHeight()) - screen.y};
}

// The start screen's button while the start screen shows and has been drawn: autoplay starts
// the game as a player does.
std::optional<glm::vec2> StartButtonPoint(App& app) {
    GameObject* start = app.scene().Find("StartUIPanel");
    GameObject* button = start ? start->FindDescendant("PlayButton") : nullptr;
    auto* element = button ? button->GetComponent<UIBase>() : nullptr;
    // A width of 0 means the button has no rectangle on screen yet, so its centre would be no
    // point to tap.
    if (!element || !button->ActiveInHierarchy() || element->RectElement.width <= 0) return std::nullopt;
    return element->RectElement.Center();
}

}  // namespace

std::optional<glm::vec2> AutoplayTapPoint(App& app, Random& random) {
    // The start button goes first, so the tap zone is not tried while that button can be pressed.
    if (auto start = StartButtonPoint(app)) return start;
    auto zone = FindTapZone(app);
    if (!zone) return std::nullopt;
    const Bounds& b = zone->box;
    // The point lies on the box's top face, kept 0.5 from the sides in x and 0.3 in z. A box from
    // -4 to 4 in x gives -3.5 to 3.5. The zone must be wider than 1 and deeper than 0.6, or the
    // limits change places.
    glm::vec3 world{random.Range(b.min.x + 0.5f, b.max.x - 0.5f), b.max.y,
                    random.Range(b.min.z + 0.3f, b.max.z - 0.3f)};
    return ScreenTopLeft(app, *zone->camera, world);
}

std::optional<glm::vec2> TapZoneCentre(App& app) {
    auto zone = FindTapZone(app);
    if (!zone) return std::nullopt;
    const Bounds& b = zone->box;
    // Uses the centre of the top face, not of the box, so the height matches that of the random
    // taps.
    return ScreenTopLeft(app, *zone->camera, {b.Center().x, b.max.y, b.Center().z});
}

std::optional<std::string> ChargedBell(App& app) {
    const Bell* bell = app.scene().FindObjectOfType<Bell>();
    // A charge equal to the press cost is enough. A bell that is inactive or disabled counts as
    // not there.
    if (!bell || !bell->IsActiveAndEnabled() || bell->Charge() < Bell::kPressCost) return std::nullopt;
    return bell->gameObject().name;
}

}  // namespace bt::game
