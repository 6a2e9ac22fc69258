// The table controller: tuning records, the coins on the table, the mode, the switches, the
// regeneration timer, the plate and walls, the table shake, and the order of the table's work in
// every frame. Sections: records; controller fields; operations; frame steps.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt {
class Text;
}

namespace bt::game {

class Bell;
class CoinBase;
class CoinManager;
class InfoViewManager;
class ReadWriteDataManager;
class ScoreManager;
class TapManager;
class TapZoneViewer;

// ---- Records ----------------------------------------------------------------------------

struct Settings {
    int StartCoinCount = 10;          // extra coin positions built, at most 10
    int MaxBonusCount = 5;            // bonus coins on the table at which random bonuses stop
    int MaxCoinCount = 55;            // coins on the table at which random bonuses stop
    int MaxPrizeCount = 6;            // prize pieces on the table at which generation stops
    glm::vec2 CoinSize{2.0f, 2.0f};   // spacing of the default coin grid (x only is used)
    float WaitTouchTime = 10;         // seconds after the last tap before the tap-zone hint returns
    float SpeedPlateMove = 10;        // plate speed, units per second
    int DefaultCoinsCount = 100;      // unused
    int CoinsShowerCount = 6;         // coins of one coin shower
    float GenerateTimeInteral = 100;  // least seconds between two generated prizes
    int VibroCount = 20;              // unused
};

struct TargetObjects {
    ObjectRef FirstLineCoinPosition;
    ObjectRef SecondLineCoinPosition;
    ObjectRef FirstPrizePosition;
    ObjectRef FirstBonusPosition;
    std::vector<ObjectRef> TapViewer;  // unused
    ObjectRef Plate;
};

struct Wall {
    bool isUp = false;         // raised or rising
    float DeltaMove = 3.5f;    // rise, world units
    float MoveTime = 1;        // seconds of one rise or fall
    float StartYPosition = 0;  // world height of the lowered walls
    ObjectRef RootWall;        // carries both side walls
    float WallTimeView = 5;    // seconds up per wall coin
};

struct Randomizer {
    float BorderCreatePrize = 0.3f;  // a prize is made only when a draw in [0, 1] exceeds this
};

enum class MoveDirection { Forward = 0, Back = 1 };

// The offsets a shake walks through, one row per frame.
struct VibroSettings {
    std::array<glm::vec3, 20> vibroOffset;
    std::array<glm::vec3, 10> vibroOffsetGiant;
    VibroSettings();
};

// What came on and went off the table, for the state dump:
// coins on the table = dropped + created - replaced - won - lost.
struct TableCounts {
    int dropped = 0, created = 0, replaced = 0, won = 0, lost = 0;
};

// ---- Controller -------------------------------------------------------------------------

class GameManager : public Cloneable<GameManager, Behaviour> {
public:
    static GameManager* instance;

    GameMode gameMode = GameMode::Playing;
    Settings settings;
    TargetObjects targetObjects;
    Wall wall;
    float timeWallView = 0;
    bool wallView = false;
    bool wallBackMove = false;
    double startTimeWallView = 0;
    glm::vec3 startPlatePosition{0.0f};
    MoveDirection moveDirection = MoveDirection::Forward;
    float offset = 1;
    bool pausePlate = false;
    std::vector<Ref<CoinBase>> CoinsList;
    double startWaitTime = 0;
    int CollisionCount = 0;
    bool vibroIsEnable = false;
    int vibroCount = 0;
    ObjectRef Bet;
    glm::vec3 startBetPosition{0.0f};
    glm::quat startRotation{1, 0, 0, 0};
    std::optional<VibroSettings> vibroSettings;
    int VibroCollisionCount = 0;
    Ref<Bell> BellObject;
    bool Mute = true;  // despite the name: cues play while this is true
    bool Notification = true;
    ObjectRef ShopAlert;
    Ref<Text> TimerLabel;
    static constexpr float gen_max_time = 30.0f;
    static constexpr float gen_max_time_offline = 300.0f;
    static constexpr int gen_max_coins = 20;
    float time = 30;
    double currentTime = 0;
    Randomizer randomizer;
    bool once_pause = false;
    double paused_time = 0;
    TableCounts counts;

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    bool OnMessage(std::string_view name) override;

    // Tap-zone hint and wait.
    void SetTapZoneState(bool enabled);
    void SetZeroWait();
    float GetPauseTime() const;
    void SetPauseTime(float data);
    void setNotification(bool isNotify) { Notification = isNotify; }
    void ShopAlertView();
    void HideShopAlertOnPressBeside();
    void SetViewText(ViewText viewText);

    // Coins on the table.
    void AddCon(CoinBase* coin);
    void RemoveCoin(CoinBase* coin);
    int GetCoins() const;
    int GetBonusCount() const;
    void ReplaceRandonCoinWithBonus(int data);
    void ReplaceCoinWithBonus(CoinBase* coin, int type);
    void CreateCoin(GameObject* targetTransform, int i, int j);
    void CreateDefaultCoins();
    std::vector<CoinBase*> Coins() const;  // live coins, in list order

    // Plate and walls.
    void PlateMove();
    void InitWall();
    void SetWallPosition(bool up);
    void WallAction();
    void DefaultWallMove() { wallBackMove = false; }

    // Shake.
    void VibrateMainBet();
    void Vibrating(int count);

    void Timer();
    ScoreManager* Score() const;
    CoinManager* Coinmaker() const;

private:
    void PauseBranch();
    void ResumeBranch();
    void CreditTimeAway(double away);
    GameObject* Resolve(const ObjectRef& ref) const { return ref.Get(); }

    float wallStartLocalY = 0;  // RootWall's height in the table body's frame while lowered
    Ref<CoinManager> coinManager;
    Ref<ScoreManager> scoreManager;
    Ref<TapManager> tapManager;
    Ref<TapZoneViewer> tapZoneViewer;
    Ref<ReadWriteDataManager> readWriteDataManager;
    Ref<InfoViewManager> infoViewManager;
};

}  // namespace bt::game
