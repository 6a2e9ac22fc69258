// User-data file: build the record from the table, write it atomically, read it back.
#include "game/persistence/SaveManager.h"

#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/AtomicFile.h"
#include "game/persistence/ExitTime.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"

namespace bt::game {

// Turns the running table into a record, writes it as text to the user-data file and its backup,
// and reads a stored record back. CteateData runs Build and then Write, which refreshes the backup
// at a pace kept in backedUpAt_, in game time. LoadData tries the file and then the backup, and
// leaves in fromBackup_ which one served; the record it returns still needs RepairUserData. The
// remaining methods look after the earlier preferences file. The log and the clock are held as
// plain pointers, so both must outlive this object.
SaveManager::SaveManager(std::filesystem::path dataFolder, Log& log, const Clock& clock)
    : dataFolder_(std::move(dataFolder)), log_(&log), clock_(&clock) {}

UserData SaveManager::Build(const GameManager& manager, const std::optional<ScoreData>& scoreData,
                            std::shared_ptr<PrizeRootTypeList> prizeList) const {
    UserData d;
    d.Mute = manager.Mute;
    d.PauseTime = manager.GetPauseTime();
    if (scoreData) {
        d.Level = scoreData->Level;
        d.CoinsCount = scoreData->CoinsCount;
        d.Score = scoreData->Score;
    }
    d.LastExitTime = SaveTime();
    d.PrizeCollection = std::move(prizeList);
    std::vector<CoinBase*> coins = manager.Coins();
    d.Coins.reserve(coins.size());
    for (size_t i = 0; i < coins.size(); ++i) {
        // Each pointer is dereferenced unchecked, so the manager's list must hold live coins for
        // the whole loop.
        const CoinBase& coin = *coins[i];
        glm::vec3 p = coin.transform().Position();
        glm::quat r = coin.transform().Rotation();
        CoinData c;
        c.CoinName = "Coin " + std::to_string(i);
        c.CoinType = static_cast<int32_t>(coin.cointType);
        c.PrizeType = static_cast<int32_t>(coin.prizeType);
        c.PrizeSubType = static_cast<int32_t>(coin.prizeSubType);
        c.PositionX = p.x, c.PositionY = p.y, c.PositionZ = p.z;
        c.RotationX = r.x, c.RotationY = r.y, c.RotationZ = r.z, c.RotationW = r.w;
        d.Coins.push_back(std::move(c));
    }
    return d;
}

bool SaveManager::CteateData(const GameManager& manager, const std::optional<ScoreData>& scoreData,
                             std::shared_ptr<PrizeRootTypeList> prizeList, Backup backup) {
    return Write(Build(manager, scoreData, std::move(prizeList)), backup);
}

std::filesystem::path SaveManager::backupPath() const { return BackupPath(savePath()); }

bool SaveManager::Write(const UserData& data, Backup backup) {
    // One text serves both files. When the first write fails the method returns before touching
    // the backup, which then still holds the last table that was stored. A backup that fails does
    // not change the result, because the table itself is on disk by then. Example: with the last
    // refresh at game time 100, a WhenDue write at 130 leaves the backup alone, and one at 160
    // refreshes it, as 60 seconds have passed.
    const std::string text = WriteUserDataText(data);
    std::string error;
    if (!WriteFileAtomic(savePath(), text, &error)) {
        log_->Error("The table was not saved: " + error);
        return false;
    }
    const double now = clock_->Time();
    if (backup == Backup::Now || !backedUpAt_ || now - *backedUpAt_ >= kBackupSeconds) {
        backedUpAt_ = now;  // a failing one is tried again in a minute, not at every autosave
        if (!WriteFileAtomic(backupPath(), text, &error)) log_->Warning("The table's backup was not saved: " + error);
    }
    return true;
}

namespace {

// "3 min 20 s", "2 h 5 min", "4 d 1 h": how long before now the backup was saved.
std::string AgeText(int64_t seconds) {
    // The two largest units are shown and the rest is cut off, not rounded: 7500 s gives 7500 /
    // 3600 = 2 h and 300 / 60 = 5 min.
    auto part = [](int64_t n, const char* unit) { return std::to_string(n) + " " + unit; };
    if (seconds < 60) return part(seconds, "s");
    if (seconds < 3600) return part(seconds / 60, "min") + " " + part(seconds % 60, "s");
    if (seconds < 86400) return part(seconds / 3600, "h") + " " + part(seconds % 3600 / 60, "min");
    return part(seconds / 86400, "d") + " " + part(seconds % 86400 / 3600, "h");
}

}  // namespace

std::optional<UserData> SaveManager::LoadData() {
    std::optional<UserData> data;
    const ReadCopy from = ReadFileOrBackup(
        savePath(), *log_,
        [&](const std::filesystem::path&, const std::string& text, std::string* problem) {
            // Assigned on every try, so a failed parse of the file leaves nothing behind that
            // could be taken for the backup's record.
            data = ParseUserDataText(text, *log_, problem);
            return data.has_value();
        },
        [&](const std::filesystem::path& copy, const std::string& problem) {
            log_->Error("\"" + copy.string() + "\" is damaged (" + problem + "); the table starts as without it");
        });
    fromBackup_ = from == ReadCopy::Backup;
    // Below this line data is dereferenced unchecked: ReadCopy::Backup has to mean that the parser
    // above accepted the backup's text.
    if (!fromBackup_) return data;
    // The credit for the time away counts from this moment, the backup's own.
    std::string when = "(its moment of saving cannot be read)";
    if (data->LastExitTime)
        if (auto saved = ParseExitTime(*data->LastExitTime)) {
            // Both moments are the device's local time, so a clock set back since the save gives a
            // negative age, which AgeText is not meant to print.
            const int64_t age = clock_->DeviceNow().ToSeconds() - saved->ToSeconds();
            when = "of " + *data->LastExitTime + (age >= 0 ? ", " + AgeText(age) + " ago" : " (later than now)");
        }
    log_->Warning("The table came from the previous save \"" + backupPath().string() + "\" " + when + ": \"" +
                  savePath().string() + "\" was missing or damaged");
    return data;
}

bool SaveManager::FirstPlay() const {
    std::error_code ec;
    return !std::filesystem::exists(savePath(), ec);
}

bool SaveManager::Convert() const {
    std::error_code ec;
    return std::filesystem::exists(convetPath(), ec);
}

bool SaveManager::DeleteData() {
    std::error_code ec;
    std::filesystem::remove(convetPath(), ec);
    if (ec) log_->Error("Could not delete \"" + convetPath().string() + "\": " + ec.message());
    // Removing a file that is not there is no error, so the answer comes from looking again: a
    // second call also returns true.
    return !Convert();
}

bool SaveManager::KeepDataAside() { return KeepAside(convetPath(), *log_).has_value(); }

std::string SaveManager::SaveTime() const { return FormatExitTime(clock_->DeviceNow()); }

}  // namespace bt::game
