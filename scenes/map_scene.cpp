// The level map: a tall picture of four landscapes that the player scrolls,
// 100 level buttons along its road, the star marker on the last chosen level,
// the level pop-up and a home button at the top left. The camera shows 7.6 units of height; the map
// art is drawn at 0.95 so that its 480 px fill the screen's width and its top is reached with the
// camera 98.8 units up.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/sound_player.h"
#include "platform/animation/animation.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/prepared_pictures.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/resources/resource_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "progress/level_button.h"
#include "progress/level_pop_up.h"
#include "progress/map_button_drawer.h"
#include "progress/map_camera.h"
#include "progress/map_keys.h"
#include "progress/map_marker_spot.h"
#include "progress/map_scroll_view.h"
#include "progress/progress.h"
#include "scenes/board_templates.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "scenes/visual_attachments.h"
#include "session/stored_names.h"

namespace zs {

namespace {

constexpr float kCameraSize = 3.8f;  // half the visible height
constexpr float kMapScale = 0.95f;   // world units per 100 px of map art
constexpr float kMapWidthPx = 480, kTileHeightPx = 1600;
constexpr int kTileCount = 7;
constexpr int kPositionCount = 297;
constexpr int kLevelCount = 100;

// Sorting orders of the map's layers.
constexpr int kBackgroundOrder = -20;
constexpr int kButtonOrder = 0;
constexpr int kStarOrder = 1;
constexpr int kNumberOrder = 2;
constexpr int kMarkerOrder = 5;

const Color kInk{0.17f, 0.1f, 0.23f, 1};  // the art's dark outline colour

// Map captions: 300 px wide, a line high, outlined in the art's ink.
Text* caption(const std::string& name, GameObject* parent, Vec2 at, const std::string& value,
              int size, Color color = Color::white(), bool outline = true) {
    return text(name, parent, at, value, size,
                {.outline = outline, .color = color, .outlineColor = kInk}, {300, size + 12.0f});
}

// The positions of the buttons under the map parent, from the art's road
// (pixels from the bottom left of the whole map, 100 a unit). Without the
// file the buttons climb the map in a zigzag so that the map still works.
std::vector<Vec2> levelPositions() {
    std::vector<Vec2> out;
    const char* path = "Sprites/Map/level_positions";
    if (auto textAsset = ResourceStore::shared().loadText(path)) {
        auto doc = nlohmann::json::parse(*textAsset, nullptr, false);
        if (doc.is_object() && doc.contains("levels") && doc["levels"].is_array()) {
            for (auto& entry : doc["levels"]) {
                if (!entry.is_object() || !entry.contains("x") || !entry.contains("y") ||
                    !entry["x"].is_number() || !entry["y"].is_number())
                    break;
                out.push_back({entry["x"].get<float>() / 100, entry["y"].get<float>() / 100});
            }
        }
        if (static_cast<int>(out.size()) < kLevelCount)
            Log::info("Map: level positions unreadable, buttons laid out in a zigzag");
    }
    for (int i = static_cast<int>(out.size()); i < kLevelCount; ++i)
        out.push_back({i % 2 == 0 ? 1.8f : 3.0f, 3.3f + 1.06f * i});
    out.resize(kLevelCount);
    // Positions past the last button are kept for levels the map does not show.
    out.resize(kPositionCount, out.back());
    return out;
}

// A level button: collider, face (0), number (1) and three star slots (2 to 4).
GameObject* buttonTemplate(const std::string& name, GameObject* holder, Color numberColor) {
    GameObject* b = object(name, holder);
    b->addComponent<CircleCollider2D>()->radius = 0.4f;
    b->addComponent<LevelButton>();
    GameObject* face = spriteObject("Face", b, "Sprites/Map/button_meadow", kButtonOrder);
    face->transform().setLocalScale(LevelButton::kFaceScale);
    GameObject* number = object("Text", b);
    number->transform().setLocalPosition({0, 0, -0.05f});
    auto* mesh = number->addComponent<TextMesh>();
    mesh->fontSize = 40;
    mesh->characterSize = 0.7f;
    mesh->color = numberColor;
    // An outline of the number's own colour draws it bolder.
    mesh->outlineColor = numberColor;
    mesh->outlineWidth = 1.2f;
    mesh->sortingOrder = kNumberOrder;
    mesh->anchor = TextMesh::Anchor::UpperCenter;
    // The stars sit in an arc under the button.
    const Vec2 slots[3] = {{-0.3f, -0.34f}, {0, -0.42f}, {0.3f, -0.34f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = spriteObject("Star" + std::to_string(i + 1), b, "", kStarOrder, 0.8f);
        s->transform().setLocalPosition({slots[i].x, slots[i].y, -0.02f});
    }
    return b;
}

std::vector<SpriteRef> mapSprites() {
    const char* faces[] = {"button_meadow", "button_jungle",       "button_locked",
                           "button_beach",  "button_beach_locked", "button_snow",
                           "star_earned",   "star_earned_snow"};
    std::vector<SpriteRef> table;
    // Entries 0 to 4 are not shown; they repeat the first face.
    for (int i = 0; i < 5; ++i) table.push_back(sprite("Sprites/Map/button_meadow"));
    for (const char* f : faces) table.push_back(sprite(std::string("Sprites/Map/") + f));
    return table;
}

// The marker: its child 0 bobs with the "mapMarker" clip; the pin, drawn at
// three quarters of its picture, sits on that child beside the level button
// the marker stands on (MapMarkerSpot), never over a button.
GameObject* starMarker() {
    GameObject* marker = object(kMapMarkerClip, nullptr);
    marker->transform().setPosition({0, 0, -0.2f});
    GameObject* bob = object("Bob", marker);
    bob->transform().setLocalPosition({0, MapMarkerSpot::kBobRest, 0});
    auto* player = bob->addComponent<Animation>();
    player->playAutomatically = false;
    if (auto clip = AnimationClip::load(kMapMarkerClip)) player->addClip(clip);
    GameObject* pin = spriteObject("Pin", bob, "Sprites/Map/star_marker", kMarkerOrder, 0.75f);
    pin->transform().setLocalPosition({0, 0.22f, 0});
    auto* spot = marker->addComponent<MapMarkerSpot>();
    spot->pin = Ref<GameObject>(pin);
    spot->mapLeft = -kMapWidthPx / 200 * kMapScale;
    spot->mapRight = kMapWidthPx / 200 * kMapScale;
    return marker;
}

// The pop-up opens with a short bounce of its panel and its stars.
std::shared_ptr<AnimationClip> popUpClip() {
    auto clip = std::make_shared<AnimationClip>("PopUpOpen");
    auto bounce = [&](const std::string& path, float delay) {
        AnimationCurve curve;
        curve.addKey(0, 0.6f);
        if (delay > 0) curve.addKey(delay, 0.6f);
        curve.addKey(delay + 0.14f, 1.08f);
        curve.addKey(delay + 0.24f, 1);
        clip->setCurve(path, "m_LocalScale.x", curve);
        clip->setCurve(path, "m_LocalScale.y", curve);
    };
    bounce("Panel", 0);
    bounce("Star1", 0.1f);
    bounce("Star2", 0.18f);
    bounce("Star3", 0.26f);
    return clip;
}

// The level pop-up, 420 x 560, its contents from the bottom up: the play
// button, the best score, how stars are earned, the clock, the goal row (up
// to five goals, each its picture over its count), the stars earned and the
// level's name on the panel's ribbon. Children: 0 the panel, 1 to 3 the
// stars (LevelPopUp fills in the rest by name).
GameObject* popUp(GameObject* canvasObject, MapCamera* mapCamera) {
    constexpr float kWidth = 420, kHeight = 560;
    GameObject* p = uiObject("PopUp", canvasObject, {240, 400}, {kWidth, kHeight});
    auto* view = p->addComponent<LevelPopUp>();
    image("Panel", p, {210, 280}, {kWidth, kHeight}, "Sprites/Map/popup_panel");
    const Vec2 sockets[3] = {{120, 420}, {210, 434}, {300, 420}};
    for (int i = 0; i < 3; ++i)
        view->stars.push_back(Ref<Image>(image("Star" + std::to_string(i + 1), p, sockets[i],
                                               {84, 84}, "Sprites/Map/popup_star_off")));
    view->starSprites = {sprite("Sprites/Map/popup_star_on"), sprite("Sprites/Map/popup_star_off")};
    view->title = Ref<Text>(caption("LevelNumber", p, {200, 514}, "Level 1", 40));

    GameObject* row = uiObject("Goals", p, {210, 326}, {380, 92});
    view->rowCentre = 190;
    view->goalSpacing = 74;
    view->goalIcons = pieceSprites();
    for (int i = 0; i < 5; ++i) {
        GameObject* place = uiObject("Goal" + std::to_string(i + 1), row, {190, 46}, {70, 92});
        Image* icon = image("Icon", place, {35, 58}, {60, 60}, "", Taps::PassThrough);
        icon->gameObject()->addComponent<PreparedPictures>()->sprites = view->goalIcons;
        Text* count = text("Count", place, {35, 14}, "0", 24, {.outlineColor = kInk}, {70, 28});
        view->goals.push_back({Ref<GameObject>(place), Ref<Image>(icon), Ref<Text>(count)});
    }
    view->clock = Ref<Text>(text("Clock", p, {210, 256}, "Time: 0:00", 28,
                                 {.outline = false, .color = kInk}, {360, 36}));
    view->starRule = Ref<Text>(text("StarRule", p, {210, 202}, "", 19,
                                    {.outline = false, .color = kInk, .minSize = 13}, {364, 66}));
    view->bestScore = Ref<Text>(text(kBestScoreKey, p, {210, 148}, "Best score: 0", 26,
                                     {.outline = false, .color = kInk}, {360, 34}));
    pictureButton("PlayButton", p, {210, 72}, {104, 104}, "Sprites/UI/Buttons/btn_play")
        ->bind(mapCamera, "openLevel");
    pictureButton("CloseButton", p, {396, 532}, {76, 76}, "Sprites/UI/Buttons/btn_close")
        ->bind(mapCamera, "unfreezeMap");
    auto* player = p->addComponent<Animation>();
    player->addClip(popUpClip());
    player->playAutomatically = true;
    player->setEnabled(false);
    p->setActive(false);
    return p;
}

void buildMapScene() {
    Engine::Batch batch;
    ensureSaveNotice();
    object("Sounds", nullptr)->addComponent<SoundPlayer>();

    Camera* cam = mainCamera(kCameraSize);
    cam->backgroundColor = {0.55f, 0.8f, 0.45f, 1};
    auto* mapCamera = cam->gameObject()->addComponent<MapCamera>();

    // The map's art and its buttons share one frame: origin at the bottom
    // left of the map, 100 px a unit before the map's scale.
    const Vec3 mapOrigin{-kMapWidthPx / 200 * kMapScale, -kCameraSize, 0};
    GameObject* art = object("MapBackground", nullptr);
    art->transform().setPosition(mapOrigin);
    art->transform().setLocalScale({kMapScale, kMapScale, 1});
    for (int k = 0; k < kTileCount; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "map_%02d", k);
        GameObject* tile = spriteObject(name, art, std::string("Sprites/Map/Background/") + name,
                                        kBackgroundOrder);
        tile->transform().setLocalPosition(
            {kMapWidthPx / 200, (k + 0.5f) * kTileHeightPx / 100, 1});
    }
    GameObject* buttonParent = object("MapParent", nullptr);
    buttonParent->transform().setPosition(mapOrigin);
    buttonParent->transform().setLocalScale({kMapScale, kMapScale, 1});

    GameObject* templates = object("MapTemplates", nullptr);
    templates->setActive(false);
    GameObject* meadowButton = buttonTemplate("LevelButton", templates, kInk);
    GameObject* jungleButton = buttonTemplate("LevelButtonHigh", templates, {0.1f, 0.25f, 0.2f, 1});

    GameObject* marker = starMarker();

    // The scrolled container drives the camera.
    GameObject* mapCanvas = canvas("MapCanvas", 0);
    GameObject* containerObject = uiObject("Container", mapCanvas, {0, 0}, {480, 800});
    auto* container = containerObject->getComponent<RectTransform>();
    container->anchoredPosition.y = MapCamera::kContainerBase;
    auto* scroll = containerObject->addComponent<MapScrollView>();
    scroll->content = Ref<RectTransform>(container);
    scroll->maxY = MapCamera::kContainerBase;
    scroll->minY = MapCamera::kContainerBase - MapCamera::kMaxLastPosition / mapCamera->distance;
    // The map follows the finger one to one.
    scroll->dragScale = 1 / (cam->pixelsPerUnit() * mapCamera->distance);
    scroll->changeTarget = Ref<Behaviour>(mapCamera);
    scroll->changeOperation = "followContainer";

    // The way home, fixed at the top left while the map scrolls under it.
    pictureButton("BackButton", mapCanvas, {46, 754}, {76, 76}, "Sprites/UI/Buttons/btn_home")
        ->bind(mapCamera, "goHome");

    GameObject* fade =
        image("Fade", mapCanvas, {240, 400}, {480, 800}, "Sprites/UI/Common/dim")->gameObject();
    auto* group = fade->addComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;

    GameObject* popCanvas = canvas("PopUpCanvas", 10);
    GameObject* pop = popUp(popCanvas, mapCamera);
    attachMapVisuals(pop);

    // Loading cover while the buttons are drawn: the bar's parent's parent.
    GameObject* loadCanvas = canvas("MapLoadingCanvas", 20);
    GameObject* cover =
        image("MapLoading", loadCanvas, {240, 400}, {480, 800}, "Sprites/Backgrounds/loading")
            ->gameObject();
    GameObject* barFrame =
        image("LoadBarFrame", cover, {240, 400}, {360, 52}, "Sprites/UI/Loading/loadbar_frame")
            ->gameObject();
    Image* bar =
        image("LoadBar", barFrame, {180, 26}, {332, 26}, "Sprites/UI/Loading/loadbar_fill");
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    caption("LoadingText", cover, {240, 460}, "Loading map...", 30);

    mapCamera->container = Ref<RectTransform>(container);
    mapCamera->levelPopUp = Ref<GameObject>(pop);
    mapCamera->mapMarker = Ref<GameObject>(marker);
    object("MapKeys", nullptr)->addComponent<MapKeys>();
    mapCamera->fade = Ref<GameObject>(fade);

    GameObject* progressObject = object("Progress", nullptr);
    progressObject->addComponent<Progress>();
    auto* loader = progressObject->addComponent<MapButtonDrawer>();
    loader->meadowTemplate = Ref<GameObject>(meadowButton);
    loader->jungleTemplate = Ref<GameObject>(jungleButton);
    loader->buttonParent = Ref<GameObject>(buttonParent);
    loader->buttonPositions = levelPositions();
    loader->loadingFill = Ref<Image>(bar);
    loader->fade = Ref<GameObject>(fade);
    loader->levelSprites = mapSprites();

    // The faces and stars the buttons take from the drawer's table, and the
    // pop-up's lit star, prepared with the map.
    for (GameObject* b : {meadowButton, jungleButton}) {
        auto* faces = b->transform().getChild(0)->gameObject()->addComponent<PreparedPictures>();
        auto* stars = b->transform().getChild(2)->gameObject()->addComponent<PreparedPictures>();
        // Entries 11 and 12 of the table are earned stars, the rest faces.
        for (size_t i = 0; i < loader->levelSprites.size(); ++i)
            (i >= 11 ? stars : faces)->sprites.push_back(loader->levelSprites[i]);
    }
    pop->transform().getChild(1)->gameObject()->addComponent<PreparedPictures>()->sprites =
        pop->getComponent<LevelPopUp>()->starSprites;
}

}  // namespace

void registerMapScene() {
    Engine::registerScene(kMapScene, buildMapScene);
}

}  // namespace zs
