// Tween stepping and the easing curves.
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace bt {

// Progress outside 0..1 is clamped first, so an early or late t holds at the curve's end values.
// Only OutBack leaves 0..1 in between.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Two parabolas that meet at t = 0.5: 0.25 gives 0.125, and its mirror 0.75 gives
            // 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(glm::pi<float>() * t);
        case Ease::OutBack: {
            constexpr float s = 1.70158f;  // overshoots by about a tenth
            float u = t - 1.0f;
            // At t = 0, u is -1 and the terms cancel to 0; at t = 1, u is 0 and the result is 1.
            // Past about t = 0.37 the bracket turns positive, so the value runs above 1 before
            // settling back.
            return 1.0f + u * u * ((s + 1.0f) * u + s);
        }
    }
    return t;
}

// Fills in the id and start time that the callers below pass as 0. Ids count up from 1, which
// keeps 0 free to mean no tween.
TweenId TweenManager::Add(Tween tween) {
    tween.id = nextId_++;
    tween.start = scene_->Time();
    // This may move the whole list in memory, so no reference to a tween can be held across a
    // callback that may add one.
    tweens_.push_back(std::move(tween));
    return tweens_.back().id;
}

// The start position is captured now, not at the first Update. Other tweens on the object keep
// running; where two write the same value, the one later in the list wins each step.
TweenId TweenManager::MoveTo(GameObject& object, const glm::vec3& worldTarget, float seconds, Ease ease,
                             Callback onComplete) {
    return Add({0, Kind::Move, object.Ref(), object.transform().Position(), worldTarget, 0, seconds, ease, 0, 0,
                std::move(onComplete)});
}

TweenId TweenManager::LocalMoveTo(GameObject& object, const glm::vec3& localTarget, float seconds, Ease ease,
                                  Callback onComplete) {
    return Add({0, Kind::LocalMove, object.Ref(), object.transform().localPosition, localTarget, 0, seconds, ease, 0, 0,
                std::move(onComplete)});
}

TweenId TweenManager::ScaleTo(GameObject& object, const glm::vec3& localScale, float seconds, Ease ease,
                              Callback onComplete) {
    return Add({0, Kind::Scale, object.Ref(), object.transform().localScale, localScale, 0, seconds, ease, 0, 0,
                std::move(onComplete)});
}

TweenId TweenManager::PunchScale(GameObject& object, const glm::vec3& punch, float seconds, int vibrato,
                                 float elasticity, Callback onComplete) {
    // A punch asked for again while the same one runs is ignored: asking every frame pulses
    // the object steadily instead of restarting it from a swung scale.
    vibrato = std::max(vibrato, 1);
    // Both values are normalised before the search, so a repeated request with vibrato 0 still
    // matches the running punch that was stored with 1.
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    for (const Tween& t : tweens_)
        if (!t.dead && t.kind == Kind::Punch && t.object == object.Ref() && t.to == punch && t.seconds == seconds &&
            t.vibrato == vibrato && t.elasticity == elasticity)
            return t.id;
    return Add({0, Kind::Punch, object.Ref(), object.transform().localScale, punch, 0, seconds, Ease::Linear, vibrato,
                elasticity, std::move(onComplete)});
}

// Works from the stored end points and never from the object's present value, so the result at a
// given t does not depend on how many steps led there.
void TweenManager::Apply(const Tween& tween, GameObject& object, float t) {
    Transform& tr = object.transform();
    if (tween.kind == Kind::Punch) {
        // Kill with complete = true also passes 1, so a punch cut short that way returns to its
        // start scale too.
        if (t >= 1.0f) {
            tr.localScale = tween.from;
            return;
        }
        // vibrato half-swings under a linearly falling envelope; swings back past the start
        // are scaled by the elasticity.
        float swing = std::sin(glm::pi<float>() * static_cast<float>(tween.vibrato) * t);
        // With vibrato 2, elasticity 0.5 and t = 0.75 the sine is -1, so swing becomes -0.5 and
        // the envelope of 0.25 leaves -0.125 of the punch.
        if (swing < 0) swing *= tween.elasticity;
        tr.localScale = tween.from + tween.to * (swing * (1.0f - t));
        return;
    }
    // The end takes the target itself, free of rounding in the mix. Before that OutBack may return
    // more than 1, which carries the value past the target.
    glm::vec3 value = t >= 1.0f ? tween.to : glm::mix(tween.from, tween.to, Evaluate(tween.ease, t));
    switch (tween.kind) {
        case Kind::Move:
            tr.SetPosition(value);
            break;
        case Kind::LocalMove:
            tr.localPosition = value;
            break;
        case Kind::Scale:
            tr.localScale = value;
            break;
        case Kind::Punch:
            break;
    }
}

