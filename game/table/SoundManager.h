// Sound cues: one clip per SoundType, played once at a world position while the table's sound
// switch is on.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bt::game {

class CoinBase;
class GameManager;

enum class SoundType : int32_t {
    Sound_None = 0,
    Sound_BonusXPCollected = 1,
    Sound_CoinOnTable = 2,
    Sound_CoinCollected = 3,
    Sound_GiantActivated = 4,
    Sound_Levelup = 5,
    Sound_PrizeGenerated = 6,
    Sound_Regeneration = 7,
    Sound_PrizeCollected = 8,
    Sound_Shake = 9,
    Sound_OpenWall = 10,
    Sound_CloseWall = 11,
};
inline constexpr int kSoundTypeCount = 12;
std::string_view SoundTypeName(SoundType type);

class SoundManager : public Cloneable<SoundManager, Behaviour> {
public:
    static SoundManager* instance;

    // Clip names (cue assets); empty means the clip is missing and the cue is silent.
    std::string BonusCollected, CoinTable, CoinCollected, GiantActivated, LevelUp, PrizeGenerated, Regeneration,
        PrizeCollected, Shake, OpenWall, CloseWall;

    void Awake() override;
    void OnDestroy() override;

    void PlayPointSound(SoundType type, const glm::vec3& pos);
    void AudioPlay(SoundType type);
    // A cue of the screens beside the table's (the wheel's clicks and win), at this object while
    // the table's sound switch is on.
    void PlayCue(std::string_view cue);
    const std::string* GetClip(SoundType type) const;  // null for none
    static SoundType GetSoundTypeOfCoin(const CoinBase& coin);
    float GetPrizeSoundLenght() const;
    float GetLevelUpSoundLenght() const;

    // Every clip named after its cue, as the scene sets them.
    void UseDefaultClips();

private:
    bool Audible() const;
    Ref<GameManager> gameManager;
};

}  // namespace bt::game
