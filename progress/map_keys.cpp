/*
 * Lets the level map be played from the keyboard by turning arrow steps into marker moves and
 * Enter or Space into a tap. No selected index is stored: markedButton works it out from the
 * marker's position at each key press, so moves made by a flight or a tap are picked up too. The
 * same mapInFront test gates Update and is handed to the focus ring.
 */
#include "progress/map_keys.h"
#include "session/game_session.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/rect_transform.h"
#include "progress/level_button.h"
#include "progress/map_camera.h"
#include "progress/progress.h"

namespace zs {

namespace {

LevelButton* buttonAt(int index) {
    Progress* p = Progress::instance.get();
    // Takes any index, so Update can pass the marked one plus or minus 1 unchecked: left from
    // level 1 asks for -1, gets null, and the marker stays.
    if (!p || index < 0 || size_t(index) >= p->buttons.size()) return nullptr;
    GameObject* o = p->buttons[size_t(index)].get();
    return o && o->activeInHierarchy() ? o->getComponent<LevelButton>() : nullptr;
}

bool isOpen(const LevelButton* b) {
    return b && b->record && !b->record->locked;
}

}  // namespace

void MapKeys::Awake() {
    instance = Ref<MapKeys>(this);
    FocusRing::setArrowTaker(instance, &MapKeys::mapInFront);
}

bool MapKeys::mapInFront() const {
    MapCamera* camera = MapCamera::instance.get();
    return camera && !camera->popUpOpen && session().levelTapsEnabled;
}

int MapKeys::markedButton() const {
    MapCamera* camera = MapCamera::instance.get();
    GameObject* marker = camera ? camera->mapMarker.get() : nullptr;
    Progress* p = Progress::instance.get();
    if (!marker || !p) return -1;
    Vec3 at = marker->transform().position();
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < int(p->buttons.size()); ++i) {
        LevelButton* b = buttonAt(i);
        if (!isOpen(b)) continue;
        Vec3 q = b->transform().position();
        float d = std::hypot(q.x - at.x, q.y - at.y);
        // The first open button is taken whatever its distance; after that only a strictly nearer
        // one replaces it, so a tie goes to the lower level.
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

void MapKeys::Update() {
    if (!mapInFront()) return;
    Vec2 step = Input::arrowStep();
    bool moved = step.x != 0 || step.y != 0;
    // A press the focus ring has used, or could use while it is shown, is left to it; otherwise
    // one key would act twice.
    bool enter = (Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space)) &&
                 !FocusRing::tookEnterThisFrame() && !FocusRing::shown();
    if (!moved && !enter) return;
    int at = markedButton();
    if (at < 0) return;
    if (enter) {
        // A tap: the button opens the level's pop-up.
        LevelButton* b = buttonAt(at);
        // Not null, since markedButton returns only buttons that buttonAt found and that are open.
        // Press and release go in the order a pointer would send them.
        b->OnMouseDown();
        b->OnMouseUp();
        return;
    }
    int next = at + (step.x + step.y > 0 ? 1 : -1);
    // A locked neighbour stops the move; it is not skipped in search of an open level further on.
    if (isOpen(buttonAt(next))) moveMarkerTo(next);
}

void MapKeys::moveMarkerTo(int index) {
    MapCamera* camera = MapCamera::instance.get();
    LevelButton* b = buttonAt(index);
    if (!camera || !b) return;
    Vec3 at = b->transform().position();
    if (GameObject* marker = camera->mapMarker.get()) {
        Vec3 p = marker->transform().position();
        marker->transform().setPosition({at.x, at.y, p.z});
    }
    // Scrolled so the level sits where a remembered level is shown.
    if (RectTransform* rect = camera->container.get()) {
        rect->anchoredPosition.y = camera->containerYFor(MapCamera::clampLastPosition(at.y));
        // Setting the offset does not move the camera by itself, so the follow step is run here at
        // once.
        camera->followContainer();
    }
}

}  // namespace zs
