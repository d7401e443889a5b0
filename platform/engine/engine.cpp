/*
 * Owns the game's objects, runs each frame in a fixed order and takes behaviours from Awake to
 * OnDestroy. Attaching a behaviour lists it in behaviours_ and activates it, or queues that while
 * a batch is open; enabling queues it for Start, and the update passes call only started ones.
 * Callbacks may create or destroy objects, so these passes stop at a count taken beforehand,
 * queues are swapped out before they are worked through, and freed behaviours leave null slots
 * until compactBehaviours() closes them.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <map>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace zs {

namespace {
std::map<std::string, Engine::SceneBuilder, std::less<>>& sceneTable() {
    // Built on first use, so a scene can be registered during static initialisation, whatever the
    // order of the source files.
    static std::map<std::string, Engine::SceneBuilder, std::less<>> table;
    return table;
}
}  // namespace

Engine& Engine::get() {
    static Engine engine;
    return engine;
}

void Engine::addHook(Phase phase, std::string name, Hook hook) {
    // Names are unique across all phases: adding one again replaces the hook, possibly moving it
    // to another phase, but keeps its place in the list and so its order among the hooks of a
    // phase.
    for (auto& h : hooks_)
        if (h.name == name) {
            h = {phase, std::move(name), std::move(hook)};
            return;
        }
    hooks_.push_back({phase, std::move(name), std::move(hook)});
}

void Engine::runHooks(Phase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) hooks_[i].hook();
}

// One frame. Each step says why it sits where it does.
void Engine::frame(float unscaledDelta) {
    // A requested scene change happens between frames, never inside one.
    switchSceneIfPending();
    // The clock moves first so that every step below sees this frame's time.
    Time::advance(unscaledDelta);
    // Set here although resumeFrameWaits() sets it again: a routine started in Start or Update
    // must stamp its wait with this frame's number and time, or it would resume too early.
    RoutineScheduler::instance().setClock(Time::frameCount(), Time::time(), Time::unscaledTime());
    // Behaviours created since the last frame start before anything updates.
    runStarts();
    // Pointer and interface events reach colliders and widgets before Update reads them.
    runHooks(Phase::Input);
    // Physics-rate work, every 0.02 s of scaled time.
    runFixedSteps();
    runUpdates();
    // Delayed calls and routines resume after Update, in that order.
    runInvocations();
    RoutineScheduler::instance().resumeFrameWaits(Time::frameCount(), Time::time(),
                                                  Time::unscaledTime());
    // Tweens and clips move objects after game logic has run this frame.
    runHooks(Phase::Animate);
    runLateUpdates();
    // The picture of the frame, then what waits for the end of the frame.
    runHooks(Phase::Draw);
    RoutineScheduler::instance().resumeEndOfFrame();
    runHooks(Phase::EndOfFrame);
    // Destruction comes last so that every step above saw live objects.
    flushDestroyed();
    Input::endFrame();
}

// ---------------------------------------------------------------- lifecycle

template <class F>
void Engine::forEachLiveBehaviour(F&& f) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Tested right before each call, since an earlier behaviour in the same pass may have
        // destroyed or disabled this one. Null slots belong to behaviours already freed.
        if (!b || b->isDestroying() || !b->started_ || !b->isActiveAndEnabled()) continue;
        f(b);
    }
}

void Engine::runStarts() {
    // Starts may create objects whose own Start waits for the next frame.
    std::vector<Ref<Behaviour>> starting;
    starting.swap(pendingStart_);
    for (auto& ref : starting) {
        Behaviour* b = ref.get();
        // A behaviour disabled and enabled again before its Start is queued twice; started_ is set
        // before the call, so the second entry is dropped here.
        if (!b || b->started_ || b->isDestroying()) continue;
        if (!b->isActiveAndEnabled()) continue;  // queued again when enabled
        b->started_ = true;
        b->Start();
    }
}

void Engine::runFixedSteps() {
    // The remainder carries over. At 1/60 s a frame, the first adds 0.0167 and runs no step; the
    // second reaches 0.0333, runs one and leaves 0.0133. A long frame runs several.
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // The small slack lets a step run when rounding leaves the sum just under 0.02; the
    // accumulator may then end slightly below zero.
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        forEachLiveBehaviour([](Behaviour* b) { b->FixedUpdate(); });
    }
}

void Engine::runUpdates() {
    forEachLiveBehaviour([](Behaviour* b) { b->Update(); });
}

void Engine::runLateUpdates() {
    forEachLiveBehaviour([](Behaviour* b) { b->LateUpdate(); });
}

void Engine::runInvocations() {
    // Calls scheduled by the methods run here lie past n and wait for the next frame.
    size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invocations_[i].cancelled || invocations_[i].due > Time::time() + 1e-6) continue;
        // Copied because the method called below may schedule more calls and move the vector's
        // storage.
        Invocation call = invocations_[i];
        // The next due time counts from the last one, so repeats do not drift: due at 1.00 with
        // rate 0.5 and called at 1.01, it is next due at 1.50. A late repeat catches up by one
        // call per frame.
        if (call.repeatRate > 0)
            invocations_[i].due += call.repeatRate;
        else
            invocations_[i].cancelled = true;
        Behaviour* target = call.target.get();
        if (!target) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (!target->callByName(call.name))
            Log::info("Invoke: no method named \"" + call.name + "\"");
    }
    std::erase_if(invocations_, [](const Invocation& c) { return c.cancelled; });
}

void Engine::behaviourAttached(Behaviour* b) {
    b->ensureNamesBound();
    // Must equal the index in behaviours_, because freeing a behaviour finds its entry through it.
    b->engineSlot_ = behaviours_.size();
    behaviours_.push_back(b);
    if (!b->gameObject()->activeInHierarchy()) return;
    // Inside a batch, Awake waits until the outermost batch ends and so sees everything the batch
    // built.
    if (batchDepth_ > 0)
        pendingActivation_.push_back(Ref<Behaviour>(b));
    else
        behaviourActivated(b);
}

void Engine::behaviourActivated(Behaviour* b) {
    if (b->isDestroying()) return;
    // Awake runs once, even for a disabled behaviour, as long as its object is active. The flag
    // goes up first so that a nested activation does not repeat the call.
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
    // Tested after Awake, which may have disabled the behaviour or deactivated its object.
    // enabledCalled_ pairs each OnEnable with one OnDisable.
    if (b->enabled_ && !b->enabledCalled_ && b->gameObject()->activeInHierarchy()) {
        b->enabledCalled_ = true;
        b->OnEnable();
        if (!b->started_) pendingStart_.push_back(Ref<Behaviour>(b));
    }
}

void Engine::behaviourDeactivated(Behaviour* b) {
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->OnDisable();
    }
}

void Engine::endBatch() {
    // Batches nest, and only the last one to end activates. The depth is 0 by then, so behaviours
    // attached from within an Awake are activated at once.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Behaviour>> activating;
    activating.swap(pendingActivation_);
    for (auto& ref : activating)
        if (Behaviour* b = ref.get())
            if (b->gameObject()->activeInHierarchy()) behaviourActivated(b);
}

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    Registry::add(raw);
    // The object's place in objects_; destroyNow() relies on it and updates it when it moves an
    // object.
    raw->engineIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) raw->transform().setParent(parent, false);
    return raw;
}

void Engine::collectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    // Parents come before their children and the root is first, which copySubtree() uses when it
    // returns the front copy.
    out.push_back(root);
    for (Transform* child : root->transform().children()) collectSubtree(child->gameObject(), out);
}

GameObject* Engine::copySubtree(const GameObject& original, Registry::RemapTable& table) {
    // Two passes: first every object and component of the subtree gets its
    // new id, so that handles copied in the second pass can be remapped.
    std::vector<GameObject*> sources;
    collectSubtree(const_cast<GameObject*>(&original), sources);
    std::vector<GameObject*> copies;
    for (GameObject* src : sources) {
        GameObject* copy = createObject(src->name);
        copy->tag = src->tag;
        copy->active_ = src->active_;
        table[src->id().index] = copy->id();
        copies.push_back(copy);
        for (auto& c : src->components_) table[c->id().index] = Registry::reserve();
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        GameObject* src = sources[i];
        GameObject* copy = copies[i];
        if (i > 0) {
            GameObject* srcParent = src->transform().parent()->gameObject();
            // sources and copies run in parallel: if the parent is sources[2], its copy is
            // copies[2]. The links are set directly, so the local values below are copied without
            // any conversion.
            auto it = std::find(sources.begin(), sources.end(), srcParent);
            copy->transform().parent_ = &copies[it - sources.begin()]->transform();
            copy->transform().parent_->children_.push_back(&copy->transform());
        }
        copy->transform().localPosition_ = src->transform().localPosition_;
        copy->transform().localScale_ = src->transform().localScale_;
        copy->transform().localRotation_ = src->transform().localRotation_;
    }
    // In force only while components are cloned, so that handles copied at other times keep their
    // targets.
    Registry::setRemapTable(&table);
    for (size_t i = 0; i < sources.size(); ++i)
        for (auto& c : sources[i]->components_) {
            std::unique_ptr<Component> clone = c->clone();
            Registry::assign(table[c->id().index], clone.get());
            clone->owner_ = copies[i];
            copies[i]->components_.push_back(std::move(clone));
        }
    Registry::setRemapTable(nullptr);
    return copies.front();
}

GameObject* Engine::instantiate(const GameObject& original, Transform* parent,
                                bool worldPositionStays) {
    // Keeps Awake from running until the copy is parented and all its behaviours are listed.
    Batch batch;
    Registry::RemapTable table;
    GameObject* copy = copySubtree(original, table);
    copy->name += "(Clone)";
    if (parent) {
        // The copy has no parent yet, so its local position would count as a world position; it
        // takes the original's world position before being attached.
        if (worldPositionStays) copy->transform().setPosition(original.transform().position());
        copy->transform().setParent(parent, worldPositionStays);
    }
    std::vector<GameObject*> subtree;
    collectSubtree(copy, subtree);
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviourAttached(b);
    return copy;
}

GameObject* Engine::instantiate(const GameObject& original, Vec3 position, float rotationZ,
                                Transform* parent) {
    // The inner call opens its own batch; this outer one holds Awake back until position and
    // rotation are set.
    Batch batch;
    GameObject* copy = instantiate(original, parent, false);
    copy->transform().setPosition(position);
    copy->transform().setRotation(rotationZ);
    return copy;
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->isDestroying()) return;
    if (delay > 0) {
        // Not marked yet: until the delay is over, the object lives on as usual and can still be
        // destroyed earlier by another call.
        delayedDestroy_.push_back({Ref<GameObject>(object), Time::time() + delay});
        return;
    }
    // The finders skip the object from now on and further destroy() calls do nothing, but its
    // memory stays until flushDestroyed().
    object->destroying_ = true;
    pendingDestroy_.push_back(Ref<GameObject>(object));
}

// A component is told at once and freed in the frame's last step, like an
// object: the caller (often the component itself, from its own Update) may
// still be running on it.
void Engine::destroy(Component* component) {
    if (!component || component->isDestroying()) return;
    component->destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        behaviourDeactivated(b);
        // OnDestroy is paired with Awake: a behaviour whose object was never active gets neither.
        if (b->awoken_) b->OnDestroy();
        RoutineScheduler::instance().stopAllOf(b->id());
    }
    pendingComponentDestroy_.push_back(Ref<Component>(component));
}

void Engine::freeComponent(Component* component) {
    // The slot is cleared only if it really holds b. It is emptied, not erased, so that the other
    // behaviours' engineSlot_ values stay right until compaction.
    if (auto* b = dynamic_cast<Behaviour*>(component);
        b && b->engineSlot_ < behaviours_.size() && behaviours_[b->engineSlot_] == b) {
        behaviours_[b->engineSlot_] = nullptr;
        behavioursHaveHoles_ = true;
    }
    component->gameObject()->removeComponent(component);
}

void Engine::destroyImmediate(GameObject* object) {
    // Callbacks run and memory is freed before this returns, so pointers into the subtree are dead
    // afterwards.
    if (object) destroyNow(object);
}

void Engine::destroyNow(GameObject* root) {
    // Works in rounds: callbacks run while the whole subtree is still registered and in memory,
    // then the root is detached and the ids removed, and only then are the objects freed.
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) o->destroying_ = true;
    bool wasActive = root->activeInHierarchy();
    for (GameObject* o : subtree)
        for (auto& c : o->components_) {
            if (c->destroying_) continue;  // already told by destroy(Component*)
            c->destroying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (wasActive) behaviourDeactivated(b);
                if (b->awoken_) b->OnDestroy();
                RoutineScheduler::instance().stopAllOf(b->id());
            }
        }
    root->transform().detach();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get());
                b && b->engineSlot_ < behaviours_.size() && behaviours_[b->engineSlot_] == b) {
                behaviours_[b->engineSlot_] = nullptr;
                behavioursHaveHoles_ = true;
            }
            Registry::remove(c->id());
        }
        Registry::remove(o->id());
    }
    for (GameObject* o : subtree) {
        size_t index = o->engineIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[index]);
        // The last object fills the gap: with five objects and index 1, the one at 4 moves to 1
        // and its engineIndex_ becomes 1. The order of objects_ therefore changes with removals.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->engineIndex_ = index;
        }
        objects_.pop_back();
        // The children are in subtree too and are freed in rounds of their own.
        owned->transform_.children_.clear();
    }
}

void Engine::compactBehaviours() {
    if (!behavioursHaveHoles_) return;
    // Keeps the remaining order, so behaviours go on running in the order they were attached.
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->engineSlot_ = i;
    behavioursHaveHoles_ = false;
}

void Engine::flushDestroyed() {
    // Without a delay, destroy() only adds to pendingDestroy_, so the list walked here does not
    // change and objects now due go in this same flush.
    for (auto& d : delayedDestroy_)
        if (d.object && d.due <= Time::time() + 1e-6) destroy(d.object.get());
    std::erase_if(delayedDestroy_,
                  [](const DelayedDestroy& d) { return !d.object || d.object->isDestroying(); });
    // OnDestroy may destroy more objects; those go in the same flush.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(pendingDestroy_);
        for (auto& ref : batch)
            if (GameObject* o = ref.get()) destroyNow(o);
    }
    // Components come after objects: those freed along with their object have empty refs by now
    // and are skipped.
    std::vector<Ref<Component>> components;
    components.swap(pendingComponentDestroy_);
    for (auto& ref : components)
        if (Component* c = ref.get()) freeComponent(c);
    compactBehaviours();
}

// ---------------------------------------------------------------- finding

GameObject* Engine::find(std::string_view name, bool includeInactive) const {
    // With several objects of one name, the first in objects_ wins, which after removals need not
    // be the oldest.
    for (auto& o : objects_)
        if (o->name == name && !o->isDestroying() && (includeInactive || o->activeInHierarchy()))
            return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->isDestroying()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->isDestroying()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
    sceneTable()[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) {
    return sceneTable().contains(name);
}

std::vector<std::string> Engine::sceneNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : sceneTable()) names.push_back(name);
    return names;
}

void Engine::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::info("LoadScene: no scene named \"" + std::string(name) + "\"");
        return;
    }
    // Only noted here; the next frame() makes the switch. The last valid name asked for in a frame
    // wins.
    pendingScene_ = name;
}

void Engine::switchSceneIfPending() {
    if (pendingScene_.empty()) return;
    std::string name;
    // Emptied first, so that a loadScene() from an OnDestroy or from the builder is kept for the
    // following frame.
    name.swap(pendingScene_);
    std::vector<GameObject*> leaving;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->survivesSceneLoad()) leaving.push_back(o.get());
    // Collected in full before anything is destroyed, because destroyNow() reorders objects_. Refs
    // are used since one root's OnDestroy may destroy another root.
    std::vector<Ref<GameObject>> refs(leaving.begin(), leaving.end());
    for (auto& ref : refs)
        if (GameObject* o = ref.get()) destroyNow(o);
    compactBehaviours();
    // Behaviours on surviving objects that still wait for their Start stay queued.
    std::erase_if(pendingStart_, [](const Ref<Behaviour>& r) { return !r; });
    sceneName_ = name;
    {
        // Closed before the SceneLoaded hooks, so they find the new scene complete and its active
        // behaviours awake.
        Batch batch;
        sceneTable().find(name)->second();
    }
    runHooks(Phase::SceneLoaded);
}

void Engine::sendApplicationPause(bool paused) {
    forEachLiveBehaviour([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

// Registered scenes and hooks are kept; the Reset hooks run last, when the engine is already
// empty.
void Engine::reset() {
    // Destroys whole trees from their root and repeats until none is left, which also covers
    // objects created by an OnDestroy on the way.
    while (!objects_.empty()) {
        GameObject* root = objects_.back().get();
        destroyNow(&root->transform().root() == &root->transform()
                       ? root
                       : root->transform().root().gameObject());
    }
    behaviours_.clear();
    behavioursHaveHoles_ = false;
    pendingStart_.clear();
    pendingActivation_.clear();
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    delayedDestroy_.clear();
    invocations_.clear();
    RoutineScheduler::instance().clear();
    fixedAccumulator_ = 0;
    batchDepth_ = 0;
    sceneName_.clear();
    pendingScene_.clear();
    Time::reset();
    Input::reset();
    runHooks(Phase::Reset);
}

}  // namespace zs
