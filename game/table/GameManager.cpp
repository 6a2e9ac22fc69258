// The table controller. Sections: lifecycle and frame loop; pause and resume; tap-zone wait;
// coin list and layout; plate and walls; shake; regeneration timer.
#include "game/table/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Tween.h"
#include "engine/gui/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/App.h"
#include "game/menus/InfoViewPanel.h"
#include "game/persistence/ReadWriteDataManager.h"
#include "game/progression/InfoViewManager.h"
#include "game/progression/ScoreManager.h"
#include "game/screen/UIPanel.h"
#include "game/table/Bell.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/SoundManager.h"
#include "game/table/TapManager.h"
#include "game/table/TapZoneViewer.h"
#include "game/table/TextFormat.h"

namespace bt::game {

// Owns the list of coins on the table and drives everything that moves or counts down around them.
// Start restores a saved table or lays out the default one; Update then runs the tap-zone wait,
// the walls, the plate, the regeneration timer and the shake, each keeping its own timestamps and
// flags. A shake stops the plate through pausePlate until the table is back in place. Coins join
// through AddCon and must leave through RemoveCoin when they are destroyed. Pausing saves and
// notes the time; resuming turns the time away into coins and saves again.
GameManager* GameManager::instance = nullptr;

// One row is one step of a shake. Vibrating scales the rows down and adds them up as relative
// moves; a row of zeros leaves the table where the step before put it.
VibroSettings::VibroSettings()
    : vibroOffset{{{1, 1, -1.8f},       {-0.5f, 3, -1},      {0, 1.2f, -0.5f},    {0.8f, 1.6f, -0.4f},
                   {0.9f, 2.6f, -1},    {0.2f, 1.5f, -0.5f}, {-1.1f, 1, -1.8f},   {0, 0, 0},
                   {0.6f, 1.2f, -1.5f}, {0.8f, 1.6f, -0.4f}, {0.9f, 2.6f, -1},    {0.2f, 1.5f, -0.5f},
                   {-1.1f, 1, -1.8f},   {0, 0, 0},           {0.6f, 1.2f, -1.5f}, {0.8f, 1.6f, -0.4f},
                   {0.9f, 2.6f, -1},    {0.2f, 1.5f, -0.5f}, {-1.1f, 1, -1.8f},   {0, 0, 0}}},
      vibroOffsetGiant{{{0, 1, -1.8f},
                        {0, 2.5f, -3.5f},
                        {0, 5.5f, -5},
                        {0, 0, 0},
                        {0, 0, 0},
                        {0, 0, 0},
                        {0, 0, 0},
                        {0, 0, 0},
                        {0, 0, 0},
                        {0, 0, 0}}} {}

// ---- Lifecycle and frame loop -----------------------------------------------------------

void GameManager::Awake() {
    instance = this;
    app().physics().SetGravity({0.0f, -30.0f, 0.0f});
    currentTime = Time();
    gameMode = GameMode::Playing;
}

void GameManager::OnDestroy() {
    // Another table may have taken the slot in its own Awake before this one is destroyed; its
    // pointer must stay.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    // The walls' resting height has to be read before anything raises them.
    InitWall();
    readWriteDataManager = FindObjectOfType<ReadWriteDataManager>();
    if (!readWriteDataManager) log().Error("ReadWriteDataManager not found!");
    infoViewManager = FindObjectOfType<InfoViewManager>();
    if (!infoViewManager) log().Error("InfoViewManager not found!");
    tapZoneViewer = FindObjectOfType<TapZoneViewer>();
    if (!tapZoneViewer) log().Error("TapZoneViewer not found!");
    tapManager = FindObjectOfType<TapManager>();
    if (!tapManager) log().Error("TapManager not found!");
    scoreManager = FindObjectOfType<ScoreManager>();
    if (!scoreManager) log().Error("ScoreManager not found!");
    coinManager = FindObjectOfType<CoinManager>();

    if (coinManager) {
        // Comes after the lookups above, because CreateDefaultCoins works through coinManager and
        // scoreManager.
        bool restored = readWriteDataManager && readWriteDataManager->LoadFromUserData();
        if (!restored) CreateDefaultCoins();
    } else {
        log().Error("CoinManager not found!");
    }

    startWaitTime = Time();
    if (GameObject* plate = targetObjects.Plate.Get())
        startPlatePosition = plate->transform().Position();
    else
        log().Error("Plate is not assigned!");
    if (!BellObject) log().Error("BellObject is not assigned!");
}

void GameManager::Update() {
    if (TapZoneViewer* viewer = tapZoneViewer.Get())
        if (viewer->IsTouch && Time() - startWaitTime >= settings.WaitTouchTime) SetTapZoneState(true);

    if (app().input().EscapeDown()) {
        // Saves before the quit is requested.
        PauseBranch();
        app().RequestQuit();
    }

    if (wallView && Time() - startTimeWallView >= timeWallView) {
        // The time is used up; left standing, it would be added to the next wall bonus.
        timeWallView = 0;
        wallView = false;
        SetWallPosition(false);
    }

    PlateMove();

    HideShopAlertOnPressBeside();

    Timer();
    if (vibroIsEnable) Vibrating(VibroCollisionCount);
    if (Bell* bell = BellObject.Get()) bell->Decrement();
}

void GameManager::OnDisable() {
    if (ReadWriteDataManager* rw = readWriteDataManager.Get()) rw->SaveToUserData();
}

bool GameManager::OnMessage(std::string_view name) {
    // SetWallPosition passes this name to Invoke as a string, so the two must be renamed together.
    return Dispatch(*this, name, {{"DefaultWallMove", &GameManager::DefaultWallMove}});
}

// ---- Pause and resume -------------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        PauseBranch();
    else
        ResumeBranch();
}

