/*
 * Runs coroutines across frames. start() takes the handle out of its Routine, stores it in a State
 * and resumes it up to its first wait; each co_await then writes its wait into that State, and the
 * two resume passes compare it with the scheduler's clock. Ended entries are only marked done, and
 * collect() erases them when no resume is in progress, so indexes into states_ hold during a pass.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"

namespace zs {

void Routine::promise_type::unhandled_exception() {
    Log::info("a routine threw an exception; stopping the game");
    std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool RoutineHandle::running() const {
    return RoutineScheduler::instance().isRunning(serial);
}

void wait::Awaiter::await_suspend(Routine::Handle h) {
    Routine::State* s = h.promise().state;
    RoutineScheduler& scheduler = RoutineScheduler::instance();
    s->wait = kind;
    // Stamped so that due() can refuse the wait for the rest of this frame: one begun in frame 10
    // is first considered in frame 11, even for zero seconds.
    s->waitFrame = scheduler.frame();
    if (kind == Routine::Wait::Seconds) s->wakeTime = scheduler.scaledTime() + amount;
    if (kind == Routine::Wait::RealSeconds) s->wakeTime = scheduler.realTime() + amount;
    s->condition = std::move(condition);
    s->awaitedSerial = awaitedSerial;
}

RoutineScheduler& RoutineScheduler::instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineHandle RoutineScheduler::start(Routine routine, ObjectId owner) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<Routine::State>();
    state->handle = routine.release();
    // Must be set before the first resume, because await_suspend() reaches the State through it.
    state->handle.promise().state = state.get();
    state->owner = owner;
    state->serial = nextSerial_++;
    // The routine may start others while it runs and so reallocate states_; the State itself is on
    // the heap and does not move.
    Routine::State* raw = state.get();
    states_.push_back(std::move(state));
    resume(*raw);
    return {raw->serial};
}

void RoutineScheduler::resume(Routine::State& state) {
    // Resumes nest when a routine starts another one, so the outer routine is put back afterwards.
    Routine::State* previous = current_;
    current_ = &state;
    state.running = true;
    state.wait = Routine::Wait::None;
    ++depth_;
    state.handle.resume();
    --depth_;
    state.running = false;
    current_ = previous;
    if (state.handle.done()) state.done = true;
    // stop() can only set the flag on a running routine, since a coroutine may be destroyed only
    // while suspended. Here it is suspended again. One that ended by itself keeps its handle until
    // collect().
    if (state.cancelled && !state.done) {
        state.handle.destroy();
        state.handle = {};
        state.done = true;
    }
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& s : states_)
        if (s->serial == handle.serial && !s->done) {
            s->cancelled = true;
            if (!s->running) {
                s->handle.destroy();
                s->handle = {};
                s->done = true;
            }
        }
}

void RoutineScheduler::stopAllOf(ObjectId owner) {
    for (auto& s : states_)
        if (s->owner == owner && !s->done) stop({s->serial});
}

bool RoutineScheduler::isRunning(uint64_t serial) const {
    if (serial == 0) return false;
    for (auto& s : states_)
        if (s->serial == serial) return !s->done && !s->cancelled;
    return false;
}

bool RoutineScheduler::due(const Routine::State& s) const {
    if (s.waitFrame >= frame_) return false;
    switch (s.wait) {
        case Routine::Wait::Seconds:
            // The microsecond of slack keeps rounding in the summed frame times from delaying a
            // wake by a whole frame.
            return scaledTime_ + 1e-6 >= s.wakeTime;
        case Routine::Wait::RealSeconds:
            return realTime_ + 1e-6 >= s.wakeTime;
        case Routine::Wait::NextFrame:
            return true;
        case Routine::Wait::Until:
            return !s.condition || s.condition();
        case Routine::Wait::Routine:
            // Serial 0 and serials already collected count as ended, so waiting for a finished
            // routine does not hang.
            return !isRunning(s.awaitedSerial);
        default:
            return false;
    }
}

void RoutineScheduler::resumeFrameWaits(uint64_t frame, double scaledTime, double realTime) {
    setClock(frame, scaledTime, realTime);
    // Routines started during the pass lie past n; they have already run to their first wait.
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::State& s = *states_[i];
        if (s.done || s.running) continue;
        if (!s.owner.empty() && !Registry::get(s.owner)) {
            stop({s.serial});
            continue;
        }
        if (due(s)) resume(s);
    }
    collect();
}

void RoutineScheduler::resumeEndOfFrame() {
    size_t n = states_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::State& s = *states_[i];
        // No waitFrame check here: a wait begun in this frame's Update resumes in the same frame.
        // One begun during this pass is already behind i and stays for the next.
        if (s.done || s.running || s.wait != Routine::Wait::EndOfFrame) continue;
        if (!s.owner.empty() && !Registry::get(s.owner)) {
            stop({s.serial});
            continue;
        }
        resume(s);
    }
    collect();
}

void RoutineScheduler::collect() {
    if (depth_ > 0) return;
    states_.erase(std::remove_if(states_.begin(), states_.end(),
                                 [](const std::unique_ptr<Routine::State>& s) {
                                     if (!s->done) return false;
                                     if (s->handle) s->handle.destroy();
                                     return true;
                                 }),
                  states_.end());
}

void RoutineScheduler::clear() {
    for (auto& s : states_)
        if (s->handle && !s->running) s->handle.destroy();
    states_.clear();
    // The clock starts again with the engine's: a routine started before the
    // next frame must not wait against the old frame count and time.
    setClock(0, 0, 0);
}

}  // namespace zs
