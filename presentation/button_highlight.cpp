/*
 * Each frame the highlighter looks for the clickable button under the pointer, puts out the one
 * lit before if it differs, and lights the new one, which it holds in `lit_`. Lighting saves the
 * label's look in `rest_`, which doubles as the lit flag, and hangs a picture copy under the
 * button. While lit, LateUpdate keeps that copy matched to the picture beneath; putting out
 * restores the label and removes the copy.
 */
#include "presentation/button_highlight.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "session/stored_names.h"

namespace zs {

namespace {

Color times(Color p, Color q) {
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

bool shows(const Image* picture) {
    return picture && picture->enabled && picture->color.a > 0;
}

}  // namespace

// Fields are copied by hand, so a new setting must be added here or copies fall back to its
// default.
ButtonHighlight::ButtonHighlight(const ButtonHighlight& other)
    : BehaviourT<ButtonHighlight>(other),
      highlightSprite(other.highlightSprite),
      highlightGrowth(other.highlightGrowth),
      highlightColor(other.highlightColor),
      highlightGradient(other.highlightGradient),
      highlightOutline(other.highlightOutline),
      plainWordsOn(other.plainWordsOn) {}

// Looks one level up at most and falls back to the button itself, so the result is never null.
GameObject* ButtonHighlight::lookObject() const {
    GameObject* button = gameObject();
    if (shows(button->getComponent<Image>())) return button;
    Transform* parent = button->transform().parent();
    if (parent && shows(parent->gameObject()->getComponent<Image>())) return parent->gameObject();
    return button;
}

void ButtonHighlight::light() {
    // A second lighting would save the highlighted colours as the ones to restore.
    if (lit()) return;
    GameObject* look = lookObject();
    Look rest{};
    // Drawn right after the button's own picture, under its label and icons;
    // made for each lighting and gone with it, so that an unlit button has
    // the children it was built with.
    GameObject* copy = Engine::get().createObject(kLitPictureObject, &look->transform());
    // Kept off until followPicture() has filled it in.
    copy->setActive(false);
    copy->transform().setSiblingIndex(0);
    auto* rect = copy->addComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // Otherwise the grown rim would catch the pointer and widen the clickable area.
    copy->addComponent<Image>()->raycastTarget = false;
    litPicture_ = Ref<GameObject>(copy);

    const Image* picture = look->getComponent<Image>();
    const Sprite* shown = picture ? picture->activeSprite().get() : nullptr;
    // Without a picture or sprite nothing can match, and the label takes the gradient.
    bool plain = shown && std::find(plainWordsOn.begin(), plainWordsOn.end(), shown->path) !=
                              plainWordsOn.end();
    if (Text* label = look->getComponentInChildren<Text>(true)) {
        rest.label = Ref<Text>(label);
        rest.outline = label->outlineColor;
        rest.wordsColor = label->color;
        label->outlineColor = highlightOutline;
        if (!plain) {
            GameObject* words = label->gameObject();
            if (auto* own = words->getComponent<TextGradientColor>()) {
                rest.gradient = own->gradientColor;
                own->gradientColor = highlightGradient;
                own->LateUpdate();
            } else {
                auto* added = words->addComponent<TextGradientColor>();
                added->gradientColor = highlightGradient;
                added->LateUpdate();
                rest.addedGradient = Ref<TextGradientColor>(added);
            }
        }
    }
    rest_ = rest;
    followPicture();
    copy->setActive(true);
}

void ButtonHighlight::followPicture() {
    GameObject* copy = litPicture_.get();
    // Uses the parent chosen at lighting; asking lookObject() again could give another answer
    // while lit.
    GameObject* look =
        copy && copy->transform().parent() ? copy->transform().parent()->gameObject() : nullptr;
    if (!look) return;
    auto* rect = copy->getComponent<RectTransform>();
    Image* image = copy->getComponent<Image>();
    const Image* picture = look->getComponent<Image>();
    if (!rect || !image) return;
    if (auto* lookRect = look->getComponent<RectTransform>()) {
        // The copy stretches over the button; this much more makes it grow
        // about the centre.
        Rect r = lookRect->screenRect();
        // The anchors already span the parent, so this is only the extra size: 200 x 80 at 1.06
        // adds 12 x 4.8.
        rect->sizeDelta = Vec2{r.width, r.height} * (highlightGrowth - 1);
    }
    if (!picture) {
        image->enabled = false;
        return;
    }
    image->sprite = highlightSprite ? highlightSprite : picture->sprite;
    // With a highlight sprite set, the picture's override is dropped so that it cannot cover it.
    image->overrideSprite = highlightSprite ? nullptr : picture->overrideSprite;
    image->type = picture->type;
    image->fillMethod = picture->fillMethod;
    image->fillOrigin = picture->fillOrigin;
    image->fillAmount = picture->fillAmount;
    image->preserveAspect = picture->preserveAspect;
    image->color = times(picture->color, highlightColor);
    image->enabled = picture->enabled;
}

void ButtonHighlight::putOut() {
    if (!lit()) return;
    Look rest = *rest_;
    rest_.reset();
    if (GameObject* copy = litPicture_.get()) {
        copy->setActive(false);
        Engine::get().destroy(copy);
    }
    litPicture_ = nullptr;
    Text* label = rest.label.get();
    if (!label) return;
    label->outlineColor = rest.outline;
    // An added gradient is removed and the plain colour put back; a gradient the label already had
    // gets its old value. On a plain-words picture neither was saved.
    if (TextGradientColor* added = rest.addedGradient.get()) {
        Engine::get().destroy(added);
        label->color = rest.wordsColor;
    } else if (rest.gradient) {
        if (auto* own = label->gameObject()->getComponent<TextGradientColor>()) {
            own->gradientColor = *rest.gradient;
            own->LateUpdate();
        }
    }
}

void ButtonHighlight::LateUpdate() {
    if (lit()) followPicture();
}

void ButtonHighlight::OnDisable() {
    // A button switched off under the pointer comes back unlit.
    putOut();
}

void ButtonHighlighter::Awake() {
    quietAt_ = Input::mousePosition().xy();
}

ButtonHighlight* ButtonHighlighter::underPointer() const {
    GameObject* target = EventSystem::hoveredObject();
    Button* button = nullptr;
    for (Transform* t = target ? &target->transform() : nullptr; t && !button; t = t->parent())
        button = t->gameObject()->getComponent<Button>();
    // The climb ends at the nearest Button, so an unclickable one is not passed over for another
    // above it.
    if (!button || !button->gameObject()->activeInHierarchy() || !EventSystem::isClickable(*button))
        return nullptr;
    if (auto* own = button->gameObject()->getComponent<ButtonHighlight>()) return own;
    // Asked only while the button has no highlight component; after a null answer it is asked
    // again on the next frame.
    return highlightFor ? highlightFor(*button)
                        : button->gameObject()->addComponent<ButtonHighlight>();
}

void ButtonHighlighter::Update() {
    Vec2 pointer = Input::mousePosition().xy();
    if (Input::getMouseButtonUp(0)) {
        quiet_ = true;
        quietAt_ = pointer;
    } else if (quiet_ && !Input::getMouseButton(0) && pointer != quietAt_) {
        // A finger's next press also moves the pointer, but with the button down, so it stays
        // dark.
        quiet_ = false;
    }
    ButtonHighlight* wanted = quiet_ ? nullptr : underPointer();
    ButtonHighlight* now = lit_.get();
    // Putting out comes first: two clear buttons may share one parent's picture, and the second
    // must save its resting look.
    if (now && now != wanted) now->putOut();
    // Also relights a highlight that was switched off and on again under a still pointer.
    if (wanted && !wanted->lit() && wanted->isActiveAndEnabled()) wanted->light();
    lit_ = Ref<ButtonHighlight>(wanted);
}

void ButtonHighlighter::OnDisable() {
    if (ButtonHighlight* now = lit_.get()) now->putOut();
    lit_ = nullptr;
}

}  // namespace zs
