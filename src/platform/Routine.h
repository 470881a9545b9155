#pragma once
// Timed routines on C++20 coroutines. A member function returning Routine can
// co_await WaitForSeconds (scaled), WaitForSecondsRealtime (unscaled),
// NextFrame, WaitUntil/WaitWhile a condition, or another Routine. Started with
// Component::StartCoroutine; it runs at once up to its first wait, resumes in
// the frame's routine step, and is stopped when its owner is disabled.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace horde {

class Routine {
public:
    enum class WaitKind { None, Scaled, Unscaled, Frame, Until, While, Child };
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0; // scaled or unscaled seconds, by kind
        long frame = 0;    // the frame the wait began in
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child; // a nested routine being awaited
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }
    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return bool(m_handle); }

    // co_await on a nested routine: the parent waits until the child finishes.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    Handle m_handle;
};

namespace detail {
struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
} // namespace detail

inline detail::WaitAwaiter WaitForSeconds(double seconds) { return {Routine::WaitKind::Scaled, seconds, {}}; }
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) { return {Routine::WaitKind::Unscaled, seconds, {}}; }
inline detail::WaitAwaiter NextFrame() { return {Routine::WaitKind::Frame, 0, {}}; }
inline detail::WaitAwaiter WaitUntil(std::function<bool()> c) { return {Routine::WaitKind::Until, 0, std::move(c)}; }
inline detail::WaitAwaiter WaitWhile(std::function<bool()> c) { return {Routine::WaitKind::While, 0, std::move(c)}; }

// Id of a started routine, for StopCoroutine.
struct RoutineId {
    unsigned long value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

} // namespace horde
