/*
 * Builds the level map in one coroutine and, when the session names a target level, sends the
 * marker there. drawButtons loads the progress, makes the buttons, hands them to Progress::buttons
 * and hides the loading cover, all before its first wait. It then either starts the marker's clip
 * and ends, or calls flyMarker, waits out the flight, opens the pop-up and stores the new map
 * position. Level taps are off during the drawing and again from the start of the flight.
 */
#include "progress/map_button_drawer.h"
#include "session/game_session.h"

#include <string>

#include "board/piece_motion.h"
#include "platform/animation/animation.h"
#include "platform/render/text_mesh.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/level_button.h"
#include "progress/map_camera.h"
#include "progress/progress.h"
#include "session/progress_list.h"
#include "session/stored_names.h"

namespace zs {

namespace {

// The clip plays on the marker's first child, not on the marker itself, so the marker can be moved
// across the map independently of the bob. Null when the camera, the marker or that child is
// missing; callers then do nothing.
GameObject* markerBob() {
    MapCamera* camera = MapCamera::instance.get();
    GameObject* marker = camera ? camera->mapMarker.get() : nullptr;
    if (!marker || marker->transform().childCount() == 0) return nullptr;
    return marker->transform().getChild(0)->gameObject();
}

}  // namespace

void MapButtonDrawer::Awake() {
    instance = Ref<MapButtonDrawer>(this);
}

void MapButtonDrawer::Start() {
    startRoutine(drawButtons());
}

// An entry outside the list, -1 included, gives an empty sprite instead of reading past the
// vector.
SpriteRef MapButtonDrawer::levelSprite(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(levelSprites.size())) return {};
    return levelSprites[static_cast<size_t>(entry)];
}

void MapButtonDrawer::addToBar(float amount) {
    if (Image* bar = loadingFill.get()) bar->fillAmount += amount;
}

void MapButtonDrawer::playMarkerClip() {
    if (GameObject* bob = markerBob())
        if (auto* player = bob->getComponent<Animation>()) player->play(kMapMarkerClip);
}