void GameManager::PauseBranch() {
    if (ReadWriteDataManager* rw = readWriteDataManager.Get()) rw->SaveToUserData();
    // Pairs a resume with a pause: a resume without one credits nothing. A second pause before the
    // resume restarts the time away.
    once_pause = true;
    paused_time = app().clock.RealTimeSinceStartup();
    log().Info("Enter to background");
}

void GameManager::ResumeBranch() {
    log().Info("Enter to forground");
    if (!once_pause) return;
    once_pause = false;
    CreditTimeAway(app().clock.RealTimeSinceStartup() - paused_time);
    // The time away is settled now, credit or none. Until the file says so, a kill would have the
    // next start credit it again, counted from the pause.
    if (ReadWriteDataManager* rw = readWriteDataManager.Get()) rw->SaveToUserData();
}

void GameManager::CreditTimeAway(double away) {
    // Uses the static instance, so it does not depend on Start having filled scoreManager.
    ScoreManager* score = ScoreManager::instance;
    if (!score) return;
    int purse = score->GetCoinsCount();
    log().Info("== resume : Avaiable=" + std::to_string(purse) + "   MaxGen=" + std::to_string(gen_max_coins));
    // A full purse earns nothing, and this also keeps the room computed below above zero.
    if (purse >= gen_max_coins) return;
    // Capped while still a double: a long absence must cap, not overflow (a script's or a
    // recording's time away can be past any integer).
    const double whole = std::floor(away / gen_max_time_offline);
    // If a coin took 60 seconds, 200 seconds away would give 3; with only 2 places left in the
    // purse it gives 2. A negative or undefined time fails the comparison and gives 0.
    int64_t credit = whole > 0 ? static_cast<int64_t>(std::min(whole, static_cast<double>(gen_max_coins - purse))) : 0;
    log().Info("== Cnt =" + std::to_string(credit));
    score->SetPartyCoinsCount(static_cast<int>(credit));
}

// ---- Tap-zone wait ----------------------------------------------------------------------

void GameManager::SetTapZoneState(bool enabled) {
    TapZoneViewer* viewer = tapZoneViewer.Get();
    if (!viewer) return;
    if (viewer->IsTouch == enabled) viewer->SetTouch(enabled);
}

void GameManager::SetZeroWait() { startWaitTime = Time(); }

float GameManager::GetPauseTime() const { return static_cast<float>(Time() - startWaitTime); }

// The reverse of GetPauseTime: setting 5 at time 100 puts the start at 95, so the wait reads 5 and
// runs on from there.
void GameManager::SetPauseTime(float data) { startWaitTime = Time() - data; }

void GameManager::ShopAlertView() {
    if (GameObject* alert = ShopAlert.Get()) alert->SetActive(true);
}

