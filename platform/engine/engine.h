#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/object/behaviour.h"
#include "platform/object/game_object.h"
#include "platform/object/ref.h"

namespace zs {

// Owns every scene object and runs the frame. One engine per process; tests
// reset it between cases. The frame order is written out in frame() and in
// docs/architecture.md.
class Engine {
public:
    static Engine& get();

    // Steps that belong to other engine systems (input dispatch, tweens and
    // clips, drawing). Each runs at its place in the frame.
    // Reset hooks run from reset(), so that systems drop their state too.
    // SceneLoaded hooks run right after a scene's builder (and the Awake and
    // OnEnable calls of what it made), before the frame goes on.
    enum class Phase { Input, Animate, Draw, EndOfFrame, Reset, SceneLoaded };
    using Hook = std::function<void()>;
    void addHook(Phase phase, std::string name, Hook hook);

    // Runs one frame of `unscaledDelta` seconds.
    void frame(float unscaledDelta);

    // --- objects ---
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // Copies a template: its subtree, components and behaviour fields. Handles
    // inside the subtree point into the copy; handles outside stay.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* instantiate(const GameObject& original, Vec3 position, float rotationZ = 0,
                            Transform* parent = nullptr);
    // Destroys at the end of this frame, or `delay` seconds of scaled time later.
    void destroy(GameObject* object, float delay = 0);
    void destroy(Component* component);
    void destroyImmediate(GameObject* object);

    // Scene-editor style construction: Awake and OnEnable of objects made
    // inside a batch run when the outermost batch ends, after fields are set.
    class Batch {
    public:
        Batch() { ++Engine::get().batchDepth_; }
        ~Batch() { Engine::get().endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // --- finding ---
    GameObject* find(std::string_view name, bool includeInactive = false) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (includeInactive || o->activeInHierarchy())
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // --- scenes ---
    using SceneBuilder = std::function<void()>;
    static void registerScene(std::string name, SceneBuilder builder);
    static bool hasScene(std::string_view name);
    static std::vector<std::string> sceneNames();
    // Replaces the current scene at the next frame boundary.
    void loadScene(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // --- application ---
    void sendApplicationPause(bool paused);

    // Clears every object, routine, hook-owned state and the clock (tests).
    void reset();

    // Used by GameObject and Behaviour.
    void behaviourAttached(Behaviour* behaviour);
    void behaviourActivated(Behaviour* behaviour);
    void behaviourDeactivated(Behaviour* behaviour);
    struct Invocation {
        Ref<Behaviour> target;
        std::string name;
        double due = 0;
        float repeatRate = 0;
        bool cancelled = false;
    };
    std::vector<Invocation>& invocations() { return invocations_; }

private:
    Engine() = default;
    void endBatch();
    void runStarts();
    void runFixedSteps();
    void runUpdates();
    void runInvocations();
    void runLateUpdates();
    void runHooks(Phase phase);
    void flushDestroyed();
    void switchSceneIfPending();
    void destroyNow(GameObject* object);
    void freeComponent(Component* component);
    void collectSubtree(GameObject* root, std::vector<GameObject*>& out);
    GameObject* copySubtree(const GameObject& original, Registry::RemapTable& table);
    void compactBehaviours();
    template <class F>
    void forEachLiveBehaviour(F&& f);

    struct HookEntry {
        Phase phase;
        std::string name;
        Hook hook;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    bool behavioursHaveHoles_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> pendingActivation_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Invocation> invocations_;
    std::vector<HookEntry> hooks_;
    double fixedAccumulator_ = 0;
    int batchDepth_ = 0;
    std::string sceneName_;
    std::string pendingScene_;
};

// Short forms used by the game's behaviours.
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return Engine::get().instantiate(original, parent, worldPositionStays);
}
inline GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ = 0,
                               Transform* parent = nullptr) {
    return Engine::get().instantiate(original, position, rotationZ, parent);
}
inline void Destroy(GameObject* object, float delay = 0) {
    Engine::get().destroy(object, delay);
}

// Registers a scene builder from a static initialiser. The game's scenes are
// registered by explicit calls (registerGame()); test programs use this for
// scenes of their own, which live in their own object files.
struct SceneRegistration {
    SceneRegistration(std::string name, Engine::SceneBuilder builder) {
        Engine::registerScene(std::move(name), std::move(builder));
    }
};

}  // namespace zs
