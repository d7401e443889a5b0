/*
 * Ties the height of the map camera to the scrolled container and runs the level pop-up. Start
 * restores the stored height to both and schedules the marker's first placement; after that
 * CameraPosUpdate derives the camera height from the container. PopUpShow keeps the record and
 * freezes the map, ArcadeScene starts the kept record, and UnfreezeMap lifts the freeze. The
 * isPopup flag decides whether the back key closes the pop-up or goes home.
 */
#include "progress/camera_movement.h"

#include <algorithm>
#include <cstdio>

#include "platform/animation/animation.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/sound_controller.h"
#include "progress/data_loader.h"
#include "progress/map_navigation.h"

namespace zs {

namespace {

GameObject* child(GameObject* parent, int index) {
    if (!parent) return nullptr;
    Transform* t = parent->transform().getChild(index);
    return t ? t->gameObject() : nullptr;
}

void setChildText(GameObject* parent, int index, const std::string& value) {
    if (GameObject* c = child(parent, index))
        if (auto* t = c->getComponent<Text>()) t->text = value;
}

// Pads to at least two digits: 7 gives "07", while 100 stays "100".
std::string twoDigits(int level) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", level);
    return buffer;
}

}  // namespace

void CameraMovement::Awake() {
    mcamera = Ref<CameraMovement>(this);
}

// Start schedules FristSetPoint by its string, so the spelling here and in that call must stay the
// same.
void CameraMovement::bindNames() {
    bindMethod("FristSetPoint", [this] { FristSetPoint(); });
    bindMethod("UnfreezeMap", [this] { UnfreezeMap(); });
    bindMethod("ArcadeScene", [this] { ArcadeScene(); });
    bindMethod("CameraPosUpdate", [this] { CameraPosUpdate(); });
}

// Bounds a remembered height: 120 becomes 98.8 and -3 becomes 0.
float CameraMovement::clampLastPos(float y) {
    return std::clamp(y, 0.0f, kMaxLastPos);
}

void CameraMovement::Start() {
    PreferenceStore& prefs = PreferenceStore::current();
    const float last = clampLastPos(prefs.getFloat(KEY_LASTPOS, 0));
    Vec3 eye = transform().localPosition();
    transform().setLocalPosition({eye.x, eye.y + last, eye.z});
    // containerYFor inverts the formula in CameraPosUpdate: height 0 gives 4740 and 98.8 gives
    // about -4705.
    if (RectTransform* rect = container.get()) rect->anchoredPosition.y = containerYFor(last);
    // The marker takes the stored height without the clamp, so it can stand higher than the camera
    // scrolls.
    if (GameObject* marker = StarPoint.get()) {
        Vec3 p = marker->transform().position();
        marker->transform().setPosition(
            {prefs.getFloat(KEY_LASTPOSX, 0), prefs.getFloat(KEY_LASTPOS, 0), p.z});
    }
    invoke("FristSetPoint", 2);
}

// Places the marker on the first level button when no position is stored. DataLoader fills listmap
// with empty references until the map is drawn, so slot 0 is tested as well as the size.
void CameraMovement::FristSetPoint() {
    if (PreferenceStore::current().hasKey(KEY_LASTPOSX)) return;
    DataLoader* loader = DataLoader::Data.get();
    GameObject* marker = StarPoint.get();
    if (!loader || !marker || loader->listmap.empty() || !loader->listmap[0]) return;
    Vec3 first = loader->listmap[0]->transform().position();
    Vec3 p = marker->transform().position();
    marker->transform().setPosition({first.x, first.y, p.z});
}

void CameraMovement::CameraPosUpdate() {
    if (RectTransform* rect = container.get()) {
        // A container y of 4740 puts the camera at 0, and a y of 0 puts it at about 49.6.
        Vec3 eye = transform().position();
        transform().setPosition(
            {eye.x, distance * (kContainerBase - rect->anchoredPosition.y), eye.z});
    }
    if (setstate) movement = true;
}

void CameraMovement::Update() {
    if (!Input::getKeyDown(Key::Back)) return;
    if (isPopup)
        UnfreezeMap();
    else
        mapGoHome();
}

void CameraMovement::PopUpShow(std::shared_ptr<Player> record) {
    if (!record) return;
    isPopup = true;
    FreezeMap();
    map = record;
    GameObject* popup = PopUp.get();
    // Children 1 to 3 are the stars: a record with 2 stars gets sprite entries 0, 0, 1.
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = child(popup, 1 + i);
        auto* image = slot ? slot->getComponent<Image>() : nullptr;
        const size_t entry = i < record->Stars ? 0 : 1;
        if (image && entry < star.size()) image->sprite = star[entry];
    }
    setChildText(popup, 4, std::to_string(record->HightScore));
    setChildText(popup, 6, twoDigits(record->Level));
    if (!popup) return;
    if (auto* player = popup->getComponent<Animation>()) player->setEnabled(true);
    popup->setActive(true);
}

// Releasing leaves the overlay object active but transparent and open to raycasts.
void CameraMovement::setFadeBlocking(bool blocking) {
    GameObject* f = fade.get();
    if (!f) return;
    // The overlay may have been put away when the map finished drawing.
    if (blocking) f->setActive(true);
    if (auto* group = f->getComponent<CanvasGroup>()) {
        group->blocksRaycasts = blocking;
        // The overlay dims the map while it holds it still.
        group->alpha = blocking ? 1.0f : 0.0f;
    }
}

void CameraMovement::FreezeMap() {
    DataLoader::enableclick = false;
    setFadeBlocking(true);
}

void CameraMovement::UnfreezeMap() {
    if (SoundController* sound = SoundController::Sound.get()) sound->Click();
    if (GameObject* popup = PopUp.get()) popup->setActive(false);
    isPopup = false;
    DataLoader::enableclick = true;
    setFadeBlocking(false);
}

// Starts the record kept by the last PopUpShow; does nothing before the first one.
void CameraMovement::ArcadeScene() {
    if (map) mapStartLevel(map);
}

}  // namespace zs
