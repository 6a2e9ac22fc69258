// Snapshot save and restore, the conversion of the earlier preferences file, the cold-start credit.
#include "game/persistence/ReadWriteDataManager.h"

#include <cmath>
#include <limits>

#include "engine/platform/App.h"
#include "game/persistence/ExitTime.h"
#include "game/persistence/MyPlayerPrefs.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/SharedPreferences.h"
#include "game/persistence/UserData.h"
#include "game/progression/PrizeManager.h"
#include "game/progression/ScoreManager.h"
#include "game/table/CoinBase.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

void ReadWriteDataManager::Awake() { SetUp(); }

void ReadWriteDataManager::OnDestroy() {
    // The store must not keep this app's log past the scene.
    MyPlayerPrefs::Bind({}, nullptr);
}

void ReadWriteDataManager::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    gameManager = FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager is not found!");
    soundManager = FindObjectOfType<SoundManager>();
    if (!soundManager) log().Error("SoundManager is not found!");
    coinManager = FindObjectOfType<CoinManager>();
    if (!coinManager) log().Error("CoinManager is not found!");
    const std::filesystem::path& folder = app().Services().DataFolder();
    if (!saveManager) saveManager = std::make_shared<SaveManager>(folder, log(), app().clock);
    scoreManager = FindObjectOfType<ScoreManager>();
    if (!scoreManager) log().Error("ScoreManager is not found!");
    prizeManager = FindObjectOfType<PrizeManager>();
    if (!prizeManager) log().Error("PrizeManager is not found!");
    MyPlayerPrefs::Bind(folder, &log());
}

// ---- Restore ----------------------------------------------------------------------------

bool ReadWriteDataManager::LoadFromUserData() {
    SetUp();
    bool restored = false;
    if (saveManager->Convert()) restored = LoadFromPlayerPrefs();
    if (!restored) {
        if (std::optional<UserData> record = saveManager->LoadData()) {
            RepairUserData(*record, log());
            Apply(*record, /*creditTimeAway=*/true);
            restored = true;
        }
    }
    if (GameManager* gm = gameManager.Get()) gm->Notification = StoredNotification();
    return restored;
}

bool ReadWriteDataManager::LoadFromPlayerPrefs() {
    SetUp();
    log().Info("+++++Loading global player prefs++++");
    GameManager* gm = gameManager.Get();

    // The earlier scheme's notification switch moves into the stored settings, unless this
    // install has one of its own already.
    StoredSettings& settings = app().settings();
    if (auto it = MyPlayerPrefs::Table().find(PrefKeys::notification); it != MyPlayerPrefs::Table().end())
        if (const bool* on = std::get_if<bool>(&it->second); on && !settings.HasKey(SettingKeys::notification))
            settings.SetString(SettingKeys::notification, *on ? "true" : "false");
    if (gm) gm->Notification = StoredNotification();  // the save below writes the switch back

    if (gm) gm->Mute = MyPlayerPrefs::GetBool(PrefKeys::mute);
    int32_t count = MyPlayerPrefs::GetInt(PrefKeys::coin_count);
    if (count <= 0) {
        log().Info("Coin count is not saved.");
        // A file without a table would take precedence at every start and hide the user-data file.
        saveManager->DeleteData();
        return false;
    }

    UserData record;
    auto number = [](std::string_view key) { return std::to_string(MyPlayerPrefs::GetInt(key)); };
    record.Mute = gm ? gm->Mute : false;
    record.Level = number(PrefKeys::level);
    record.CoinsCount = number(PrefKeys::available_coins);
    record.Score = number(PrefKeys::score);

    // Every coin has at least its kind key, so a count past the table's size is a damaged count.
    const size_t keys = MyPlayerPrefs::Table().size();
    if (static_cast<size_t>(count) > keys) {
        log().Warning("PlayerPrefs.txt: \"coin_count\" " + std::to_string(count) + " is more than its " +
                      std::to_string(keys) + " keys can hold; only those coins are read");
        count = static_cast<int32_t>(keys);
    }
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    for (int32_t i = 0; i < count; ++i) {
        CoinData c;
        c.CoinName = "Coin " + std::to_string(i);
        auto key = [&](std::string_view suffix) { return PrefKeys::Coin(i, suffix); };
        // A coin without a kind or a position is not restored (the repair drops it, with a warning).
        c.CoinType =
            MyPlayerPrefs::HasKey(key(PrefKeys::cointype)) ? MyPlayerPrefs::GetInt(key(PrefKeys::cointype)) : -1;
        c.PrizeType = MyPlayerPrefs::GetInt(key(PrefKeys::prizetype));
        c.PrizeSubType = MyPlayerPrefs::GetInt(key(PrefKeys::prizesubtype));
        auto position = [&](std::string_view suffix) {
            return MyPlayerPrefs::HasKey(key(suffix)) ? MyPlayerPrefs::GetFloat(key(suffix)) : nan;
        };
        c.PositionX = position(PrefKeys::posx);
        c.PositionY = position(PrefKeys::posy);
        c.PositionZ = position(PrefKeys::posz);
        c.RotationX = MyPlayerPrefs::GetFloat(key(PrefKeys::rotx));
        c.RotationY = MyPlayerPrefs::GetFloat(key(PrefKeys::roty));
        c.RotationZ = MyPlayerPrefs::GetFloat(key(PrefKeys::rotz));
        c.RotationW = MyPlayerPrefs::GetFloat(key(PrefKeys::rotw));
        record.Coins.push_back(std::move(c));
    }

    record.PrizeCollection = std::make_shared<PrizeRootTypeList>();
    for (int j = 0; j < kPrizeSets; ++j)
        for (int k = 0; k < kPrizePieces; ++k) {
            std::string key = PrefKeys::Prize(j, k);
            int32_t value = MyPlayerPrefs::GetInt(key);
            *record.PrizeCollection->SubTypeList[static_cast<size_t>(j)].Count(k) = value;
            log().Info(key + ": " + std::to_string(value));
        }

    RepairUserData(record, log());
    Apply(record, /*creditTimeAway=*/false);

    // The table now lives in the running game; the old file goes only once the new one holds it.
    if (SaveToUserData())
        saveManager->DeleteData();
    else
        log().Error("PlayerPrefs.txt is kept: its table could not be written to PlayerData.txt");
    return true;
}

