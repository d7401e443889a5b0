/*
 * Ties the camera's height to the scrolled container and switches the map between free scrolling
 * and an open pop-up. Start turns the stored position into a camera height and the matching
 * container offset; from then on followContainer derives the camera from the container. showPopUp
 * keeps the record, freezes taps and raises the fade, and unfreezeMap undoes the freeze. openLevel
 * starts whichever record was shown last.
 */
#include "progress/map_camera.h"
#include "session/game_session.h"

#include <algorithm>

#include "audio/sound_player.h"
#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/level_pop_up.h"
#include "progress/map_navigation.h"
#include "progress/progress.h"
#include "session/stored_names.h"

namespace zs {

void MapCamera::Awake() {
    instance = Ref<MapCamera>(this);
}

// Callers reach these methods by string, as invoke does in Start, so renaming one means changing
// every string that names it.
void MapCamera::bindNames() {
    bindMethod("placeMarkerOnFirstLevel", [this] { placeMarkerOnFirstLevel(); });
    bindMethod("unfreezeMap", [this] { unfreezeMap(); });
    bindMethod("openLevel", [this] { openLevel(); });
    bindMethod("followContainer", [this] { followContainer(); });
    bindMethod("goHome", [] { mapGoHome(); });
}

float MapCamera::clampLastPosition(float y) {
    return std::clamp(y, 0.0f, kMaxLastPosition);
}

void MapCamera::Start() {
    PreferenceStore& prefs = PreferenceStore::current();
    const float last = clampLastPosition(prefs.getFloat(kMapPositionKey, 0));
    Vec3 eye = transform().localPosition();
    transform().setLocalPosition({eye.x, eye.y + last, eye.z});
    // The inverse of the formula in followContainer, so the first scroll does not make the view
    // jump. For a height of 10 the container goes to 4740 - 10 / 0.01046083, about 3784, and
    // followContainer turns that back into 10.
    if (RectTransform* rect = container.get()) rect->anchoredPosition.y = containerYFor(last);
    if (GameObject* marker = mapMarker.get()) {
        Vec3 p = marker->transform().position();
        // The marker takes the stored height unclamped: it stays on a level above 98.8 although
        // the view stops there.
        marker->transform().setPosition(
            {prefs.getFloat(kMapPositionXKey, 0), prefs.getFloat(kMapPositionKey, 0), p.z});
    }
    invoke("placeMarkerOnFirstLevel", 2);
}

void MapCamera::placeMarkerOnFirstLevel() {
    // A stored x means Start has already put the marker on a remembered level, which must not be
    // overwritten.
    if (PreferenceStore::current().hasKey(kMapPositionXKey)) return;
    Progress* loader = Progress::instance.get();
    GameObject* marker = mapMarker.get();
    if (!loader || !marker || loader->buttons.empty() || !loader->buttons[0]) return;
    Vec3 first = loader->buttons[0]->transform().position();
    Vec3 p = marker->transform().position();
    marker->transform().setPosition({first.x, first.y, p.z});
}

void MapCamera::followContainer() {
    if (RectTransform* rect = container.get()) {
        Vec3 eye = transform().position();
        transform().setPosition(
            {eye.x, distance * (kContainerBase - rect->anchoredPosition.y), eye.z});
    }
    if (session().mapButtonHeld) session().mapScrolledWhileHeld = true;
}

void MapCamera::Update() {
    if (!Input::getKeyDown(Key::Back)) return;
    // Back closes an open pop-up first; it takes another press to leave the map.
    if (popUpOpen)
        unfreezeMap();
    else
        mapGoHome();
}

void MapCamera::showPopUp(std::shared_ptr<LevelRecord> record) {
    if (!record) return;
    popUpOpen = true;
    freezeMap();
    chosenRecord = record;
    GameObject* popup = levelPopUp.get();
    if (!popup) return;
    // Filled in before the pop-up is activated, so it does not appear with the previous level's
    // contents.
    if (auto* view = popup->getComponent<LevelPopUp>()) view->show(*record);
    if (auto* player = popup->getComponent<Animation>()) player->setEnabled(true);
    popup->setActive(true);
}

void MapCamera::setFadeBlocking(bool blocking) {
    GameObject* f = fade.get();
    // Only blocking activates the overlay. Releasing it leaves the object active but transparent
    // and open to clicks, so nothing here depends on it being switched off.
    if (!f) return;
    // The overlay may have been put away when the map finished drawing.
    if (blocking) f->setActive(true);
    if (auto* group = f->getComponent<CanvasGroup>()) {
        group->blocksRaycasts = blocking;
        // The overlay dims the map while it holds it still.
        group->alpha = blocking ? 1.0f : 0.0f;
    }
}

void MapCamera::freezeMap() {
    session().levelTapsEnabled = false;
    setFadeBlocking(true);
}

void MapCamera::unfreezeMap() {
    if (SoundPlayer* sound = SoundPlayer::instance.get()) sound->click();
    if (GameObject* popup = levelPopUp.get()) popup->setActive(false);
    popUpOpen = false;
    session().levelTapsEnabled = true;
    setFadeBlocking(false);
}

void MapCamera::openLevel() {
    if (chosenRecord) mapStartLevel(chosenRecord);
}

}  // namespace zs