// A press that starts on the alert's dimmed surroundings (its panel's click area) hides it; one
// inside it does nothing unless it lands on a button. Taken at the start of a press, not while it
// is held, so the tap that ran the purse dry and brought the alert up does not also close it.
void GameManager::HideShopAlertOnPressBeside() {
    GameObject* alert = ShopAlert.Get();
    if (!alert || !alert->ActiveInHierarchy()) return;
    const UIPanel* panel = alert->GetComponent<UIPanel>();
    auto press = app().input().PressStart();
    // Without a UIPanel there is no click area to test, and the alert stays open.
    if (panel && press && panel->ClickIsContains({press->x, press->y, 0.0f})) alert->SetActive(false);
}

void GameManager::SetViewText(ViewText viewText) {
    if (!InfoViewPanel::g_fShow) return;
    if (InfoViewManager* info = infoViewManager.Get()) info->SetViewerText(viewText, CollisionCount);
}

// ---- Coin list and layout ---------------------------------------------------------------

void GameManager::AddCon(CoinBase* coin) {
    // Lets callers pass on a failed creation unchecked.
    if (!coin) return;
    CoinsList.emplace_back(coin);
    // droppedByTap must be set before the coin is added; setting it later does not take the count
    // back.
    if (!coin->droppedByTap) counts.created++;
}

void GameManager::RemoveCoin(CoinBase* coin) {
    // A coin that is not listed is ignored, so a second removal does no harm.
    auto it = std::find_if(CoinsList.begin(), CoinsList.end(), [&](const Ref<CoinBase>& r) { return r.Get() == coin; });
    if (it != CoinsList.end()) CoinsList.erase(it);
}

// Returns a copy, which lets a caller remove coins while it loops: CoinWarden calls Lose inside
// its loop, and that erases from CoinsList. References whose coin no longer exists are left out.
std::vector<CoinBase*> GameManager::Coins() const {
    std::vector<CoinBase*> out;
    out.reserve(CoinsList.size());
    for (const auto& r : CoinsList)
        if (CoinBase* c = r.Get()) out.push_back(c);
    return out;
}

int GameManager::GetCoins() const { return static_cast<int>(CoinsList.size()); }

int GameManager::GetBonusCount() const {
    int n = 0;
    // Everything but plain coins and prizes counts, the giant coin included.
    for (CoinBase* c : Coins())
        if (c->cointType != CoinType::Normal && c->cointType != CoinType::CoinPrize) ++n;
    return n;
}

void GameManager::ReplaceRandonCoinWithBonus(int data) {
    if (CoinsList.empty()) return;
    // One draw without a retry: when it lands on a bonus or a prize, nothing is replaced this
    // time. The index relies on Range leaving out its upper end.
    int index = app().random.Range(0, static_cast<int>(CoinsList.size()));
    if (CoinBase* coin = CoinsList[static_cast<size_t>(index)].Get()) ReplaceCoinWithBonus(coin, data);
}

void GameManager::ReplaceCoinWithBonus(CoinBase* coin, int type) {
    if (!coin || coin->cointType != CoinType::Normal) return;
    // Copied first, since the new coin takes this place after the old one is gone.
    glm::vec3 position = coin->transform().Position();
    glm::quat rotation = coin->transform().Rotation();
    RemoveCoin(coin);
    // The old coin may still touch something before it disappears; marked gone, it can no longer
    // be won or lost as well.
    coin->MarkGone();
    counts.replaced++;
    scene().Destroy(coin->gameObject());
    if (CoinManager* cm = coinManager.Get()) cm->CreateBonusItem(position, rotation, type);
}

void GameManager::CreateCoin(GameObject* targetTransform, int i, int j) {
    CoinManager* cm = coinManager.Get();
    if (!targetTransform || !cm) return;
    glm::vec3 base = targetTransform->transform().Position();
    float s = settings.CoinSize.x;
    // Columns run along +x and rows along -z, one coin width apart: with a width of 2, row 1 and
    // column 3 lie 6 to the side and 2 back.
    glm::vec3 pos{base.x + s * static_cast<float>(j), base.y, base.z - s * static_cast<float>(i)};
    // The scalar part comes first: a quarter turn about the x axis.
    CoinBase* coin = cm->CreateCoin(static_cast<int>(CoinType::Normal), 0, 0, pos, glm::quat(-0.7f, 0.7f, 0.0f, 0.0f));
    if (!coin) return;
    // Counts as already played, so the laid-out coins do not all sound as they settle.
    coin->soundIsPlay = true;
    AddCon(coin);
}

