// Snapshot save and restore, the conversion of the earlier preferences file, the cold-start credit.
#include "game/persistence/ReadWriteDataManager.h"

#include <cmath>
#include <limits>
#include <variant>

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
namespace {

// A value of the earlier preferences file: its own, `fallback` when the key is missing, nothing
// (with *problem saying why) when the key is there but its value cannot be read as a T.
template <class T>
std::optional<T> StoredValue(std::string_view key, T fallback, std::string* problem) {
    const PrefTable& table = MyPlayerPrefs::Table();
    if (auto it = table.find(key); it != table.end()) {
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        *problem = "\"" + std::string(key) + "\" holds the " + std::string(prefs_text::TypeName(it->second)) + " \"" +
                   prefs_text::ValueText(it->second) + "\", not a " + std::string(prefs_text::TypeName(PrefValue(T{})));
        return std::nullopt;
    }
    const auto& unread = MyPlayerPrefs::UnreadEntries().values;
    if (auto it = unread.find(key); it != unread.end()) {
        *problem = "\"" + std::string(key) + "\" \"" + it->second + "\" cannot be read";
        return std::nullopt;
    }
    return fallback;
}

// A level, purse or score of that file as text for the repair to read, whatever it was stored as:
// "0" when missing.
std::string StoredCountText(std::string_view key) {
    if (auto text = MyPlayerPrefs::GetString(key)) return *text;
    const auto& unread = MyPlayerPrefs::UnreadEntries().values;
    if (auto it = unread.find(key); it != unread.end()) return it->second;
    return "0";
}

}  // namespace

void ReadWriteDataManager::Awake() { SetUp(); }

void ReadWriteDataManager::Update() {
    const double now = app().clock.Time();
    if (!started_) {
        started_ = true;
        if (!saveManager->LoadedFromBackup()) {  // the file holds what the table started from
            saved_ = HeldNow();
            savedAt_ = now;
            nextSave_ = now + kAutosaveSeconds;
            return;
        }
        // A table that came from the backup has no file yet: it gets one at once.
        nextSave_ = now;
    }
    if (now < nextSave_) return;
    // Looked at once an interval, not every frame: a change waits at most that long either way.
    // Unchanged, the table is still written now and then: the next start credits the time since
    // the file's moment of saving, and after a kill that must not be time the table was running.
    if (saved_ && HeldNow() == *saved_ && now - savedAt_ < kRefreshSeconds) {
        nextSave_ = now + kAutosaveSeconds;
        return;
    }
    // A failing folder is not tried (and logged) every few seconds; the pause save still tries.
    if (!Save(SaveManager::Backup::WhenDue)) nextSave_ = now + kAutosaveRetrySeconds;
}

ReadWriteDataManager::Held ReadWriteDataManager::HeldNow() const {
    Held held;
    if (const ScoreManager* s = scoreManager.Get()) {
        const ScoreData data = s->GetScoreData();
        held.level = data.Level;
        held.purse = data.CoinsCount;
        held.score = data.Score;
    }
    if (const PrizeRootTypeList* prizes = PrizeManager::prizeList.get())
        for (const PrizeSubTypelist& set : prizes->SubTypeList)
            held.prizes.insert(held.prizes.end(),
                               {set.SubType1List, set.SubType2List, set.SubType3List, set.SubType4List});
    if (const GameManager* gm = gameManager.Get()) {
        held.notification = gm->Notification;
        for (const CoinBase* c : gm->Coins())
            if (c->cointType != CoinType::Normal)
                held.bonusCoins.insert(held.bonusCoins.end(),
                                       {static_cast<int32_t>(c->cointType), static_cast<int32_t>(c->prizeType),
                                        static_cast<int32_t>(c->prizeSubType)});
    }
    return held;
}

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
    StoredSettings& settings = app().settings();
    // Settings from their backup are trusted here: the mark reaches the backup with the write
    // that carries it, so a backup without it is one from before the grant.
    if (restored && settings.StartedEmpty() && !settings.HasKey(SettingKeys::OnceOnly)) {
        // A table was played here, so the stored settings were lost (deleted or damaged): the start
        // purse counts as granted, or the next PLAY would bring a purse above 200 down to 200.
        settings.SetString(SettingKeys::OnceOnly, "true");
        log().Warning("The stored settings were lost but a table was kept: the start purse counts as granted");
    }
    const bool notification = StoredNotification();
    // The earlier scheme's store holds the switch in memory as well, as it always did.
    MyPlayerPrefs::SetBool(PrefKeys::notification, notification);
    if (GameManager* gm = gameManager.Get()) gm->Notification = notification;
    return restored;
}