void ReadWriteDataManager::Apply(const UserData& data, bool creditTimeAway) {
    GameManager* gm = gameManager.Get();
    if (gm) {
        gm->Mute = data.Mute;
        gm->SetPauseTime(data.PauseTime);
    }
    if (ScoreManager* score = scoreManager.Get()) {
        ScoreData s;
        s.Level = data.Level.value_or(std::string(kNewLevel));
        s.CoinsCount = creditTimeAway ? AddCoinsFromTime(data.CoinsCount, data.LastExitTime)
                                      : data.CoinsCount.value_or(std::string(kNewPurse));
        s.Score = data.Score.value_or(std::string(kNewScore));
        score->SetScoreLoadData(s);
    }
    for (const CoinData& c : data.Coins)
        RestoreCoin(c.CoinType, c.PrizeType, c.PrizeSubType, {c.PositionX, c.PositionY, c.PositionZ},
                    glm::quat(c.RotationW, c.RotationX, c.RotationY, c.RotationZ));
    PrizeManager::SetPrizeCollection(data.PrizeCollection ? data.PrizeCollection
                                                          : std::make_shared<PrizeRootTypeList>());
}

void ReadWriteDataManager::RestoreCoin(int kind, int prizeType, int prizeSubType, const glm::vec3& pos,
                                       const glm::quat& rot) {
    CoinManager* cm = coinManager.Get();
    if (!cm) return;
    // A prize coin is made and listed by the prize manager itself; nothing comes back for it.
    CoinBase* coin = cm->CreateCoin(kind, prizeType, prizeSubType, pos, rot);
    if (!coin) return;
    coin->soundIsPlay = true;
    coin->EnableParticle(false);
    coin->collisionProcessed = true;
    if (GameManager* gm = gameManager.Get()) gm->AddCon(coin);
}

std::string ReadWriteDataManager::AddCoinsFromTime(const std::optional<std::string>& _count,
                                                   const std::optional<std::string>& time) {
    return game::AddCoinsFromTime(_count, time, app().clock.DeviceNow(), log());
}

bool ReadWriteDataManager::StoredNotification() const {
    StoredSettings& settings = app().settings();
    if (!settings.HasKey(SettingKeys::notification)) return true;
    std::string text = settings.GetString(SettingKeys::notification, "");
    if (text == "false") return false;
    if (text == "true") return true;
    return settings.GetInt(SettingKeys::notification, 1) != 0;
}

// ---- Save -------------------------------------------------------------------------------

bool ReadWriteDataManager::SaveToUserData() {
    SetUp();
    GameManager* gm = gameManager.Get();
    if (!gm) return false;
    app().settings().SetString(SettingKeys::notification, gm->Notification ? "true" : "false");
    std::optional<ScoreData> score;
    if (ScoreManager* s = scoreManager.Get()) score = s->GetScoreData();
    bool saved = saveManager->CteateData(*gm, score, PrizeManager::prizeList);
    gm->Notification = StoredNotification();
    return saved;
}

}  // namespace bt::game
