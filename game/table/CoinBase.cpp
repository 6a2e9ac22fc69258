// Coin collisions: landing sound, then fate by the other object's name, then the giant landing.
#include "game/table/CoinBase.h"

#include "engine/render/Renderer.h"
#include "game/table/CoinManager.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

// Decides how a coin on the table ends, by the name of what it touches or by a call to Lose. Each
// ending sets gone_ before anything else, takes the coin off GameManager's list, counts it as won
// or lost, and destroys the object last. The managers looked up in Awake may be missing, so every
// use checks for null.
void CoinBase::Awake() {
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager is not found!");
    soundManager = scene().FindObjectOfType<SoundManager>();
    if (!soundManager) log().Error("SoundManager is not found!");
    coinManager = scene().FindObjectOfType<CoinManager>();
    if (!coinManager) log().Error("CoinManager is not found!");
}

// An empty result is not remembered: a coin without a Rigidbody is searched again on each call.
Rigidbody* CoinBase::Body() const {
    if (Rigidbody* body = body_.Get()) return body;
    body_ = gameObject().GetComponent<Rigidbody>();
    return body_.Get();
}

void CoinBase::OnCollisionEnter(const Collision& collision) {
    if (gone_) return;
    GameObject* other = collision.other.Get();
    if (!other) return;

    if (cointType == CoinType::Normal && soundManager && !soundIsPlay) {
        // One landing sound per coin. GameManager sets the flag beforehand on the coins it lays
        // out itself, which keeps them silent.
        soundIsPlay = true;
        soundManager->PlayPointSound(SoundType::Sound_CoinOnTable, transform().Position());
    }

    const std::string& name = other->name;
    // A substring test, so a longer name still matches. The loss trough's name does not contain
    // this one, so the two branches stay apart.
    if (name.find("Receivecoin_Bet") != std::string::npos) {
        // Without a CoinManager the coin is not collected and stays on the table.
        if (CoinManager* cm = coinManager.Get()) {
            gone_ = true;
            cm->OnCoinCollected(this);
            if (SoundManager* sm = soundManager.Get())
                sm->PlayPointSound(SoundManager::GetSoundTypeOfCoin(*this), transform().Position());
            if (GameManager* gm = gameManager.Get()) {
                gm->RemoveCoin(this);
                gm->counts.won++;
            }
            // Comes last, because the reward and the sound above still read the coin's kind and
            // position.
            scene().Destroy(gameObject());
        }
    } else if (name.find("ReceiveFailedcoin_Bet") != std::string::npos) {
        gone_ = true;
        if (GameManager* gm = gameManager.Get()) {
            gm->RemoveCoin(this);
            gm->counts.lost++;
        }
        scene().Destroy(gameObject());
    }

    if (cointType == CoinType::GiantCoin && !collisionProcessed) {
        // Only the first contact shakes the table; the 10 below selects the giant's own offsets in
        // GameManager::Vibrating.
        collisionProcessed = true;
        if (GameManager* gm = gameManager.Get()) {
            gm->VibroCollisionCount = 10;
            gm->VibrateMainBet();
        }
    }
}

void CoinBase::Lose() {
    if (gone_) return;
    gone_ = true;
    if (GameManager* gm = gameManager.Get()) {
        gm->RemoveCoin(this);
        gm->counts.lost++;
    }
    scene().Destroy(gameObject());
}

void CoinBase::EnableParticle(bool enable) {
    for (const char* childName : {"BonusParticle", "PrizeParticle"})
        if (GameObject* child = gameObject().FindChild(childName))
            if (auto* particles = child->GetComponent<ParticleSystem>()) particles->emitting = enable;
}

}  // namespace bt::game
