// The charge lives in the indicator image (clamped by it); nothing of the bell is saved.
#include "game/table/Bell.h"

#include "engine/gui/Image.h"
#include "engine/platform/App.h"
#include "game/table/GameManager.h"
#include "game/table/SoundManager.h"

namespace bt::game {

void Bell::Awake() {
    gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager) log().Error("GameManager is not found!");
    if (!Indicator) log().Error("Indicator is not assigned!");
    OriginalSize = transform().localScale;
    animNumber = 1;
    Flag = false;
}

float Bell::Charge() const { return Indicator ? Indicator->FillAmount() : 0.0f; }

void Bell::Decrement() {
    Image* indicator = Indicator.Get();
    if (!indicator || indicator->FillAmount() == 1.0f) return;
    indicator->SetFillAmount(indicator->FillAmount() +
                             static_cast<float>(app().clock.DeltaTime()) * SpeedDecrement / 100.0f);
}

void Bell::Increment() {
    if (Image* indicator = Indicator.Get()) indicator->SetFillAmount(indicator->FillAmount() - kPressCost);
}

void Bell::SetPress() {
    if (Indicator && Charge() >= kPressCost) {
        if (GameManager* gm = gameManager.Get()) {
            gm->VibroCollisionCount = 20;
            gm->VibrateMainBet();
        }
        Increment();
        if (SoundManager::instance)
            SoundManager::instance->PlayPointSound(SoundType::Sound_Shake, transform().Position());
    }
    transform().localScale = OriginalSize;
}

void Bell::Update() {
    if (!Indicator) return;
    float charge = Charge();
    if (charge >= kPressCost && !Flag) {
        Flag = true;
        StartCoroutine(Pulse());
    } else if (charge < kPressCost && Flag) {
        StopAllCoroutines();
        Flag = false;
    }
}

// Hiding the bell ends its pulse; it forgets being ready too, so that shown again with the charge
// still there it pulses again instead of standing still, maybe shrunk, until the charge runs low.
void Bell::OnDisable() {
    StopAllCoroutines();
    Flag = false;
}

Task Bell::Pulse() {
    while (Flag) {
        co_await WaitSeconds{0.35};
        if (animNumber == 1) {
            transform().localScale = transform().localScale / 1.2f;
            animNumber = 2;
        } else if (animNumber == 2) {
            transform().localScale = OriginalSize;
            animNumber = 1;
        }
    }
}

}  // namespace bt::game
