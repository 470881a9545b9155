#pragma once
// One running tween and the handle game code holds on to it. Tweens are made
// by the functions in Tweens.h and advanced by the TweenRunner once a frame,
// after LateUpdate. Every setting returns the handle again, so they chain:
//
//     Tweens::Move(transform(), {3, 0}, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// A handle is cheap to copy; a default one refers to nothing and ignores
// every call. The tween itself lives on in the runner whether or not a
// handle is kept.
#include <functional>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/tween/Ease.h"

namespace horde {

class GameObject;

enum class LoopType {
    Restart,     // every loop runs start -> end
    Yoyo,        // loops alternate start -> end, end -> start
    Incremental, // every loop carries on from where the last one ended
};

namespace detail {

// What every tween kind shares: timing, loops, callbacks and its target. The
// kinds fill in Begin (read the start value, once the delay is over) and
// Apply (write the value for an eased progress).
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // [SECTION] Settings
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool paused = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    ObjectId target; // zero: no target, nothing to outlive; set with SetTarget
    std::string id;
    // The scene object the target is or belongs to, found once when the target is
    // set (null for a target that is neither). Only read while `target` resolves,
    // which keeps it alive: a component's object outlives it.
    const GameObject* targetObject = nullptr;
    bool targetIsComponent = false;
    void SetTarget(const Object* object);

    // [SECTION] State
    double elapsed = 0; // seconds since it was made, delay included
    bool begun = false; // start values read
    bool active = true; // false once complete, killed or its target died
    int completedLoops = 0;

    // The target still exists in the life the tween was made for, and is not about to go.
    bool TargetAlive() const;
    // Advances by dt seconds of its own clock (scaled or unscaled).
    void Advance(double dt);
    // Ends it. With complete, a finite tween is first sent to its end value and OnComplete runs.
    void Kill(bool complete);

protected:
    // Reads the start value. Called once, when the delay is over.
    virtual void Begin() = 0;
    // Writes the value for an eased progress (0 start, 1 end). `cycle` is the
    // loop number for incremental loops and 0 otherwise.
    virtual void Apply(float progress, int cycle) = 0;

private:
    void Finish();
    void ApplyEnd();
};

} // namespace detail

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    // [SECTION] Settings, chainable
    Tween SetEase(Ease ease);
    // Seconds to wait before starting; the start value is read when it is over.
    Tween SetDelay(float seconds);
    // loops: how many times to play, -1 for ever. A Yoyo pair of loops ends where it began.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled time, so it carries on while the game is paused.
    Tween SetUpdate(bool unscaled);
    // Runs after every step that changed the value, the last one included.
    Tween OnUpdate(std::function<void()> fn);
    // Runs once, when the last loop ends (or on Kill(true)).
    Tween OnComplete(std::function<void()> fn);
    // Ties the tween to an object: it stops by itself when the object is
    // destroyed or starts a new life, and Tweens::Kill(object) finds it.
    Tween SetTarget(const Object* target);
    Tween SetId(std::string id);

    // [SECTION] Control
    // Stops it; with complete, a tween with finite loops first jumps to its end
    // value and runs OnComplete. Tweens that loop for ever have no end: they just stop.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // [SECTION] State
    bool IsActive() const;  // neither finished nor killed nor orphaned
    bool IsPlaying() const; // active, not paused and past its delay
    float Duration() const; // of one loop
    float Elapsed() const;  // seconds since it started, delay excluded
    int CompletedLoops() const;
    bool Valid() const { return m_core != nullptr; }

private:
    std::shared_ptr<detail::TweenCore> m_core;
};

} // namespace horde
