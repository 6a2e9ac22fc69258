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
                             std::shared_ptr<PrizeRootTypeList> prizeList) {
    return Write(Build(manager, scoreData, std::move(prizeList)));
}

bool SaveManager::Write(const UserData& data) {
    std::string error;
    if (WriteFileAtomic(savePath(), WriteUserDataText(data), &error)) return true;
    log_->Error("The table was not saved: " + error);
    return false;
}

std::optional<UserData> SaveManager::LoadData() {
    const std::filesystem::path path = savePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string problem;
    auto text = ReadFile(path, &problem);
    std::optional<UserData> data;
    if (text) data = ParseUserDataText(*text, *log_, &problem);
    if (data) return data;
    log_->Error("\"" + path.string() + "\" is damaged (" + problem + "); the table starts as without it");
    KeepAside(path, *log_);
    return std::nullopt;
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
    return !Convert();
}

bool SaveManager::KeepDataAside() { return KeepAside(convetPath(), *log_).has_value(); }

std::string SaveManager::SaveTime() const { return FormatExitTime(clock_->DeviceNow()); }

}  // namespace bt::game
