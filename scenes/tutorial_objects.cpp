#include "scenes/tutorial_objects.h"

#include <string>

#include "board/piece_spawner.h"
#include "modes/classic_rounds.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_objects.h"
#include "tutorial/position_clip.h"
#include "tutorial/tutorial.h"

namespace zs {

namespace {

// The dimming is a world picture over the pieces and their effects and
// under the guided pieces, the light circles, the bubble and the finger, so
// that what the tutorial points at stays bright (orders in Tutorial); the
// interface is drawn over the world, so the play interface stays undimmed.
// The speech bubble is over the play
// interface (order 10) and under the pop-up panels (order 20): a pause or an
// offer opened during the tutorial is never hidden behind it.
constexpr int kTalkCanvasOrder = 15;

Ref<GameObject> named(const char* name) {
    return Ref<GameObject>(Engine::get().find(name, true));
}

void buildPointers(Tutorial* g, GameObject* root) {
    GameObject* c1 = spriteObject("LightCircle1", root, "Sprites/Tutorial/light_circle_1",
                                  Tutorial::kCircleOrder, 0.55f);
    GameObject* c2 = spriteObject("LightCircle2", root, "Sprites/Tutorial/light_circle_2",
                                  Tutorial::kCircleOrder, 0.55f);
    c1->setActive(false);
    c2->setActive(false);
    g->lightCircle1 = Ref<GameObject>(c1);
    g->lightCircle2 = Ref<GameObject>(c2);

    GameObject* bubble =
        spriteObject("Bubble", root, "Sprites/Tutorial/bubble", Tutorial::kBubbleOrder, 0.65f);
    bubble->setActive(false);
    g->bubble = Ref<GameObject>(bubble);

    // The fingertip is off the picture's centre: the picture is a child placed
    // so that the tip is on the finger object's position.
    GameObject* finger = object("Finger", root);
    finger->transform().setLocalScale({0.7f, 0.7f, 1});
    GameObject* picture =
        spriteObject("FingerPicture", finger, "Sprites/Tutorial/finger", Tutorial::kFingerOrder, 1);
    picture->transform().setLocalPosition({0.08f, -0.53f, 0});
    finger->setActive(false);
    g->finger = Ref<GameObject>(finger);
}

// The dimming and the bubble's canvas sit under the tutorial's root, so that
// hiding the root at the end of the new-item guidance takes the dimming away
// as well.
void buildTalk(Tutorial* g, GameObject* root) {
    // The 480 x 800 picture at 1.2 covers the camera's 5.76 x 9.6 units; it
    // is 60 % opaque itself, so this tint makes it a quarter dark.
    GameObject* fade =
        spriteObject("TutorialFade", root, "Sprites/UI/Common/dim", Tutorial::kFadeOrder, 1.2f);
    fade->getComponent<SpriteRenderer>()->color = {1, 1, 1, 0.42f};
    fade->setActive(false);
    g->fade = Ref<GameObject>(fade);

    GameObject* talkCanvas = canvas("TutorialTalkCanvas", kTalkCanvasOrder, root);
    GameObject* talk = pictureButton("TalkPanel", talkCanvas, {240, 330}, {440, 200},
                                     "Sprites/Tutorial/speech_bubble")
                           ->gameObject();
    // The text area of the bubble picture: 30..410 across, 20..150 up, with
    // a margin inside.
    Text* t =
        text("TalkText", talk, {220, 85}, "", 22,
             {.outline = false, .color = Color{0.17f, 0.1f, 0.23f, 1}, .minSize = 14}, {360, 120});
    talk->setActive(false);
    g->talkPanel = Ref<GameObject>(talk);
    g->talkLabel = Ref<Text>(t);
}

// The parts of the screen the tour points at, in talk order: level mode
// energy tank, goals, score, clock, combo; classic mode bonus animal, score,
// round target, award, combo. The combo has a frame of its own that the
// tour shows and hides, so the counter itself stays visible.
void linkTour(Tutorial* g) {
    Ref<GameObject> combo;
    if (GameObject* comboText = Engine::get().find("ComboText", true)) {
        GameObject* frame = image("ComboGuide", comboText, {100, 20}, {220, 60},
                                  "Sprites/Tutorial/light_circle_1", Taps::PassThrough)
                                ->gameObject();
        frame->setActive(false);
        combo = Ref<GameObject>(frame);
    }
    g->tourLevel = {named("Energy"), named("Goals"), named("Score"), named("Timebar"), combo};
    g->tourClassic = {named("BonusFrame"), named("Score0"), named("TargetText"),
                      named("AwardFrame"), combo};
    auto* rounds = Engine::get().findObjectOfType<ClassicRounds>(true);
    const char* names[] = {"Item1", "Item2", "Item3", "Item4", "Item5"};
    Ref<GameObject> fields[5];
    if (rounds) {
        fields[0] = rounds->hammerButton;
        fields[1] = rounds->columnBombButton;
        fields[2] = rounds->rowLightningButton;
        fields[3] = rounds->rocketButton;
        fields[4] = rounds->hourglassButton;
    }
    g->itemButtons.clear();
    for (int i = 0; i < 5; ++i) g->itemButtons.push_back(fields[i] ? fields[i] : named(names[i]));
}

void buildTimeline(Tutorial* g, GameObject* root) {
    auto* director = object("TutorialTimeline", root)->addComponent<PlayableDirector>();
    director->playOnAwake = false;
    PositionClipAsset clip;
    clip.target = g->lightCircle1;
    clip.position = {0, 0, 0};
    clip.addTo(director->addTrack("LightCircle"), 0, 1);
    g->circleTimeline = Ref<PlayableDirector>(director);
}

}  // namespace

void buildTutorialObjects() {
    if (Engine::get().findObjectOfType<Tutorial>(true)) return;
    GameObject* holder = object("Tutorial", nullptr);
    auto* g = holder->addComponent<Tutorial>();
    GameObject* root = object("TutorialRoot", holder);
    g->root = Ref<GameObject>(root);
    buildPointers(g, root);
    buildTalk(g, root);
    linkTour(g);
    buildTimeline(g, root);
    if (auto* spawner = Engine::get().findObjectOfType<PieceSpawner>(true))
        g->pieceParent = spawner->pieceParent;
}

}  // namespace zs
