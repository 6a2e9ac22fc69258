// The user-data file "PlayerData.txt" in the data folder: the table written at every save and read
// at start, its backup beside it ("PlayerData.txt.prev", the same text as a recent save), plus the
// path of the earlier scheme's "PlayerPrefs.txt".
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/persistence/UserData.h"
#include "game/table/Types.h"

namespace bt {
class Clock;
class Log;
}  // namespace bt

namespace bt::game {

class GameManager;

class SaveManager {
public:
    static constexpr const char* kFileName = "PlayerData.txt";
    static constexpr const char* kPrefsFileName = "PlayerPrefs.txt";

    // The longest (in game time) a save leaves the backup as it was: between two refreshes the
    // file is written alone, so an autosave every few seconds costs one write, not two.
    static constexpr double kBackupSeconds = 60.0;

    // When a write refreshes the backup as well: once its minute is up (and at the first write),
    // or now (a save at pause or quit, or of a grant from outside the table).
    enum class Backup { WhenDue, Now };

    // The clock gives the device's local time for the moment of saving, and the game time that
    // paces the backup.
    SaveManager(std::filesystem::path dataFolder, Log& log, const Clock& clock);

    std::filesystem::path savePath() const { return dataFolder_ / kFileName; }
    std::filesystem::path backupPath() const;
    std::filesystem::path convetPath() const { return dataFolder_ / kPrefsFileName; }

    // The record of the table: switches, the time since the last tap, every coin in list order
    // ("Coin 0", "Coin 1", ...), purse, score and level (none without a score manager), the prize
    // collection (the same object) and the time of saving.
    UserData Build(const GameManager& manager, const std::optional<ScoreData>& scoreData,
                   std::shared_ptr<PrizeRootTypeList> prizeList) const;
    // Builds and writes the record; false (logged) when the file could not be written, in which
    // case the previous file is untouched.
    bool CteateData(const GameManager& manager, const std::optional<ScoreData>& scoreData,
                    std::shared_ptr<PrizeRootTypeList> prizeList, Backup backup = Backup::WhenDue);
    bool SaveData(const GameManager& manager, const std::optional<ScoreData>& scoreData,
                  std::shared_ptr<PrizeRootTypeList> prizeList) {
        return CteateData(manager, scoreData, std::move(prizeList));
    }
    // Atomically: the old file or the new one, never half. The backup only after the file, with
    // the same text; a backup that cannot be written is logged and tried again at the next write.
    bool Write(const UserData& data, Backup backup = Backup::WhenDue);

    // The stored record, not yet repaired; nothing when there is no file. A file that cannot be
    // read, is not JSON or not a JSON object is kept aside as "PlayerData.txt.bad" (numbered when
    // that is taken) with an error line, and counts as no file. Then (as when there is no file)
    // the backup is read, with a warning saying so and how old it is; a damaged one is kept aside
    // the same way.
    std::optional<UserData> LoadData();
    bool LoadedFromBackup() const { return fromBackup_; }

    bool FirstPlay() const;  // no user-data file yet
    bool Convert() const;    // an earlier preferences file is there
    bool DeleteData();       // removes the preferences file; true when it is gone
    bool KeepDataAside();    // renames a damaged preferences file as KeepAside does; true when done

    std::string SaveTime() const;  // the device's local time now, as written into the file

private:
    std::filesystem::path dataFolder_;
    Log* log_;
    const Clock* clock_;
    bool fromBackup_ = false;
    std::optional<double> backedUpAt_;  // game time of the last refresh (or try) of the backup
};

}  // namespace bt::game
