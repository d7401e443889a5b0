#include "progress/map_button_drawer.h"

#include <string>

#include "board/ulti.h"
#include "platform/animation/animation.h"
#include "platform/render/text_mesh.h"
#include "platform/store/preference_store.h"
#include "platform/ui/widgets.h"
#include "progress/camera_movement.h"
#include "progress/data_loader.h"
#include "progress/map_button.h"

namespace zs {

namespace {

GameObject* markerBob() {
    CameraMovement* camera = CameraMovement::mcamera.get();
    GameObject* marker = camera ? camera->StarPoint.get() : nullptr;
    if (!marker || marker->transform().childCount() == 0) return nullptr;
    return marker->transform().getChild(0)->gameObject();
}

}  // namespace

void MapButtonDrawer::Awake() {
    drawer = Ref<MapButtonDrawer>(this);
}

void MapButtonDrawer::Start() {
    startRoutine(DrawButtons());
}

SpriteRef MapButtonDrawer::mapSprite(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(MapSprite.size())) return {};
    return MapSprite[static_cast<size_t>(entry)];
}

void MapButtonDrawer::addToBar(float amount) {
    if (Image* bar = processbar.get()) bar->fillAmount += amount;
}

void MapButtonDrawer::playMarkerClip() {
    if (GameObject* bob = markerBob())
        if (auto* player = bob->getComponent<Animation>()) player->play("StarPoint");
}

Routine MapButtonDrawer::DrawButtons() {
    DataLoader::enableclick = false;
    if (Image* bar = processbar.get()) bar->fillAmount = 0.3f;
    co_await wait::seconds(0.3f);
    DataLoader::LoadProgress();
    if (Image* bar = processbar.get()) bar->fillAmount = 0.5f;
    co_await wait::seconds(0.3f);

    DataLoader* loader = DataLoader::Data.get();
    if (loader) loader->listmap.assign(kButtons, Ref<GameObject>());
    for (int i = 0; i < kButtons; ++i) {
        addToBar(0.5f / 99);
        GameObject* original = (i >= 50 ? map1 : map).get();
        Vec2 at = i < static_cast<int>(mappos.size()) ? mappos[static_cast<size_t>(i)] : Vec2{};
        GameObject* button =
            original ? Instantiate(*original, mapParent ? &mapParent->transform() : nullptr)
                     : nullptr;
        if (button) {
            button->setActive(true);
            button->transform().setLocalPosition({at.x, at.y, 0});
            const std::string name = std::to_string(i + 1);
            button->name = name;
            if (Transform* number = button->transform().getChild(1))
                if (auto* mesh = number->gameObject()->getComponent<TextMesh>()) mesh->text = name;
            if (loader) loader->listmap[static_cast<size_t>(i)] = Ref<GameObject>(button);
            if (auto* level = button->getComponent<Map>()) {
                if (static_cast<size_t>(i) < DataLoader::MyData.size())
                    level->map = DataLoader::MyData[static_cast<size_t>(i)];
                level->SetMapInfo();
            }
        }
        co_await wait::nextFrame();
    }
    if (Image* bar = processbar.get()) {
        Transform* frame = bar->transform().parent();
        Transform* cover = frame ? frame->parent() : nullptr;
        if (cover) cover->gameObject()->setActive(false);
    }
    DataLoader::enableclick = true;

    const int index = CameraMovement::StarPointMoveIndex;
    if (!namesButton(index) || !loader || !loader->listmap[static_cast<size_t>(index)]) {
        if (GameObject* f = fade.get()) f->setActive(false);
        playMarkerClip();
        co_return;
    }
    StarPointMove();
    co_await wait::seconds(STARMOVE_TIME);
    CameraMovement* camera = CameraMovement::mcamera.get();
    GameObject* target = loader->listmap[static_cast<size_t>(index)].get();
    if (camera && static_cast<size_t>(index) < DataLoader::MyData.size())
        camera->PopUpShow(DataLoader::MyData[static_cast<size_t>(index)]);
    if (!target) co_return;
    PreferenceStore& prefs = PreferenceStore::current();
    Vec3 at = target->transform().position();
    prefs.setFloat(CameraMovement::KEY_LASTPOS, at.y);
    prefs.setFloat(CameraMovement::KEY_LASTPOSX, at.x);
    if (camera)
        if (GameObject* marker = camera->StarPoint.get())
            marker->transform().setPosition({prefs.getFloat(CameraMovement::KEY_LASTPOSX, 0),
                                             prefs.getFloat(CameraMovement::KEY_LASTPOS, 0),
                                             -0.2f});
}

void MapButtonDrawer::StarPointMove() {
    DataLoader::enableclick = false;
    DataLoader* loader = DataLoader::Data.get();
    CameraMovement* camera = CameraMovement::mcamera.get();
    const int index = CameraMovement::StarPointMoveIndex;
    if (!loader || !camera || !namesButton(index) ||
        static_cast<size_t>(index) >= loader->listmap.size())
        return;
    GameObject* target = loader->listmap[static_cast<size_t>(index)].get();
    GameObject* marker = camera->StarPoint.get();
    if (!target || !marker) return;
    Vec3 at = target->transform().position();
    Ulti::MoveTo(marker, at.xy(), STARMOVE_TIME, at.z - 0.3f);
    startRoutine(StopStarAnimation());
}

Routine MapButtonDrawer::StopStarAnimation() {
    if (GameObject* bob = markerBob()) {
        if (auto* player = bob->getComponent<Animation>()) player->stop();
        bob->transform().setLocalPosition({0, 0.619f, 0});
    }
    co_await wait::seconds(STARMOVE_TIME);
    playMarkerClip();
}

void MapButtonDrawer::GetMapLevelPosistion() {
    GameObject* parent = mapParent.get();
    if (!parent) return;
    for (size_t i = 0; i < mappos.size(); ++i)
        if (Transform* button = parent->transform().find(std::to_string(i + 1))) {
            Vec3 at = button->position();
            mappos[i] = {at.x, at.y};
        }
}

}  // namespace zs