// The tween is marked dead before its callback runs, so IsRunning is already false inside it and a
// nested Kill cannot finish it twice. Removal is left to Sweep.
void TweenManager::Finish(Tween& tween, bool callBack) {
    tween.dead = true;
    if (!callBack || !tween.onComplete) return;
    Callback done = std::move(tween.onComplete);  // the vector may grow while it runs
    // An exception must not leave here: it would end Update early, with updating_ still set and
    // the remaining tweens not stepped.
    try {
        done();
    } catch (const std::exception& e) {
        scene_->log().Error(std::string("Tween completion callback failed: ") + e.what());
    } catch (...) {
        scene_->log().Error("Tween completion callback failed");
    }
}

void TweenManager::Update(double now) {
    // While this is set Sweep does nothing, so a Kill from a callback only marks tweens and the
    // indices below count stay valid.
    updating_ = true;
    const size_t count = tweens_.size();  // tweens added by callbacks wait for the next Update
    for (size_t i = 0; i < count; ++i) {
        if (tweens_[i].dead) continue;
        GameObject* object = tweens_[i].object.Get();
        if (!object || object->MarkedForDestroy()) {
            tweens_[i].dead = true;
            continue;
        }
        double elapsed = now - tweens_[i].start;
        // A start of 10 and a length of 2 seconds give 0.25 at time 10.5. A length of zero or less
        // finishes at the first Update, without a division.
        float t = tweens_[i].seconds > 0 ? static_cast<float>(elapsed / tweens_[i].seconds) : 1.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        // The value is applied before Finish, so the callback finds the object at its end state.
        Apply(tweens_[i], *object, t);
        if (t >= 1.0f) Finish(tweens_[i], true);
    }
    // Must be cleared before Sweep, which would otherwise keep the dead tweens.
    updating_ = false;
    Sweep();
}

void TweenManager::Kill(const GameObject& object, bool complete) {
    ObjectRef ref = object.Ref();
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead || !(tweens_[i].object == ref)) continue;
        if (complete)
            if (GameObject* live = tweens_[i].object.Get()) Apply(tweens_[i], *live, 1.0f);
        // Without complete the callback is dropped uncalled. With it the callback runs even when
        // the object can no longer be reached and nothing was applied.
        Finish(tweens_[i], complete);
    }
    Sweep();
}

void TweenManager::Kill(TweenId id, bool complete) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].id != id || tweens_[i].dead) continue;
        if (complete)
            if (GameObject* object = tweens_[i].object.Get()) Apply(tweens_[i], *object, 1.0f);
        Finish(tweens_[i], complete);
        // Ids are unique, so there is nothing more to find.
        break;
    }
    Sweep();
}

void TweenManager::KillAll() {
    // Marks instead of clearing, because a callback may call this while Update is walking the
    // list. No callbacks run and no end values are applied.
    for (Tween& t : tweens_) t.dead = true;
    Sweep();
}

void TweenManager::Sweep() {
    // Erasing shifts later tweens down, which would upset Update's index and count.
    if (!updating_) std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

size_t TweenManager::Count() const {
    // Dead tweens can linger until Update ends, so the list's size would count too many.
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

bool TweenManager::IsTweening(const GameObject& object) const {
    ObjectRef ref = object.Ref();
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.object == ref; });
}

bool TweenManager::IsRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.id == id; });
}

}  // namespace bt
