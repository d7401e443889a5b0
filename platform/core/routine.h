#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/object/object.h"

namespace zs {

class RoutineScheduler;

// A routine: a C++20 coroutine that runs across frames and pauses at its
// waits. Write it as a member function returning Routine and start it with
// Behaviour::startRoutine; it runs at once up to its first wait.
//
//   Routine Fall() {
//       co_await wait::seconds(0.2f);
//       co_await wait::endOfFrame();
//   }
class Routine {
public:
    struct State;
    struct promise_type {
        State* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };

    struct State {
        Handle handle;
        ObjectId owner;
        uint64_t serial = 0;
        Wait wait = Wait::None;
        double wakeTime = 0;
        uint64_t waitFrame = 0;  // frame in which the wait began
        std::function<bool()> condition;
        uint64_t awaitedSerial = 0;
        bool running = false;
        bool done = false;
        bool cancelled = false;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_{};
};

// Identifies a started routine, for stopping it or waiting for it to end.
struct RoutineHandle {
    uint64_t serial = 0;
    bool running() const;
};

namespace wait {

struct Awaiter {
    Routine::Wait kind;
    double amount = 0;
    std::function<bool()> condition;
    uint64_t awaitedSerial = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Seconds of scaled time (time scale 0 holds it).
inline Awaiter seconds(float s) {
    return {Routine::Wait::Seconds, s, {}, 0};
}
// Seconds of unscaled time.
inline Awaiter realSeconds(float s) {
    return {Routine::Wait::RealSeconds, s, {}, 0};
}
// Resumes in the next frame's routine step.
inline Awaiter nextFrame() {
    return {Routine::Wait::NextFrame, 0, {}, 0};
}
// Resumes at the end of this frame, after drawing.
inline Awaiter endOfFrame() {
    return {Routine::Wait::EndOfFrame, 0, {}, 0};
}
// Checked once a frame in the routine step, from the next frame on.
inline Awaiter until(std::function<bool()> condition) {
    return {Routine::Wait::Until, 0, std::move(condition), 0};
}
// Waits until another routine has ended.
inline Awaiter routine(RoutineHandle other) {
    return {Routine::Wait::Routine, 0, {}, other.serial};
}

}  // namespace wait

// Holds every running routine; the engine drives it from the frame loop.
class RoutineScheduler {
public:
    static RoutineScheduler& instance();

    RoutineHandle start(Routine routine, ObjectId owner);
    void stop(RoutineHandle handle);
    void stopAllOf(ObjectId owner);
    bool isRunning(uint64_t serial) const;

    // Resumes the routines whose seconds, next-frame, condition or routine
    // waits are due. Waits begun in this frame wait for the next one.
    void resumeFrameWaits(uint64_t frame, double scaledTime, double realTime);
    // Resumes the end-of-frame waits begun before this call.
    void resumeEndOfFrame();

    void clear();
    size_t count() const { return states_.size(); }

    // Used by the awaiters.
    static Routine::State* current() { return current_; }
    uint64_t frame() const { return frame_; }
    double scaledTime() const { return scaledTime_; }
    double realTime() const { return realTime_; }
    void setClock(uint64_t frame, double scaledTime, double realTime) {
        frame_ = frame;
        scaledTime_ = scaledTime;
        realTime_ = realTime;
    }

private:
    void resume(Routine::State& state);
    bool due(const Routine::State& state) const;
    void collect();

    std::vector<std::unique_ptr<Routine::State>> states_;
    uint64_t nextSerial_ = 1;
    uint64_t frame_ = 0;
    double scaledTime_ = 0, realTime_ = 0;
    int depth_ = 0;
    static inline Routine::State* current_ = nullptr;
};

}  // namespace zs
