// One coin on the table: its kind, its prize set and piece, and its fate, decided by what its
// collider touches (collector, loss trough, the table).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "game/table/Types.h"

namespace bt::game {

class CoinManager;
class GameManager;
class SoundManager;

class CoinBase : public Cloneable<CoinBase, Behaviour> {
public:
    CoinType cointType = CoinType::Normal;
    PrizeType prizeType = PrizeType::Prize1;
    PrizeSubType prizeSubType = PrizeSubType::PrizeSub_1;
    bool soundIsPlay = false;
    bool collisionProcessed = false;
    bool droppedByTap = false;  // counted as dropped, not created

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;

    void EnableParticle(bool enable);
    void EnableGiantProcessed(bool enable) { collisionProcessed = enable; }

    // A coin has one fate: once collected, lost or replaced, later contacts do nothing.
    bool Gone() const { return gone_; }
    void MarkGone() { gone_ = true; }
    // Takes the coin off the table as lost (troughs, out of the cabinet, a broken position).
    void Lose();
    // The coin's own Rigidbody (looked up once), or null.
    Rigidbody* Body() const;

private:
    Ref<GameManager> gameManager;
    Ref<SoundManager> soundManager;
    Ref<CoinManager> coinManager;
    mutable Ref<Rigidbody> body_;
    bool gone_ = false;
};

}  // namespace bt::game
