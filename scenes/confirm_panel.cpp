// The confirm panel, in the 480 x 800 design (pixels from the bottom left):
//   dimming                 the whole screen, taking every tap
//   panel                   centre (240, 400), 440 x 300
//   question                the panel's upper part, 380 x 150, wrapping
//   answers                 two 180 x 70 buttons at y 70 in the panel,
//                           or one in its middle for a notice
#include "scenes/confirm_panel.h"

#include <string>

#include "modes/game_keeper.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "progress/confirm_prompt.h"
#include "scenes/scene_objects.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// Above the scene's pop-ups (20) and the tutorial's bubble under them, under the
// saving notice (100), which takes no taps.
constexpr int kConfirmOrder = 90;
constexpr float kPanelWidth = 440, kPanelHeight = 300;
constexpr float kYesX = 115, kNoX = 325, kSingleX = 220, kAnswerY = 70;

GameObject* answerButton(const char* name, GameObject* parent, float x, const char* picture,
                         ConfirmPrompt* prompt, Ref<Text>& label) {
    Button* b = pictureButton(name, parent, {x, kAnswerY}, {180, 70}, picture);
    b->bind(prompt, name);
    label = Ref<Text>(
        text(std::string(name) + "Label", b->gameObject(), {90, 35}, "", 28, {}, {160, 56}));
    return b->gameObject();
}

}  // namespace

ConfirmPrompt* buildConfirmPanel() {
    GameObject* root = canvas("ConfirmCanvas", kConfirmOrder);
    auto* prompt = root->addComponent<ConfirmPrompt>();
    // A plain dark veil: the picture-less image is a rectangle of its colour.
    Image* dim = image("ConfirmDim", root, {240, 400}, {480, 800}, "");
    dim->color = Color{0.08f, 0.04f, 0.14f, 0.6f};
    GameObject* shown = dim->gameObject();
    GameObject* box = image("ConfirmBox", shown, {240, 400}, {kPanelWidth, kPanelHeight},
                            "Sprites/UI/Panels/panel_small")
                          ->gameObject();
    prompt->questionText =
        Ref<Text>(text("ConfirmQuestion", box, {kPanelWidth / 2, 190}, "", 30, {}, {380, 150}));
    prompt->yesButton = Ref<GameObject>(answerButton(kConfirmYesButton, box, kYesX,
                                                     "Sprites/UI/Buttons/btn_wide_orange", prompt,
                                                     prompt->yesText));
    prompt->noButton = Ref<GameObject>(answerButton(
        kConfirmNoButton, box, kNoX, "Sprites/UI/Buttons/btn_wide_blue", prompt, prompt->noText));
    prompt->yesX = kYesX;
    prompt->noX = kNoX;
    prompt->singleX = kSingleX;
    prompt->panel = Ref<GameObject>(shown);
    shown->setActive(false);
    return prompt;
}

void buildGameKeeper() {
    object("GameKeeper", nullptr)->addComponent<GameKeeper>();
}

}  // namespace zs
