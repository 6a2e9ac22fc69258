// Purse, score and level arithmetic on label texts. A label that does not parse throws, which
// ends the running callback with a logged error and leaves what was already written.
#include "game/progression/ScoreManager.h"

#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "engine/platform/App.h"
#include "game/progression/InfoViewManager.h"
#include "game/table/SoundManager.h"
#include "game/table/TextFormat.h"

namespace bt::game {

// Keeps purse, score and level as label text and moves the level on when the score reaches its
// end. Score points enter through SetScoreCoinsUp, which rewrites the "score/end" label and the
// bar and calls LevelUp at the end value; purse coins go through SetPartyCoinsCount and leave the
// score alone. The score is a running total that does not restart with a level, so the bar works
// out where the current level began from currentLevelMaxCoins. That field has to match the end in
// the label, which loading and levelling up both see to.
ScoreManager* ScoreManager::instance = nullptr;

namespace {

// The text before the first "/" (all of it when there is none).
std::string_view BeforeSlash(const std::string& s) {
    // The view points into the caller's string, so it must be parsed before that label is
    // rewritten.
    auto slash = s.find('/');
    return slash == std::string::npos ? std::string_view(s) : std::string_view(s).substr(0, slash);
}

}  // namespace

void ScoreManager::Awake() {
    instance = this;
    infoViewManager = scene().FindObjectOfType<InfoViewManager>();
    if (!infoViewManager) log().Error("InfoViewManager is not found!");
}

void ScoreManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The name must stay equal to the key in OnMessage, which maps it to the method.
void ScoreManager::Start() { Invoke("InitLevelBar", 1.0); }

bool ScoreManager::OnMessage(std::string_view name) {
    return Dispatch(*this, name, {{"InitLevelBar", &ScoreManager::InitLevelBar}});
}

// Points needed within one level: 100 for level 1, 103 for level 2, 106 for level 3. The ends add
// up to 100, 203 and 309.
int ScoreManager::LevelWidth(int level) { return level > 1 ? 3 * level + 97 : 100; }

void ScoreManager::SetScoreCoinsUp(int count) {
    Text* score = Score.Get();
    if (!score) {
        log().Error("Score Label is NotConvertedAttribute assigned!");
        return;
    }
    int s = ParseInt(BeforeSlash(score->text));
    if (count > 3) log().Info("&&&&&& COINS : <" + std::to_string(s) + "> {" + std::to_string(s + count) + "}");
    int total = s + count;
    int level = Level ? ParseInt(Level->text) : 0;
    SetScoreTexture(level, total, currentLevelMaxCoins);
    score->text = std::to_string(total) + "/" + std::to_string(currentLevelMaxCoins);
    // With "95/100" at level 1, 5 more points first give "100/100" and a full bar; LevelUp then
    // makes it level 2, "100/203" and an empty bar.
    if (total >= currentLevelMaxCoins) {
        // Each new level gets a fresh allowance for isBasicLevel.
        nGiantCount = 0;
        LevelUp(total, currentLevelMaxCoins);
        if (InfoViewManager* info = infoViewManager.Get()) info->ViewLevelUp();
    }
}

void ScoreManager::SetCoinsCount() { SetPartyCoinsCount(1); }

// Adds to the purse rather than replacing its value.
void ScoreManager::SetPartyCoinsCount(int count) {
    Text* purse = CoinsCount.Get();
    if (!purse) {
        log().Error("CoinsCount Label is NotConvertedAttribute assigned!");
        return;
    }
    purse->text = std::to_string(ParseInt(purse->text) + count);
}

int ScoreManager::GetCoinsCount() const {
    Text* purse = CoinsCount.Get();
    if (!purse) {
        log().Error("CoinsCount Label is NotConvertedAttribute assigned!");
        return 0;
    }
    return ParseInt(purse->text);
}

int ScoreManager::SetLevel() {
    Text* level = Level.Get();
    if (!level) {
        log().Error("Level Label is NotConvertedAttribute assigned!");
        return 0;
    }
    int next = ParseInt(level->text) + 1;
    level->text = std::to_string(next);
    return next;
}

void ScoreManager::LevelUp(int count, int /*currentLevelCoins*/) {
    int l = Level ? ParseInt(Level->text) : 0;
    // The level is read before SetLevel raises the label, so l + 1 is the level being entered:
    // from level 1 the end becomes 100 + 103 = 203.
    int end = currentLevelMaxCoins + LevelWidth(l + 1);
    int newLevel = SetLevel();
    if (Text* score = Score.Get()) score->text = std::to_string(count) + "/" + std::to_string(end);
    // Must be set before SetScoreTexture, which takes the level's start from this field.
    currentLevelMaxCoins = end;
    SetScoreTexture(newLevel, count, end);
    if (SoundManager::instance)
        SoundManager::instance->PlayPointSound(SoundType::Sound_Levelup, transform().Position());
}

void ScoreManager::SetScoreTexture(int level, int coins, int levelCoins) {
    oldLevelMaxCoins = CalculateOldMaxCoinsCount(level);
    // At level 2 with 150 of 203 the start is 203 - 103 = 100, so the fill is 50 / 103, about
    // 0.49. The casts keep this from being an integer division.
    float fill = static_cast<float>(coins - oldLevelMaxCoins) / static_cast<float>(levelCoins - oldLevelMaxCoins);
    if (Image* bar = ScoreTexture.Get()) bar->SetFillAmount(fill);
}

void ScoreManager::InitLevelBar() {
    if (!Score || !Level) return;
    const std::string& text = Score->text;
    auto slash = text.find('/');
    int score = ParseInt(BeforeSlash(text));
    int end = slash == std::string::npos ? 0 : ParseInt(std::string_view(text).substr(slash + 1));
    SetScoreTexture(ParseInt(Level->text), score, end);
}

bool ScoreManager::isBasicLevel() {
    // The ends run 100, 203, 309, 418, so this holds for levels 1 to 3 only.
    if (currentLevelMaxCoins >= 310) return false;
    if (app().random.Range(0, 3) != 1) return false;
    // Allows four successes a level, as the count goes up only when true is returned.
    if (nGiantCount > 3) return false;
    ++nGiantCount;
    return true;
}

void ScoreManager::SetScoreLoadData(const std::optional<ScoreData>& data) {
    Text* level = Level.Get();
    Text* purse = CoinsCount.Get();
    Text* score = Score.Get();
    // All three labels are needed before the first write, so a missing one leaves the others
    // untouched.
    if (!level || !purse || !score) {
        log().Error("Score Label is NotConvertedAttribute assigned!");
        return;
    }
    if (data) {
        level->text = data->Level;
        purse->text = data->CoinsCount;
        score->text = data->Score;
        // A saved score without an end gets one here, so the parsing below finds a slash in either
        // branch.
        if (score->text.find('/') == std::string::npos)
            score->text += "/" + std::to_string(CalculateLevelCoins(ParseInt(level->text)));
    } else {
        level->text = "1";
        log().Error("^^CHANGED HERE^^");
        purse->text = "30";
        score->text = "0/100";
    }
    const std::string& text = score->text;
    auto slash = text.find('/');
    int s = ParseInt(std::string_view(text).substr(0, slash));
    int end = ParseInt(std::string_view(text).substr(slash + 1));
    // Set before the bar is drawn, since SetScoreTexture derives the level's start from it.
    currentLevelMaxCoins = end;
    SetScoreTexture(ParseInt(level->text), s, end);
}

ScoreData ScoreManager::GetScoreData() const {
    // The raw texts are returned, in the form SetScoreLoadData takes back; a missing label gives
    // an empty string.
    return {Level ? Level->text : std::string(), CoinsCount ? CoinsCount->text : std::string(),
            Score ? Score->text : std::string()};
}

}  // namespace bt::game
