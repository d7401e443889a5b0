#include "scenes/result_panels.h"

#include <string>

#include "modes/loss_panel.h"
#include "modes/win_panel.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_objects.h"

namespace zs {

namespace {

// A caption on the left and its value on the right, on one row between
// x 40 and 400 of the panel; the caption takes `captionWidth` of it.
Text* row(const std::string& name, GameObject* panel, float y, const std::string& caption,
          float captionWidth = 180) {
    constexpr float kLeft = 40, kRight = 400;
    text(name + "Caption", panel, {kLeft + captionWidth / 2, y}, caption, 26,
         {.alignment = Text::Alignment::Left}, {captionWidth, 40});
    float valueWidth = kRight - kLeft - captionWidth;
    return text(name, panel, {kRight - valueWidth / 2, y}, "0", 30,
                {.alignment = Text::Alignment::Right}, {valueWidth, 40});
}

Text* captionOf(GameObject* panel, const std::string& rowName) {
    Transform* t = panel->transform().find(rowName + "Caption");
    return t ? t->gameObject()->getComponent<Text>() : nullptr;
}

// Sizes a panel to its picture (the panel is on its pop-up layer already).
void fit(GameObject* panel, Vec2 size) {
    if (auto* rt = panel->getComponent<RectTransform>()) rt->sizeDelta = size;
}

// Moves the named child (title, buttons) of a panel, when it has one.
void place(GameObject* panel, const std::string& child, Vec2 at) {
    if (Transform* t = panel->transform().find(child))
        if (auto* rt = t->gameObject()->getComponent<RectTransform>()) rt->anchoredPosition = at;
}

void buildWinPanel(GameObject* panel, Slider* timeSlider) {
    // The panel picture is 440 x 580 with its ribbon in the top 84 px.
    fit(panel, {440, 580});
    place(panel, "WinPanelTitle", {220, 538});
    place(panel, "WinNextButton", {220, 150});
    place(panel, "WinHomeButton", {220, 70});
    image("WinRays", panel, {220, 425}, {300, 300}, "Sprites/UI/Play/win_rays", Taps::PassThrough);

    auto* win = panel->addComponent<WinPanel>();
    const Vec2 starAt[3] = {{105, 420}, {220, 445}, {335, 420}};
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        Image* slot = image("StarSlot" + n, panel, starAt[i], {110, 110},
                            "Sprites/UI/Play/win_star_empty", Taps::PassThrough);
        Image* gold = image("GoldStar" + n, slot->gameObject(), {55, 55}, {110, 110},
                            "Sprites/UI/Play/win_star_gold", Taps::PassThrough);
        gold->gameObject()->setActive(false);
        win->goldStars.push_back(Ref<GameObject>(gold->gameObject()));
    }
    // The sum, row by row: play score + time bonus = total; then the best.
    win->playScoreText = Ref<Text>(row("WinPlayScore", panel, 332, "Score"));
    win->timeBonusText =
        Ref<Text>(row("WinTimeBonus", panel, 294, WinPanel::timeBonusLine(0), 250));
    win->timeBonusCaption = Ref<Text>(captionOf(panel, "WinTimeBonus"));
    win->scoreText = Ref<Text>(row("WinScore", panel, 256, "Total"));
    win->bestText = Ref<Text>(row("WinBest", panel, 218, "Best"));
    win->timeSlider = Ref<Slider>(timeSlider);
}

void buildLossPanel(GameObject* panel) {
    // The panel picture is 440 x 520 with its ribbon in the top 84 px.
    fit(panel, {440, 520});
    place(panel, "LossPanelTitle", {220, 478});
    place(panel, "LoseRestartButton", {220, 150});
    place(panel, "LoseHomeButton", {220, 70});
    image("LoseIcon", panel, {220, 360}, {150, 150}, "Sprites/UI/Play/lose_icon",
          Taps::PassThrough);

    auto* loss = panel->addComponent<LossPanel>();
    loss->scoreText = Ref<Text>(row("LoseScore", panel, 256, "Score"));
    loss->bestText = Ref<Text>(row("LoseBest", panel, 214, "Best"));
}

}  // namespace

void buildResultPanels(GameObject* winPanel, GameObject* lossPanel, Slider* timeSlider) {
    if (winPanel) buildWinPanel(winPanel, timeSlider);
    if (lossPanel) buildLossPanel(lossPanel);
}

}  // namespace zs
