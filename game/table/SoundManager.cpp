// Cue playback through the app's audio device.
#include "game/table/SoundManager.h"

#include "engine/platform/App.h"
#include "game/table/CoinBase.h"
#include "game/table/GameManager.h"

namespace bt::game {

// Turns a cue type into a clip name and hands it to the audio device as a one-shot at full volume.
// Requests by type resolve their clip through GetClip, while PlayCue takes a cue name directly.
// All three play calls ask Audible first, so the table controller's switch silences them together.
// Awake publishes the shared instance and finds that controller.
SoundManager* SoundManager::instance = nullptr;

// The table is indexed by the enum's number, so its order must follow SoundType; a value outside 0
// to 11 yields the name of Sound_None.
std::string_view SoundTypeName(SoundType type) {
    static constexpr std::string_view names[kSoundTypeCount] = {
        "Sound_None",           "Sound_BonusXPCollected", "Sound_CoinOnTable",
        "Sound_CoinCollected",  "Sound_GiantActivated",   "Sound_Levelup",
        "Sound_PrizeGenerated", "Sound_Regeneration",     "Sound_PrizeCollected",
        "Sound_Shake",          "Sound_OpenWall",         "Sound_CloseWall"};
    int i = static_cast<int>(type);
    return i >= 0 && i < kSoundTypeCount ? names[i] : std::string_view("Sound_None");
}

void SoundManager::Awake() {
    instance = this;
    gameManager = scene().FindObjectOfType<GameManager>();
}

void SoundManager::OnDestroy() {
    // Clears the pointer only if it is still ours, so a manager that woke later keeps its place.
    if (instance == this) instance = nullptr;
}

void SoundManager::UseDefaultClips() {
    std::string* clips[] = {&BonusCollected, &CoinTable,      &CoinCollected, &GiantActivated,
                            &LevelUp,        &PrizeGenerated, &Regeneration,  &PrizeCollected,
                            &Shake,          &OpenWall,       &CloseWall};
    // The list leaves out Sound_None, hence the shift by one: i = 2 is CoinCollected and takes the
    // name of type 3, Sound_CoinCollected.
    for (int i = 0; i < 11; ++i) *clips[i] = std::string(SoundTypeName(static_cast<SoundType>(i + 1)));
}

const std::string* SoundManager::GetClip(SoundType type) const {
    // The leading null holds the place of Sound_None, so type 9 lands on Shake. The result points
    // into this object's own string.
    const std::string* clips[] = {nullptr,         &BonusCollected, &CoinTable,      &CoinCollected,
                                  &GiantActivated, &LevelUp,        &PrizeGenerated, &Regeneration,
                                  &PrizeCollected, &Shake,          &OpenWall,       &CloseWall};
    int i = static_cast<int>(type);
    if (i <= 0 || i >= kSoundTypeCount) return nullptr;
    const std::string* clip = clips[i];
    return clip->empty() ? nullptr : clip;
}

bool SoundManager::Audible() const {
    GameManager* gm = gameManager.Get();
    // Falls back to the shared controller when the one found in Awake is gone or was never found;
    // with neither, nothing plays.
    if (!gm) gm = GameManager::instance;
    return gm && gm->Mute;
}

void SoundManager::PlayPointSound(SoundType type, const glm::vec3& pos) {
    const std::string* clip = GetClip(type);
    if (!Audible() || !clip) return;
    app().audio().PlayOneShot(*clip, pos, 1.0f);
}

void SoundManager::AudioPlay(SoundType type) {
    // The engine's one-shot player stands for the temporary audio source on our own object.
    const std::string* clip = GetClip(type);
    if (!Audible() || !clip) return;
    app().audio().PlayOneShot(*clip, transform().Position(), 1.0f);
}

void SoundManager::PlayCue(std::string_view cue) {
    if (Audible() && !cue.empty()) app().audio().PlayOneShot(cue, transform().Position(), 1.0f);
}

SoundType SoundManager::GetSoundTypeOfCoin(const CoinBase& coin) {
    switch (coin.cointType) {
        case CoinType::Normal:
            return SoundType::Sound_CoinCollected;
        case CoinType::XP15:
            return SoundType::Sound_BonusXPCollected;
        case CoinType::GiantCoin:
            // GetClip gives null for Sound_None, so this coin stays silent if its type is passed
            // to a play call.
            return SoundType::Sound_None;
        case CoinType::CoinPrize:
            return SoundType::Sound_PrizeCollected;
        case CoinType::CoinWall:
            return SoundType::Sound_OpenWall;
        default:
            return SoundType::Sound_CoinOnTable;
    }
}

float SoundManager::GetPrizeSoundLenght() const {
    // The length does not depend on the sound switch; only an unnamed clip gives 0.
    return PrizeCollected.empty() ? 0.0f : app().audio().CueLength(PrizeCollected);
}

float SoundManager::GetLevelUpSoundLenght() const { return LevelUp.empty() ? 0.0f : app().audio().CueLength(LevelUp); }

}  // namespace bt::game
