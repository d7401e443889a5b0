/*
 * Shows one level's record on its map button and turns a tap on that button into opening the
 * level's pop-up. SetMapInfo gets sprite entries from faceEntry and starEntry and puts them on the
 * button's children, which it finds by position: 0 is the face, 1 the number, 2 to 4 the star
 * slots. Press and release share CameraMovement's static flags: the press clears movement, and the
 * release counts as a tap only if movement is still clear and DataLoader::enableclick is on.
 */
#include "progress/map_button.h"

#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/store/preference_store.h"
#include "presentation/sound_controller.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/map_button_drawer.h"

namespace zs {

namespace {

constexpr int kLevelCount = 100;

SpriteRef mapSprite(int entry) {
    MapButtonDrawer* drawer = MapButtonDrawer::drawer.get();
    return drawer ? drawer->mapSprite(entry) : SpriteRef();
}

GameObject* child(GameObject* parent, int index) {
    Transform* t = parent->transform().getChild(index);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// The tests run in rising level order, so each relies on those above it. Locked wins over the open
// ranges: level 30 gives 9 when locked and 8 when open, level 60 gives 7 and 6. On -1 SetMapInfo
// returns before it touches sprites, collider or number.
int Map::faceEntry(int level, bool locked, int stars) {
    if (level < 1 || level > kLevelCount) return -1;
    if (locked) return level >= 25 && level <= 49 ? 9 : 7;
    if (level <= 24) return 5;
    // Level 50 keeps the beach face until it earns a star.
    if (level <= 49 || (level == 50 && stars <= 0)) return 8;
    if (level <= 89) return 6;
    return 10;
}

int Map::starEntry(int level, bool locked, int stars) {
    if (level < 1 || level > kLevelCount || locked || stars <= 0) return -1;
    return level >= 90 ? 12 : 11;
}

Vec2 Map::numberPosition(int level) {
    if (level <= 24) return {-0.034f, 0.2f};
    if (level <= 50) return {0, 0.169f};
    if (level <= 89) return {0.03f, 0.112f};
    return {0, 0.024f};
}

void Map::SetMapInfo() {
    if (!map) return;
    GameObject* self = gameObject();
    const int level = map->Level;
    if (level >= 1) {
        if (Transform* text = self->transform().find("Text")) {
            Vec2 at = numberPosition(level);
            Vec3 p = text->localPosition();
            text->setLocalPosition({at.x, at.y, p.z});
        }
    }
    const int face = faceEntry(level, map->Locked, map->Stars);
    if (face < 0) return;
    if (GameObject* f = child(self, 0))
        if (auto* r = f->getComponent<SpriteRenderer>()) r->sprite = mapSprite(face);
    // All three slots are emptied first, so a second call with fewer stars leaves no old one
    // behind. With Stars at 2, slots 2 and 3 are then filled and slot 4 stays empty.
    for (int slot = 2; slot <= 4; ++slot)
        if (GameObject* s = child(self, slot))
            if (auto* r = s->getComponent<SpriteRenderer>()) r->sprite = {};
    const int starSprite = starEntry(level, map->Locked, map->Stars);
    // A record never shows more than the three slots, whatever it holds.
    const int earned = starSprite < 0 ? 0 : std::min(map->Stars, 3);
    for (int i = 0; i < earned; ++i)
        if (GameObject* s = child(self, 2 + i))
            if (auto* r = s->getComponent<SpriteRenderer>()) r->sprite = mapSprite(starSprite);
    auto* collider = self->getComponent<Collider2D>();
    GameObject* number = child(self, 1);
    if (collider) collider->enabled = !map->Locked;
    if (number) number->setActive(!map->Locked);
}

void Map::setFaceScale(Vec3 scale) {
    if (GameObject* f = child(gameObject(), 0)) f->transform().setLocalScale(scale);
}

void Map::OnMouseDown() {
    CameraMovement::setstate = true;
    CameraMovement::movement = false;
    if (DataLoader::enableclick) setFaceScale(kPressedScale);
}

void Map::OnMouseUp() {
    CameraMovement::setstate = false;
    // The movement flag has to be read here, before the end of this method clears it for the next
    // press.
    if (DataLoader::enableclick && !CameraMovement::movement) {
        select();
    } else {
        // A drag or a blocked tap puts the face back up rather than leaving
        // the button looking held.
        setFaceScale(kFaceScale);
    }
    CameraMovement::movement = false;
}

void Map::select() {
    if (SoundController* sound = SoundController::Sound.get()) sound->Click();
    setFaceScale(kFaceScale);
    Vec3 at = transform().position();
    PreferenceStore& prefs = PreferenceStore::current();
    prefs.deleteKey(CameraMovement::KEY_LASTPOS);
    prefs.deleteKey(CameraMovement::KEY_LASTPOSX);
    // Stored before the camera is looked up, so the chosen place is remembered even when there is
    // no camera to show the pop-up.
    prefs.setFloat(CameraMovement::KEY_LASTPOS, at.y);
    prefs.setFloat(CameraMovement::KEY_LASTPOSX, at.x);
    CameraMovement* camera = CameraMovement::mcamera.get();
    if (!camera) return;
    if (GameObject* marker = camera->StarPoint.get())
        marker->transform().setPosition({at.x, at.y, at.z - 0.2f});
    camera->PopUpShow(map);
}

}  // namespace zs
