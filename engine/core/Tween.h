// Tweens: an object moved or scaled towards a target over a time, or its scale punched, driven
// once a frame by game time. One TweenManager per scene; the app calls Update(now) each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"

namespace bt {

class GameObject;
class Scene;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };
float Evaluate(Ease ease, float t);                    // t in [0, 1]; 0 -> 0 and 1 -> 1 for every ease
inline constexpr Ease kDefaultEase = Ease::InOutSine;  // starts and stops gently

using TweenId = uint64_t;  // 0 is never a tween

class TweenManager {
public:
    using Callback = std::function<void()>;

    // Tweens start at the scene's game time when they are made; exceptions thrown by completion
    // callbacks are logged to the scene's log.
    explicit TweenManager(Scene& scene) : scene_(&scene) {}
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenId MoveTo(GameObject& object, const glm::vec3& worldTarget, float seconds, Ease ease = kDefaultEase,
                   Callback onComplete = {});
    TweenId LocalMoveTo(GameObject& object, const glm::vec3& localTarget, float seconds, Ease ease = kDefaultEase,
                        Callback onComplete = {});
    TweenId ScaleTo(GameObject& object, const glm::vec3& localScale, float seconds, Ease ease = kDefaultEase,
                    Callback onComplete = {});
    // Shakes the local scale about its present value by up to `punch`: `vibrato` swings that
    // die away linearly; elasticity (0..1) is how far each swing goes back past the start.
    // Ends exactly on the start scale.
    TweenId PunchScale(GameObject& object, const glm::vec3& punch, float seconds, int vibrato = 10,
                       float elasticity = 1.0f, Callback onComplete = {});

    // Stops tweens where they are; with complete = true they jump to their end and call back.
    void Kill(const GameObject& object, bool complete = false);
    void Kill(TweenId id, bool complete = false);
    void KillAll();
    bool IsTweening(const GameObject& object) const;
    bool IsRunning(TweenId id) const;
    size_t Count() const;  // running tweens

    // Steps every tween to game time `now`. A tween whose object is gone or being destroyed
    // stops without calling back. Tweens made by a callback first move at the next Update.
    void Update(double now);

private:
    enum class Kind { Move, LocalMove, Scale, Punch };
    struct Tween {
        TweenId id;
        Kind kind;
        ObjectRef object;
        glm::vec3 from, to;  // Punch: from = start scale, to = punch
        double start;
        float seconds;
        Ease ease;
        int vibrato;
        float elasticity;
        Callback onComplete;
        bool dead = false;
    };
    TweenId Add(Tween tween);
    static void Apply(const Tween& tween, GameObject& object, float t);  // t in [0, 1]
    void Finish(Tween& tween, bool callBack);
    void Sweep();  // drops finished tweens, unless an Update is walking the list

    Scene* scene_;
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace bt
