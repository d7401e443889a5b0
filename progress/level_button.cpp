/*
 * Draws one map button from its level record and turns a press on it into a level choice.
 * showRecord picks the sprites through the static table functions, which depend only on level,
 * lock and stars. A press and its release share two session flags, so a release after scrolling
 * does not count as a tap. A real tap goes to select, which stores the position, moves the marker
 * and opens the pop-up.
 */
#include "progress/level_button.h"
#include "session/game_session.h"

#include <algorithm>

#include "audio/sound_player.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/store/preference_store.h"
#include "progress/map_button_drawer.h"
#include "progress/map_camera.h"
#include "progress/progress.h"
#include "session/stored_names.h"

namespace zs {

namespace {

constexpr int kLevelCount = 100;

SpriteRef levelSprite(int entry) {
    MapButtonDrawer* instance = MapButtonDrawer::instance.get();
    return instance ? instance->levelSprite(entry) : SpriteRef();
}

GameObject* child(GameObject* parent, int index) {
    Transform* t = parent->transform().getChild(index);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// Level 30 gives 9 when locked and 8 when open; level 60 gives 7 and 6. Level 50 gives 8 without
// stars and 6 with one.
int LevelButton::faceEntry(int level, bool locked, int stars) {
    if (level < 1 || level > kLevelCount) return -1;
    if (locked) return level >= 25 && level <= 49 ? 9 : 7;
    if (level <= 24) return 5;
    // level 50 keeps the beach face until it earns a star.
    if (level <= 49 || (level == 50 && stars <= 0)) return 8;
    if (level <= 89) return 6;
    return 10;
}

// An open level 90 with a star gives 12, an open level 89 gives 11.
int LevelButton::starEntry(int level, bool locked, int stars) {
    if (level < 1 || level > kLevelCount || locked || stars <= 0) return -1;
    return level >= 90 ? 12 : 11;
}

// The bands here differ from those in faceEntry: level 50 keeps the second position whatever its
// stars.
Vec2 LevelButton::numberPosition(int level) {
    if (level <= 24) return {-0.034f, 0.2f};
    if (level <= 50) return {0, 0.169f};
    if (level <= 89) return {0.03f, 0.112f};
    return {0, 0.024f};
}

void LevelButton::showRecord() {
    if (!record) return;
    GameObject* self = gameObject();
    const int level = record->level;
    if (level >= 1) {
        if (Transform* text = self->transform().find("Text")) {
            Vec2 at = numberPosition(level);
            Vec3 p = text->localPosition();
            text->setLocalPosition({at.x, at.y, p.z});
        }
    }
    const int face = faceEntry(level, record->locked, record->stars);
    // A level outside 1 to 100 stops here, so its face, stars, collider and number visibility stay
    // as they were.
    if (face < 0) return;
    if (GameObject* f = child(self, 0))
        if (auto* r = f->getComponent<SpriteRenderer>()) r->sprite = levelSprite(face);
    // The slots are emptied first, so a redraw with fewer stars leaves no old ones behind.
    for (int slot = 2; slot <= 4; ++slot)
        if (GameObject* s = child(self, slot))
            if (auto* r = s->getComponent<SpriteRenderer>()) r->sprite = {};
    const int starSprite = starEntry(level, record->locked, record->stars);
    // A record never shows more than the three slots, whatever it holds.
    const int earned = starSprite < 0 ? 0 : std::min(record->stars, 3);
    for (int i = 0; i < earned; ++i)
        if (GameObject* s = child(self, 2 + i))
            if (auto* r = s->getComponent<SpriteRenderer>()) r->sprite = levelSprite(starSprite);
    auto* collider = self->getComponent<Collider2D>();
    GameObject* number = child(self, 1);
    // A locked level has its collider off and its number hidden.
    if (collider) collider->enabled = !record->locked;
    if (number) number->setActive(!record->locked);
}

void LevelButton::setFaceScale(Vec3 scale) {
    if (GameObject* f = child(gameObject(), 0)) f->transform().setLocalScale(scale);
}

void LevelButton::OnMouseDown() {
    session().mapButtonHeld = true;
    // Cleared at the press, so that only scrolling during this hold can cancel the tap.
    session().mapScrolledWhileHeld = false;
    if (session().levelTapsEnabled) setFaceScale(kPressedScale);
}

void LevelButton::OnMouseUp() {
    session().mapButtonHeld = false;
    if (session().levelTapsEnabled && !session().mapScrolledWhileHeld) {
        select();
    } else {
        // A drag or a blocked tap puts the face back up rather than leaving
        // the button looking held.
        setFaceScale(kFaceScale);
    }
    session().mapScrolledWhileHeld = false;
}

// The position is stored before the camera is looked up, so it is kept even when there is no
// camera to show the pop-up.
void LevelButton::select() {
    if (SoundPlayer* sound = SoundPlayer::instance.get()) sound->click();
    setFaceScale(kFaceScale);
    Vec3 at = transform().position();
    PreferenceStore& prefs = PreferenceStore::current();
    prefs.deleteKey(kMapPositionKey);
    prefs.deleteKey(kMapPositionXKey);
    prefs.setFloat(kMapPositionKey, at.y);
    prefs.setFloat(kMapPositionXKey, at.x);
    MapCamera* camera = MapCamera::instance.get();
    if (!camera) return;
    if (GameObject* marker = camera->mapMarker.get())
        marker->transform().setPosition({at.x, at.y, at.z - 0.2f});
    camera->showPopUp(record);
}

}  // namespace zs