namespace {

// The earlier file's coin count when it can be trusted; nothing (with *problem saying why) when
// the count or the file is damaged.
std::optional<int32_t> PrefsCoinCount(std::string* problem) {
    std::optional<int32_t> count = StoredValue<int32_t>(PrefKeys::coin_count, 0, problem);
    if (const auto& error = MyPlayerPrefs::LoadError()) {
        *problem = *error;
        return std::nullopt;
    }
    if (count && *count < 0) {
        *problem = "\"coin_count\" " + std::to_string(*count) + " is below 0";
        return std::nullopt;
    }
    if (count && !MyPlayerPrefs::HasKey(PrefKeys::coin_count) && MyPlayerPrefs::UnreadEntries().keyless > 0) {
        *problem = "it has entries too short to read, and the coin count may be one of them";
        return std::nullopt;
    }
    return count;
}

// Warnings about the earlier file name it; a value that is there but cannot be read costs only
// itself: 0 is used.
struct PrefsReader {
    Log& log;

    void Warn(const std::string& what) const { log.Warning(std::string(kPrefsSource.file) + ": " + what); }
    template <class T>
    T OrZero(const std::optional<T>& v, const std::string& why) const {
        if (!v) Warn(why + "; 0 is used");
        return v.value_or(T{});
    }

    // Coin i of the file, or nothing when its kind or position is there but unreadable (a coin of
    // the wrong kind, or in the wrong place, is worse than none). Missing ones are 0.
    std::optional<CoinData> Coin(int32_t i) const {
        auto key = [&](std::string_view suffix) { return PrefKeys::Coin(i, suffix); };
        std::string why;
        std::optional<int32_t> kind = StoredValue<int32_t>(key(PrefKeys::cointype), 0, &why);
        std::optional<float> pos[3];
        const std::string_view posKeys[3] = {PrefKeys::posx, PrefKeys::posy, PrefKeys::posz};
        for (int a = 0; a < 3 && kind; ++a)
            if (!(pos[a] = StoredValue<float>(key(posKeys[a]), 0.0f, &why))) break;
        if (!kind || !pos[0] || !pos[1] || !pos[2]) {
            Warn("coin " + std::to_string(i) + " is not restored: " + why);
            return std::nullopt;
        }
        for (std::string_view suffix : {PrefKeys::cointype, PrefKeys::prizetype, PrefKeys::prizesubtype})
            if (!MyPlayerPrefs::HasKey(key(suffix)) && !MyPlayerPrefs::UnreadEntries().values.count(key(suffix)))
                MyPlayerPrefs::GetInt(key(suffix), 0);  // enters the 0 it stands for
        CoinData c;
        c.CoinName = "Coin " + std::to_string(i);
        c.CoinType = *kind;
        c.PrizeType = OrZero(StoredValue<int32_t>(key(PrefKeys::prizetype), 0, &why), why);
        c.PrizeSubType = OrZero(StoredValue<int32_t>(key(PrefKeys::prizesubtype), 0, &why), why);
        c.PositionX = *pos[0], c.PositionY = *pos[1], c.PositionZ = *pos[2];
        auto rotation = [&](std::string_view suffix) {
            return OrZero(StoredValue<float>(key(suffix), 0.0f, &why), why);
        };
        c.RotationX = rotation(PrefKeys::rotx);
        c.RotationY = rotation(PrefKeys::roty);
        c.RotationZ = rotation(PrefKeys::rotz);
        c.RotationW = rotation(PrefKeys::rotw);
        return c;
    }

    void Coins(int32_t count, UserData& record) const {
        // Every coin has at least its kind key, so a count past the table's size is a damaged count.
        const size_t keys = MyPlayerPrefs::Table().size() + MyPlayerPrefs::UnreadEntries().values.size();
        if (static_cast<size_t>(count) > keys) {
            Warn("\"coin_count\" " + std::to_string(count) + " is more than its " + std::to_string(keys) +
                 " keys can hold; only those coins are read");
            count = static_cast<int32_t>(keys);
        }
        for (int32_t i = 0; i < count; ++i)
            if (std::optional<CoinData> c = Coin(i)) record.Coins.push_back(std::move(*c));
    }

