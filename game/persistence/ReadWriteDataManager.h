// The table snapshot: saved when the app pauses, the escape key is pressed or the table is
// disabled, and between those whenever the purse, score, level, prizes or bonus coins changed (at most
// kAutosaveSeconds of play later, so a crash or a kill loses no more) and at least every
// kRefreshSeconds; restored before the first frame (from the backup beside the file when the file
// is missing or damaged, and then written again at once). An earlier scheme's "PlayerPrefs.txt" takes precedence once:
// it is converted into the running table, written as the user-data file and only then deleted (kept aside when some of
// it could not be read). When that write fails the file goes at the first later save that succeeds, so its old table
// never replaces a newer one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "game/persistence/SaveManager.h"

namespace bt::game {

class CoinManager;
class GameManager;
class PrizeManager;
class ScoreManager;
class SoundManager;
struct UserData;

class ReadWriteDataManager : public Cloneable<ReadWriteDataManager, Behaviour> {
public:
    // The peers are found here, so they are known before the table controller's Start asks
    // for the restore.
    void Awake() override;
    void OnDestroy() override;
    // The save between pauses, when what the player holds changed.
    void Update() override;

    static constexpr double kAutosaveSeconds = 2.0;
    // After a save that failed (logged), the next try between pauses waits this long.
    static constexpr double kAutosaveRetrySeconds = 60.0;
    // The longest a running table goes unwritten: the cold-start credit after a kill counts from
    // the last write, so it pays at most one coin of the time the table ran.
    static constexpr double kRefreshSeconds = 60.0;

    // True when a stored table was taken over (from either form); false leaves the fresh layout
    // to the caller. Always sets the table's notification switch from the stored settings.
    bool LoadFromUserData();
    // Writes the user-data file and its backup; false (logged) when the file could not be written.
    bool SaveToUserData();
    // The conversion of "PlayerPrefs.txt"; true when it held a table. The file is deleted once
    // its table is safely in the user-data file, or at once when its coin count is 0 or missing.
    // A file that cannot be read, or whose count is there but unreadable, is kept aside with an
    // error line and the user-data file is read instead.
    bool LoadFromPlayerPrefs();
    // The purse text after the cold-start credit for the time since `time`.
    std::string AddCoinsFromTime(const std::optional<std::string>& _count, const std::optional<std::string>& time);

    SaveManager* Saves() const { return saveManager.get(); }

private:
    void SetUp();
    bool Save(SaveManager::Backup backup);
    void Apply(const UserData& data, bool creditTimeAway);
    void RestoreCoin(int kind, int prizeType, int prizeSubType, const glm::vec3& pos, const glm::quat& rot);
    bool StoredNotification() const;
    void RetirePrefsFile();

    // What a save keeps of the player's winnings: the purse, score and level texts, the prizes, and
    // the bonus and prize coins on the table (a random bonus turns up without touching the purse).
    struct Held {
        std::string level, purse, score;
        std::vector<int32_t> prizes;
        std::vector<int32_t> bonusCoins;  // kind, set and piece of each coin but the plain ones
        bool notification = true;         // the menu's switch, stored in the settings by a save
        bool operator==(const Held&) const = default;
    };
    Held HeldNow() const;
    bool started_ = false;       // the first frame came
    std::optional<Held> saved_;  // as the file holds it; none before the first frame or the first save
    double nextSave_ = 0;        // game time at which a change may be saved
    double savedAt_ = 0;         // game time of the last write (or of the start)

    // What becomes of the converted preferences file at the next save that succeeds.
    enum class Retire { Nothing, Delete, KeepAside };
    Retire prefsRetire_ = Retire::Nothing;

    Ref<GameManager> gameManager;
    Ref<SoundManager> soundManager;
    Ref<CoinManager> coinManager;
    std::shared_ptr<SaveManager> saveManager;
    Ref<ScoreManager> scoreManager;
    Ref<PrizeManager> prizeManager;
    bool setUp_ = false;
};

// Writes the table of the scene's data manager now; false when there is none or the write failed.
// For a grant whose "done" mark goes to the stored settings at once: the purse must reach the disk
// with it, or a kill before the next save keeps the mark and loses the coins for good.
bool SaveTableNow(Scene& scene);

}  // namespace bt::game
