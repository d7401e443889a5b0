#include "scenes/visual_attachments.h"

#include <memory>
#include <string>
#include <string_view>

#include "modes/level_setup.h"
#include "platform/animation/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "play/score_keeper.h"
#include "presentation/button_highlight.h"
#include "presentation/glass_effect.h"
#include "presentation/one_shot_effect.h"
#include "presentation/play_background.h"
#include "presentation/screen_fit.h"
#include "presentation/text_gradient_color.h"
#include "scenes/scene_objects.h"
#include "session/stored_names.h"

namespace zs {

namespace {

GameObject* childOf(GameObject* parent, std::string_view path) {
    Transform* t = parent ? parent->transform().find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void goldTitle(GameObject* o) {
    if (!o || !o->getComponent<Text>() || o->getComponent<TextGradientColor>()) return;
    o->addComponent<TextGradientColor>()->gradientColor = titleGradient();
}

// A button as big as a sixth of the screen or more is a surface that takes a
// tap anywhere (a dimmed screen, the tutorial's talk panel), not a button to
// light.
constexpr float kLargestLitArea = 480.0f * 800.0f / 6;

// Every button of the game lights alike under the pointer; its words turn
// gold, except on the orange pictures and the cream award cards, where gold
// does not stand out (the orange ribbons keep their titles white for the
// same reason).
ButtonHighlight* menuHighlight(Button& button) {
    GameObject* o = button.gameObject();
    if (auto* rect = o->getComponent<RectTransform>()) {
        Rect r = rect->screenRect();
        if (r.width * r.height >= kLargestLitArea) return nullptr;
    }
    auto* h = o->addComponent<ButtonHighlight>();
    h->highlightGradient = titleGradient();
    h->plainWordsOn = {"Sprites/UI/Buttons/btn_wide_orange", "Sprites/Home/btn_classic_mode",
                       "Sprites/UI/Play/award_choice"};
    return h;
}

// A break or flash template shows its frames `<path>0`, `<path>1`, ... for
// `frameSeconds` each, on children of its own; each copy removes itself once
// its last frame has shown.
void playFramesOnce(GameObject* effect, const std::string& path, int frames, float frameSeconds) {
    if (!effect || effect->getComponent<OneShotEffect>()) return;
    auto* own = effect->getComponent<SpriteRenderer>();
    int order = own ? own->sortingOrder : 0;
    if (own) own->sprite = nullptr;
    auto clip = std::make_shared<AnimationClip>("PlayFramesOnce");
    for (int i = 0; i < frames; ++i) {
        std::string name = "Frame" + std::to_string(i);
        spriteObject(name, effect, path + std::to_string(i), order)->setActive(i == 0);
        float on = i * frameSeconds, off = on + frameSeconds;
        AnimationCurve shown;
        if (i > 0) {
            shown.addKey(0, 0);
            shown.addKey(on, 0);
        }
        shown.addKey(on, 1);
        shown.addKey(off, 1);
        if (i < frames - 1) shown.addKey(off, 0);
        clip->setCurve(name, "m_IsActive", shown);
    }
    clip->addEvent({frames * frameSeconds, "removeSelf"});
    auto* player = effect->addComponent<Animation>();
    player->addClip(clip);
    player->playAutomatically = true;
    effect->addComponent<OneShotEffect>();
}

// The ice over a frozen animal grows into place and fades in, once.
void formIceOnce(GameObject* frozenAnimal) {
    GameObject* frost = childOf(frozenAnimal, "frost");
    if (!frost || frost->getComponent<GlassEffect>()) return;
    constexpr float kSeconds = 0.35f;
    auto clip = std::make_shared<AnimationClip>("IceForms");
    clip->setCurve("", "m_LocalScale.x", AnimationCurve::linear(0, 1.3f, kSeconds, 1));
    clip->setCurve("", "m_LocalScale.y", AnimationCurve::linear(0, 1.3f, kSeconds, 1));
    clip->setCurve("", "m_Color.a", AnimationCurve::linear(0, 0, kSeconds, 1));
    clip->addEvent({kSeconds, "stopAnimator"});
    auto* animator = frost->addComponent<Animator>();
    animator->controller = clip;
    frost->addComponent<GlassEffect>()->animator = Ref<Animator>(animator);
}

}  // namespace

Gradient titleGradient() {
    Gradient g;
    g.colorKeys = {{Color{1, 0.98f, 0.86f, 1}, 0}, {Color{1, 0.76f, 0.3f, 1}, 1}};
    return g;
}

void attachButtonHighlights() {
    Engine& engine = Engine::get();
    if (engine.find(kButtonHighlighterObject, true)) return;
    engine.createObject(kButtonHighlighterObject)->addComponent<ButtonHighlighter>()->highlightFor =
        menuHighlight;
}

void attachHomeVisuals(GameObject* homeCanvas) {
    attachButtonHighlights();
    goldTitle(childOf(homeCanvas, "ClassicBest"));
}

void attachMapVisuals(GameObject* /*popUp*/) {
    // The pop-up's captions stay white: gold does not stand out on its
    // orange ribbon.
    attachButtonHighlights();
}

void attachPlayVisuals() {
    Engine& engine = Engine::get();
    attachButtonHighlights();
    if (auto* background = engine.findObjectOfType<PlayBackground>(true))
        background->gameObject()->addComponent<ScreenFit>()->fitWidth = true;
    ScoreKeeper* fx = engine.findObjectOfType<ScoreKeeper>(true);
    if (fx && fx->redVignette) fx->redVignette->addComponent<ScreenFit>()->fitWidth = true;

    if (GameObject* playCanvas = engine.find("PlayCanvas", true))
        playCanvas->addComponent<ScreenFit>()->keepInSafeArea = true;
    // Gold where it stands out: the titles on the blue and purple ribbons
    // and the round banner over the dimmed board. The win and advert
    // panels' ribbons are gold and orange, so their titles stay white.
    for (const char* name :
         {"PausePanelTitle", "LossPanelTitle", "HourglassPanelTitle", "RoundBanner"})
        goldTitle(engine.find(name, true));

    // Effect templates 9, 10 and 13: the ice break, the lock break, the bomb flash.
    auto effect = [fx](size_t index) -> GameObject* {
        return fx && index < fx->effectTemplates.size() ? fx->effectTemplates[index].get()
                                                        : nullptr;
    };
    playFramesOnce(effect(9), "Sprites/Effects/IceBreak/ice_break_", 4, 0.1f);
    playFramesOnce(effect(10), "Sprites/Effects/LockBreak/lock_break_", 4, 0.1f);
    playFramesOnce(effect(13), "Sprites/Effects/BombFlash/bomb_flash_", 4, 0.2f);

    if (auto* levelSetup = engine.findObjectOfType<LevelSetup>(true))
        formIceOnce(levelSetup->frozenAnimal.get());
}

}  // namespace zs