    void Prizes(UserData& record) const {
        record.PrizeCollection = std::make_shared<PrizeRootTypeList>();
        for (int j = 0; j < kPrizeSets; ++j)
            for (int k = 0; k < kPrizePieces; ++k) {
                std::string key = PrefKeys::Prize(j, k), why;
                int32_t value = OrZero(StoredValue<int32_t>(key, 0, &why), why);
                *record.PrizeCollection->SubTypeList[static_cast<size_t>(j)].Count(k) = value;
                log.Info(key + ": " + std::to_string(value));
            }
    }
};

}  // namespace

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
    const std::string file = "\"" + saveManager->convetPath().string() + "\"";
    std::string problem;
    const std::optional<int32_t> count = PrefsCoinCount(&problem);
    if (!count) {
        log().Error(file + " is damaged (" + problem + "); it is kept aside and PlayerData.txt is read instead");
        saveManager->KeepDataAside();
        return false;
    }
    if (*count == 0) {
        log().Info("Coin count is not saved.");
        // A file without a table would take precedence at every start and hide the user-data file.
        if (saveManager->DeleteData()) log().Info(file + " holds no table and is deleted");
        return false;
    }

    UserData record;
    record.Mute = gm ? gm->Mute : false;
    record.Level = StoredCountText(PrefKeys::level);
    record.CoinsCount = StoredCountText(PrefKeys::available_coins);
    record.Score = StoredCountText(PrefKeys::score);
    const PrefsReader reader{log()};
    reader.Coins(*count, record);
    reader.Prizes(record);
    RepairUserData(record, log(), kPrefsSource);
    Apply(record, /*creditTimeAway=*/false);

    // The table now lives in the running game; the old file goes only once the new one holds it.
    prefsRetire_ = MyPlayerPrefs::UnreadEntries().empty() ? Retire::Delete : Retire::KeepAside;
    if (!SaveToUserData())
        log().Error(
            "PlayerPrefs.txt is kept: its table could not be written to PlayerData.txt; it goes at the "
            "first save that succeeds");
    return true;
}

void ReadWriteDataManager::RetirePrefsFile() {
    const std::string file = "\"" + saveManager->convetPath().string() + "\"";
    if (prefsRetire_ == Retire::KeepAside) {
        // What could not be read is in no other file: keep it for whoever wants to look.
        log().Warning(file + " is converted into PlayerData.txt, but some of its entries could not be read");
        saveManager->KeepDataAside();
    } else if (saveManager->DeleteData()) {
        log().Info(file + " is converted into PlayerData.txt and deleted");
    }
    prefsRetire_ = Retire::Nothing;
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

// Every save but the autosave is rare (pause, quit, a grant from outside the table): its backup is
// written with it, so the backup holds whatever was paid in, never only the file.
bool ReadWriteDataManager::SaveToUserData() { return Save(SaveManager::Backup::Now); }

bool ReadWriteDataManager::Save(SaveManager::Backup backup) {
    SetUp();
    GameManager* gm = gameManager.Get();
    if (!gm) return false;
    app().settings().SetString(SettingKeys::notification, gm->Notification ? "true" : "false");
    MyPlayerPrefs::SetBool(PrefKeys::notification, gm->Notification);
    std::optional<ScoreData> score;
    if (ScoreManager* s = scoreManager.Get()) score = s->GetScoreData();
    bool saved = saveManager->CteateData(*gm, score, PrizeManager::prizeList, backup);
    gm->Notification = StoredNotification();
    if (saved && prefsRetire_ != Retire::Nothing) RetirePrefsFile();
    if (saved) {
        saved_ = HeldNow();
        savedAt_ = app().clock.Time();
        nextSave_ = savedAt_ + kAutosaveSeconds;
    }
    return saved;
}

bool SaveTableNow(Scene& scene) {
    ReadWriteDataManager* data = scene.FindObjectOfType<ReadWriteDataManager>();
    return data && data->SaveToUserData();
}

}  // namespace bt::game
