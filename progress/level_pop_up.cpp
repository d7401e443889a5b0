/*
 * Fills the level pop-up from two sources: the record gives the level, stars and best score, and
 * previewLevel gives the goals and the clock.
 */
#include "progress/level_pop_up.h"

#include <algorithm>
#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/level_preview.h"

namespace zs {

void LevelPopUp::show(const LevelRecord& record) {
    if (Text* t = title.get()) t->text = "Level " + std::to_string(record.level);
    for (size_t i = 0; i < stars.size(); ++i) {
        // With 2 stars earned, the images take entries 0, 0, 1.
        const size_t entry = int(i) < record.stars ? 0 : 1;
        if (Image* star = stars[i].get(); star && entry < starSprites.size())
            star->sprite = starSprites[entry];
    }
    if (Text* t = bestScore.get()) t->text = "Best score: " + std::to_string(record.bestScore);

    const LevelPreview preview = previewLevel(record.level);
    if (Text* t = clock.get()) t->text = "Time: " + clockText(preview.seconds);
    if (Text* t = starRule.get()) t->text = starRuleText();
    // Goals beyond the available places are dropped, and places beyond the goals are hidden.
    const size_t shown = std::min(preview.goals.size(), goals.size());
    for (size_t i = 0; i < goals.size(); ++i) {
        GameObject* place = goals[i].place.get();
        if (!place) continue;
        place->setActive(i < shown);
        if (i >= shown) continue;
        const Goal& goal = preview.goals[i];
        // Centres the row: three goals sit at -1, 0 and 1 spacings from rowCentre, two at -0.5 and
        // 0.5. shown is at least 1 here, so the unsigned subtraction cannot wrap.
        if (auto* rect = place->getComponent<RectTransform>())
            rect->anchoredPosition.x = rowCentre + goalSpacing * (float(i) - float(shown - 1) / 2);
        // A code without a picture clears the icon, so the previous level's picture does not stay.
        if (Image* icon = goals[i].icon.get())
            icon->sprite = goal.code >= 0 && size_t(goal.code) < goalIcons.size()
                               ? goalIcons[size_t(goal.code)]
                               : SpriteRef();
        if (Text* count = goals[i].count.get()) count->text = std::to_string(goal.count);
    }
}

}  // namespace zs