void GameManager::CreateDefaultCoins() {
    GameObject* first = targetObjects.FirstLineCoinPosition.Get();
    GameObject* second = targetObjects.SecondLineCoinPosition.Get();
    // Two rows of four here and four rows of seven below make 36 plain coins. A missing anchor
    // drops its whole block, because CreateCoin returns on null.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j) CreateCoin(first, i, j);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 7; ++j) CreateCoin(second, i, j);
    CoinManager* cm = coinManager.Get();
    // Nothing to list here: CreateCoin returns null for a prize, which PrizeManager makes.
    if (GameObject* prize = targetObjects.FirstPrizePosition.Get(); prize && cm)
        cm->CreateCoin(static_cast<int>(CoinType::CoinPrize), 2, 2, prize->transform().Position(),
                       prize->transform().Rotation());
    if (GameObject* bonus = targetObjects.FirstBonusPosition.Get(); bonus && cm) {
        if (CoinBase* coin = cm->CreateCoin(static_cast<int>(CoinType::CoinShower), 0, 0, bonus->transform().Position(),
                                            bonus->transform().Rotation())) {
            coin->soundIsPlay = true;
            AddCon(coin);
        }
    }
    // The default layout has no saved score to go with it, hence the empty value.
    if (ScoreManager* score = scoreManager.Get()) score->SetScoreLoadData(std::nullopt);
}

// ---- Plate and walls --------------------------------------------------------------------

void GameManager::PlateMove() {
    // The plate travels between its starting z and 10 below it: Back raises z, Forward lowers it.
    // From a start at 20 it turns at 10 and again at 20.
    GameObject* plate = targetObjects.Plate.Get();
    if (pausePlate || !plate) return;
    float z = plate->transform().Position().z;
    if (moveDirection == MoveDirection::Back) {
        if (z >= startPlatePosition.z) {
            moveDirection = MoveDirection::Forward;
            // Started on the TapManager, so the coroutine belongs to that object and not to this
            // one.
            if (TapManager* tap = tapManager.Get()) tap->StartCoroutine(tap->EnableBar());
        }
    } else if (z <= startPlatePosition.z - 10.0f) {
        moveDirection = MoveDirection::Back;
    }
    // A turn takes effect on this frame's step, so the plate passes either end by one step at most.
    offset = moveDirection == MoveDirection::Back ? -1.0f : 1.0f;
    // The two minus signs cancel for Back: with offset -1, a frame of 0.02 s and a speed of 5, z
    // grows by 0.1.
    float step = -1.0f * offset * static_cast<float>(app().clock.DeltaTime()) * settings.SpeedPlateMove;
    plate->transform().Translate({0.0f, 0.0f, step});
}

void GameManager::InitWall() {
    GameObject* root = wall.RootWall.Get();
    if (!root) {
        log().Error("The Wall is not assigned!");
        return;
    }
    wall.StartYPosition = root->transform().Position().y;
    // SetWallPosition lowers the walls to this local height; StartYPosition keeps the world
    // height.
    wallStartLocalY = root->transform().localPosition.y;
}

// The walls move in the table body's frame, so a shake during a rise or a fall carries them along
// and they still end on their heights. The tweening default eases in and out.
void GameManager::SetWallPosition(bool up) {
    GameObject* root = wall.RootWall.Get();
    if (up) {
        // Without this check a second call would add DeltaMove again, on top of walls that are
        // already up.
        if (wall.isUp) return;
        wall.isUp = true;
        if (root) {
            glm::vec3 p = root->transform().localPosition;
            // An older tween still running would pull the walls against the new one.
            app().tweens().Kill(*root);
            app().tweens().LocalMoveTo(*root, {p.x, p.y + wall.DeltaMove, p.z}, wall.MoveTime);
        }
    } else {
        // Must come before wallBackMove is set: walls that are down start no fall, and no
        // DefaultWallMove would follow.
        if (!wall.isUp) return;
        wallBackMove = true;
        wall.isUp = false;
        if (root) {
            glm::vec3 p = root->transform().localPosition;
            app().tweens().Kill(*root);
            // The target is the fixed resting height, not a step down, so walls caught halfway up
            // still end in the right place.
            app().tweens().LocalMoveTo(*root, {p.x, wallStartLocalY, p.z}, wall.MoveTime);
        }
        // Arrives a tenth of a second after the fall should have ended.
        Invoke("DefaultWallMove", wall.MoveTime + 0.1);
    }
}

