#pragma once
// Keeps the running tweens of one engine and advances them in the frame's
// tween step (after LateUpdate, before destroys are applied). Install once
// where the engine is made; the runner lives as long as the engine's hook.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/tween/Tween.h"

namespace horde {

class Engine;
class Object;

class TweenRunner {
public:
    // Makes a runner for this engine and puts its Step in the tweens hook. A
    // second call for the same engine keeps the runner already there.
    static TweenRunner& Install(Engine& engine);
    // The runner of the current engine, or nullptr when none was installed.
    static TweenRunner* Current();
    // The same, installing one first if the current engine's tween hook is
    // free; nullptr (after logging why) when there is no engine or the hook
    // is taken by something else.
    static TweenRunner* CurrentOrInstall();

    explicit TweenRunner(Engine& engine) : m_engine(&engine) {}

    // One frame: scaled tweens by Time::deltaTime, unscaled ones by
    // Time::unscaledDeltaTime. Tweens made during the step (from callbacks)
    // first move in the next one.
    void Step();

    Tween Add(std::shared_ptr<detail::TweenCore> core);
    // Each returns how many tweens it stopped. Killing a scene object also kills
    // the tweens of its components.
    int Kill(const Object* target, bool complete);
    int Kill(std::string_view id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    size_t ActiveCount() const;

    Engine& engine() const { return *m_engine; }

private:
    template <class Match> int KillWhere(Match&& match, bool complete);
    void Sweep();

    Engine* m_engine;
    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
    int m_stepDepth = 0;
};

} // namespace horde