Routine MapButtonDrawer::drawButtons() {
    // The progress is read and the buttons are made in the frame the map
    // opens (Progress, on this object before us, has written the first run's
    // default by then), so that the loading cover is gone before the map is
    // first shown.
    session().levelTapsEnabled = false;
    if (Image* bar = loadingFill.get()) bar->fillAmount = 0.3f;
    ProgressList::load();
    if (Image* bar = loadingFill.get()) bar->fillAmount = 0.5f;

    Progress* loader = Progress::instance.get();
    // Sized in full before the loop, so index i stands for level i + 1 even if a button could not
    // be made; such a place keeps an empty reference, which readers have to test for.
    if (loader) loader->buttons.assign(kButtons, Ref<GameObject>());
    for (int i = 0; i < kButtons; ++i) {
        addToBar(0.5f / 99);
        // The index is one less than the level: i = 49 is level 50 and still uses the meadow
        // template, i = 50 is level 51 and the first jungle button.
        GameObject* original = (i >= 50 ? jungleTemplate : meadowTemplate).get();
        Vec2 at = i < static_cast<int>(buttonPositions.size())
                      ? buttonPositions[static_cast<size_t>(i)]
                      : Vec2{};
        GameObject* button =
            original ? Instantiate(*original, buttonParent ? &buttonParent->transform() : nullptr)
                     : nullptr;
        if (button) {
            button->setActive(true);
            button->transform().setLocalPosition({at.x, at.y, 0});
            const std::string name = std::to_string(i + 1);
            button->name = name;
            if (Transform* number = button->transform().getChild(1))
                if (auto* mesh = number->gameObject()->getComponent<TextMesh>()) mesh->text = name;
            if (loader) loader->buttons[static_cast<size_t>(i)] = Ref<GameObject>(button);
            if (auto* level = button->getComponent<LevelButton>()) {
                // The saved list may be shorter than the 100 buttons, hence the check. The record
                // has to be in place before showRecord draws from it.
                if (static_cast<size_t>(i) < session().records.size())
                    level->record = session().records[static_cast<size_t>(i)];
                level->showRecord();
            }
        }
    }
    if (Image* bar = loadingFill.get()) {
        Transform* frame = bar->transform().parent();
        Transform* cover = frame ? frame->parent() : nullptr;
        if (cover) cover->gameObject()->setActive(false);
    }
    session().levelTapsEnabled = true;

    const int index = session().mapMarkerTarget;
    // namesButton comes first because the index is used on the list straight after; a negative
    // index means no flight. Without a flight the fade is put away and the marker begins to bob
    // where it stands.
    if (!namesButton(index) || !loader || !loader->buttons[static_cast<size_t>(index)]) {
        if (GameObject* f = fade.get()) f->setActive(false);
        playMarkerClip();
        co_return;
    }
    // flyMarker returns at once, so the wait below has to last as long as the slide. The pop-up
    // that follows keeps level taps off until MapCamera::unfreezeMap turns them on again.
    flyMarker();
    co_await wait::seconds(kMarkerFlightTime);
    MapCamera* camera = MapCamera::instance.get();
    GameObject* target = loader->buttons[static_cast<size_t>(index)].get();
    if (camera && static_cast<size_t>(index) < session().records.size())
        camera->showPopUp(session().records[static_cast<size_t>(index)]);
    if (!target) co_return;
    PreferenceStore& prefs = PreferenceStore::current();
    Vec3 at = target->transform().position();
    // Written only after the flight, under the keys MapCamera::Start reads, so the next visit to
    // the map opens at the level the marker has reached.
    prefs.setFloat(kMapPositionKey, at.y);
    prefs.setFloat(kMapPositionXKey, at.x);
    if (camera)
        if (GameObject* marker = camera->mapMarker.get())
            marker->transform().setPosition(
                {prefs.getFloat(kMapPositionXKey, 0), prefs.getFloat(kMapPositionKey, 0), -0.2f});
}

void MapButtonDrawer::flyMarker() {
    session().levelTapsEnabled = false;
    Progress* loader = Progress::instance.get();
    MapCamera* camera = MapCamera::instance.get();
    const int index = session().mapMarkerTarget;
    if (!loader || !camera || !namesButton(index) ||
        static_cast<size_t>(index) >= loader->buttons.size())
        return;
    GameObject* target = loader->buttons[static_cast<size_t>(index)].get();
    GameObject* marker = camera->mapMarker.get();
    if (!target || !marker) return;
    Vec3 at = target->transform().position();
    PieceMotion::slideTo(marker, at.xy(), kMarkerFlightTime, at.z - 0.3f);
    // Runs beside the slide and uses the same duration, so the bob resumes as the flight ends.
    startRoutine(holdMarkerBob());
}

Routine MapButtonDrawer::holdMarkerBob() {
    if (GameObject* bob = markerBob()) {
        if (auto* player = bob->getComponent<Animation>()) player->stop();
        // Puts the child at its resting height, the same 0.619 as MapMarkerSpot::kBobRest, so that
        // it does not fly at whatever height the stopped clip had left it.
        bob->transform().setLocalPosition({0, 0.619f, 0});
    }
    co_await wait::seconds(kMarkerFlightTime);
    playMarkerClip();
}

void MapButtonDrawer::readButtonPositions() {
    GameObject* parent = buttonParent.get();
    if (!parent) return;
    // The length of the list decides how many buttons are looked up, and it is not grown here.
    // Entry 0 comes from the child named "1"; an entry whose child is missing keeps its old value.
    for (size_t i = 0; i < buttonPositions.size(); ++i)
        if (Transform* button = parent->transform().find(std::to_string(i + 1))) {
            Vec3 at = button->position();
            buttonPositions[i] = {at.x, at.y};
        }
}

}  // namespace zs
