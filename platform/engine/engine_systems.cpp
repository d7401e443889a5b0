#include "platform/engine/engine_systems.h"

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/playable_director.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/event_system.h"
#include "platform/ui/focus_ring.h"

namespace zs {

void registerEngineSystems() {
    using Phase = Engine::Phase;
    Engine& engine = Engine::get();
    // Interface events run before the colliders' mouse callbacks of the same frame.
    engine.addHook(Phase::Input, "event_system", [] { EventSystem::process(); });
    // Keys move the focus after the pointer had its say: a press hides it.
    engine.addHook(Phase::Input, "focus_ring", [] { FocusRing::process(); });
    // Clips first, so a timeline or a tween started by a clip event moves in the same frame.
    engine.addHook(Phase::Animate, "animation", [] {
        Animation::stepAll();
        Animator::stepAll();
    });
    engine.addHook(Phase::Animate, "timeline", [] { PlayableDirector::stepAll(); });
    engine.addHook(Phase::Animate, "tweens", [] { Tween::stepAll(); });

    engine.addHook(Phase::Reset, "animation.reset", [] {
        Animation::clearAll();
        Animator::clearAll();
    });
    engine.addHook(Phase::Reset, "clips.reset", [] { AnimationClip::clearCache(); });
    engine.addHook(Phase::Reset, "timeline.reset", [] { PlayableDirector::clearAll(); });
    engine.addHook(Phase::Reset, "tweens.reset", [] { Tween::clear(); });
    engine.addHook(Phase::Reset, "event_system.reset", [] { EventSystem::reset(); });
    engine.addHook(Phase::Reset, "focus_ring.reset", [] { FocusRing::reset(); });
}

}  // namespace zs
