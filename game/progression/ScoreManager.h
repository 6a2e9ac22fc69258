// The purse, score and level. Their only store is the text of three labels: every operation
// parses a label, computes, and writes the text back.
#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "game/table/Types.h"

namespace bt {
class Image;
class Text;
}  // namespace bt

namespace bt::game {

class InfoViewManager;

class ScoreManager : public Cloneable<ScoreManager, Behaviour> {
public:
    static ScoreManager* instance;

    Ref<Text> CoinsCount;
    Ref<Text> Level;
    Ref<Text> Score;
    Ref<Image> ScoreTexture;
    float MaxScaleScoreTexture = 1;  // unused
    int targetStartScore = 100;      // unused
    int currentLevelMaxCoins = 0;
    int oldLevelMaxCoins = 0;
    int nGiantCount = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name) override;

    void SetScoreCoinsUp(int count);
    void SetCoinsCount();
    void SetPartyCoinsCount(int count);
    int GetCoinsCount() const;
    int GetLevelMaxCoinsCount() const { return currentLevelMaxCoins; }
    static int LevelWidth(int level);
    int CalculateLevelCoins(int level) const { return currentLevelMaxCoins + LevelWidth(level); }
    int CalculateOldMaxCoinsCount(int level) const { return currentLevelMaxCoins - LevelWidth(level); }
    int SetLevel();
    void LevelUp(int count, int currentLevelCoins);
    void SetScoreTexture(int level, int coins, int levelCoins);
    void InitLevelBar();
    bool isBasicLevel();
    void SetScoreLoadData(const std::optional<ScoreData>& scoreData);
    ScoreData GetScoreData() const;

private:
    Ref<InfoViewManager> infoViewManager;
};

}  // namespace bt::game
