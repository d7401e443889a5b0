/*
 * Lets a behaviour's methods and routines be reached by name. Names map to operations or routine
 * factories, which are bound on the first call or start by name. Routines run in the shared
 * scheduler under this behaviour's id, and timed calls wait in the engine's invocation list.
 * Handles of routines started by name are also kept here, so that they can be stopped by name.
 */
#include "platform/object/behaviour.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/engine/engine.h"
#include "platform/object/game_object.h"

namespace zs {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; the engine is told nothing.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (enabled)
        Engine::get().behaviourActivated(this);
    else
        Engine::get().behaviourDeactivated(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::ensureNamesBound() {
    if (namesBound_) return;
    // Set before binding, so a bindNames() that itself calls by name does not recurse.
    namesBound_ = true;
    bindNames();
}

void Behaviour::bindMethod(std::string name, std::function<void()> method) {
    operations_[std::move(name)] = [m = std::move(method)](const Arg&) { m(); };
}

void Behaviour::bindOperation(std::string name, std::function<void(const Arg&)> operation) {
    operations_[std::move(name)] = std::move(operation);
}

void Behaviour::bindRoutine(std::string name, std::function<Routine()> factory) {
    routineFactories_[std::move(name)] = std::move(factory);
}

bool Behaviour::hasName(std::string_view name) const {
    std::string key(name);
    return operations_.contains(key) || routineFactories_.contains(key);
}

bool Behaviour::callByName(std::string_view name, const Arg& arg) {
    ensureNamesBound();
    std::string key(name);
    if (auto it = operations_.find(key); it != operations_.end()) {
        auto operation = it->second;  // the call may rebind names
        operation(arg);
        return true;
    }
    // An operation wins over a routine of the same name, and a routine does not receive the
    // argument.
    if (routineFactories_.contains(key)) {
        startRoutine(name);
        return true;
    }
    return false;
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    return RoutineScheduler::instance().start(std::move(routine), id());
}

RoutineHandle Behaviour::startRoutine(std::string_view name) {
    ensureNamesBound();
    auto it = routineFactories_.find(std::string(name));
    if (it == routineFactories_.end()) {
        Log::info("StartCoroutine: no routine named \"" + std::string(name) + "\"");
        return {};
    }
    RoutineHandle handle = startRoutine(it->second());
    auto& list = namedRoutines_[std::string(name)];
    // Ended routines are dropped at each start, so the list does not grow with every restart. One
    // that has already ended by now is not stored at all.
    std::erase_if(list, [](const RoutineHandle& h) { return !h.running(); });
    if (handle.running()) list.push_back(handle);
    return handle;
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    RoutineScheduler::instance().stop(handle);
}

void Behaviour::stopRoutine(std::string_view name) {
    auto it = namedRoutines_.find(std::string(name));
    if (it == namedRoutines_.end()) return;
    // Reaches only routines started by name; one started from a Routine object needs its handle or
    // stopAllRoutines().
    for (RoutineHandle h : it->second) RoutineScheduler::instance().stop(h);
    it->second.clear();
}

void Behaviour::stopAllRoutines() {
    RoutineScheduler::instance().stopAllOf(id());
    namedRoutines_.clear();
}

void Behaviour::invoke(std::string_view name, float delay) {
    invokeRepeating(name, delay, 0);
}

void Behaviour::invokeRepeating(std::string_view name, float delay, float rate) {
    // The due time is absolute: a delay of 0.5 at time 10 is stored as 10.5. A rate of 0 makes the
    // same entry as invoke().
    Engine::get().invocations().push_back(
        {Ref<Behaviour>(this), std::string(name), Time::time() + delay, rate, false});
}

void Behaviour::cancelInvoke(std::string_view name) {
    // Entries are marked, not erased, so the list keeps its size and order here. An empty name
    // matches every call of this behaviour.
    for (auto& call : Engine::get().invocations())
        if (call.target == this && (name.empty() || call.name == name)) call.cancelled = true;
}

bool Behaviour::isInvoking(std::string_view name) const {
    for (auto& call : Engine::get().invocations())
        if (!call.cancelled && call.target.id() == id() && (name.empty() || call.name == name))
            return true;
    return false;
}

}  // namespace zs