void GameManager::WallAction() {
    // A wall bonus that comes while the walls are falling is ignored.
    if (wallBackMove) return;
    // Bonuses add up while the walls stand. With a WallTimeView of 10, a second one after 4
    // seconds does not restart the clock; the walls fall 20 seconds after the first.
    timeWallView += wall.WallTimeView;
    if (wallView) return;
    wallView = true;
    SetWallPosition(true);
    startTimeWallView = Time();
}

// ---- Shake ------------------------------------------------------------------------------

void GameManager::VibrateMainBet() {
    // The pose below is the one the shake returns to. Taken again in the middle of a shake, it
    // would make a displaced table the new home. Callers set VibroCollisionCount first.
    if (vibroIsEnable) return;
    if (!vibroSettings) vibroSettings.emplace();
    if (GameObject* bet = Bet.Get()) {
        startBetPosition = bet->transform().Position();
        startRotation = bet->transform().Rotation();
    }
    pausePlate = true;
    vibroIsEnable = true;
}

// One step per frame: a count of 20 takes 20 moving calls and one more that puts the table back.
void GameManager::Vibrating(int count) {
    if (!vibroSettings) vibroSettings.emplace();
    GameObject* bet = Bet.Get();
    if (vibroCount < count) {
        glm::vec3 row;
        glm::vec3 div;
        // Ten marks the giant coin's landing; any other count uses the longer table. The clamp
        // holds the index on the last row when the count exceeds the rows.
        if (count == 10) {
            row = vibroSettings->vibroOffsetGiant[static_cast<size_t>(std::clamp(vibroCount, 0, 9))];
            div = {12, 8, 12};
        } else {
            row = vibroSettings->vibroOffset[static_cast<size_t>(std::clamp(vibroCount, 0, 19))];
            div = {15, 15, 15};
        }
        if (bet) {
            // The first giant row, (0, 1, -1.8), moves the table by (0, 0.125, -0.15).
            bet->transform().Translate(row / div);
            // Steps 0 to 5 also tilt the table, a little about a fixed pivot and more the other
            // way about its own side axis.
            if (vibroCount <= 5) {
                bet->transform().RotateAround({0, 0, -15}, {-1, 0, 0}, 0.4f);
                bet->transform().RotateAround(bet->transform().Position(), bet->transform().Right(), -1.0f);
            }
        }
        vibroCount += 1;
    } else {
        vibroCount = 0;
        vibroIsEnable = false;
        if (bet) {
            // The steps do not add up to zero, so the stored pose is set outright; otherwise each
            // shake would leave the table shifted.
            bet->transform().SetPosition(startBetPosition);
            bet->transform().SetRotation(startRotation);
        }
        pausePlate = false;
    }
    // The coins are pushed towards -z on every call, the last included. As an acceleration, the
    // push is the same for light and heavy coins.
    float push = count == 20 ? 8.0f : 3.0f;
    for (CoinBase* coin : Coins())
        if (auto* body = coin->gameObject().GetComponent<Rigidbody>())
            body->AddForce({0.0f, 0.0f, -push}, ForceMode::Acceleration);
}

// ---- Regeneration timer -----------------------------------------------------------------

void GameManager::Timer() {
    if (!(Time() - currentTime > 1.0)) return;
    // Set to now instead of one second on, so a long stall costs a single tick and is not caught
    // up.
    currentTime = Time();
    time = time - 1;
    // The coin is paid at exactly 0, which the label shows for one tick before the count starts
    // over: from 30, a full round takes 31 ticks. With a full purse the countdown runs on but pays
    // nothing.
    if (time == 0) {
        ScoreManager* score = scoreManager.Get();
        if (score && score->GetCoinsCount() < gen_max_coins) {
            score->SetCoinsCount();
            if (SoundManager::instance)
                SoundManager::instance->PlayPointSound(SoundType::Sound_Regeneration, transform().Position());
        }
    }
    if (time < 0) time = gen_max_time;
    if (Text* label = TimerLabel.Get()) label->text = FormatNumber(time);
}

// Null when Start found no such object, and the same goes for Coinmaker.
ScoreManager* GameManager::Score() const { return scoreManager.Get(); }
CoinManager* GameManager::Coinmaker() const { return coinManager.Get(); }

}  // namespace bt::game
