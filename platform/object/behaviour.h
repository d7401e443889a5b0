#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/arg.h"
#include "platform/core/routine.h"
#include "platform/object/component.h"

namespace zs {

// A component with code. The engine calls its lifecycle methods at fixed
// moments of the frame (see docs/architecture.md); override the ones needed.
// Operations reached by name (delayed calls, animation events, routines
// started by name, effects called with a position) are registered in
// bindNames(), which runs for every instance, copies included.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Pointer pressed and released on this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // Pointer events on interface objects.
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    // Routines belong to this behaviour and end with it.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Delayed calls by name, in seconds of scaled time.
    void invoke(std::string_view name, float delay);
    void invokeRepeating(std::string_view name, float delay, float rate);
    void cancelInvoke(std::string_view name = {});
    bool isInvoking(std::string_view name) const;

    // Calls an operation registered under `name`; false when there is none.
    bool callByName(std::string_view name, const Arg& arg = {});
    bool hasName(std::string_view name) const;

protected:
    virtual void bindNames() {}
    void bindMethod(std::string name, std::function<void()> method);
    void bindOperation(std::string name, std::function<void(const Arg&)> operation);
    void bindRoutine(std::string name, std::function<Routine()> factory);

private:
    friend class Engine;
    friend class GameObject;
    void ensureNamesBound();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool namesBound_ = false;
    size_t engineSlot_ = 0;
    std::unordered_map<std::string, std::function<void(const Arg&)>> operations_;
    std::unordered_map<std::string, std::function<Routine()>> routineFactories_;
    std::unordered_map<std::string, std::vector<RoutineHandle>> namedRoutines_;
};

template <class Derived>
using BehaviourT = ComponentT<Derived, Behaviour>;

}  // namespace zs
