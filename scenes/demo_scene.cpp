// "Demo": a small scene that shows every kind of drawing the game uses, with
// one moving object and a button. "DemoStill" is the same picture without
// motion (for measuring a still screen).
//
// Layout on the 480 x 800 design screen (pixels, origin bottom left); the
// camera shows 9.6 world units of height, so one unit is 83.3 pixels and the
// world origin is the screen centre (240, 400).
//   title text (world, outlined)          centre (240, 725)
//   red square (picture)                  centre (115, 600), 83 px
//   green square, turned 45 degrees       centre (240, 600), 67 px
//   blue square at half opacity           centre (365, 600), 83 px
//   yellow bitmap picture                 centre (240, 500), 53 px
//   orange mover, world y 0, x -2 .. 2 and back every 2 s: 50 px
//   label text                            (20..460, 300..340)
//   slider 0.3 on grey                    (20..460, 270..290), fill green
//   panel: white at group opacity 0.5     (20..220, 40..240)
//     with a magenta square               (95..145, 115..165)
//   radial fill 0.75 from the top, cyan   (260..360, 140..240)
//   horizontal fill 0.5 from the left     (380..460, 140..240), yellow
//   button, blue, "Tap me"                (260..460, 40..110)

#include <unistd.h>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/store/preference_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/scene_list.h"
#include "scenes/scene_objects.h"
#include "session/stored_names.h"

namespace zs {
namespace {

namespace fs = std::filesystem;

// --- generated pictures ---------------------------------------------------

uint32_t crc32(const unsigned char* data, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& d) {
    put32(png, static_cast<uint32_t>(d.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), d.begin(), d.end());
    png.insert(png.end(), body.begin(), body.end());
    put32(png, crc32(body.data(), body.size()));
}

// A square RGBA bitmap of one colour with a clear one-pixel border, stored
// uncompressed.
std::vector<unsigned char> solidPng(int size, std::array<unsigned char, 4> rgba) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < size; ++x) {
            bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            for (int c = 0; c < 4; ++c) raw.push_back(edge ? 0 : rgba[c]);
        }
    }
    std::vector<unsigned char> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    for (size_t pos = 0; pos < raw.size();) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(n & 0xff), z.push_back(n >> 8);
        z.push_back(~n & 0xff), z.push_back((~n >> 8) & 0xff);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> ihdr;
    put32(ihdr, size), put32(ihdr, size);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

std::string squareSvg(const char* fill) {
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" "
               "viewBox=\"0 0 100 100\"><rect x=\"0\" y=\"0\" width=\"100\" "
               "height=\"100\" fill=\"") +
           fill + "\"/></svg>";
}

// Writes a file once per process in a temporary folder (atomically, as
// several processes may share the folder).
std::string writeOnce(const std::string& name, const std::string& bytes) {
    fs::path dir = fs::temp_directory_path() / ("zooswap-demo-" + std::to_string(getuid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = dir / name;
    fs::path tmp = dir / (name + "." + std::to_string(getpid()) + ".tmp");
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(tmp, file, ec);
    return file.string();
}

SpriteRef makeSprite(const std::string& name, const std::string& file, float w, float h) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->path = "Demo/" + name;
    s->file = file;
    s->widthPx = w;
    s->heightPx = h;
    return s;
}

SpriteRef svgSquare(const std::string& name, const char* fill) {
    return makeSprite(name, writeOnce(name + ".svg", squareSvg(fill)), 100, 100);
}

SpriteRef pngSquare(const std::string& name, std::array<unsigned char, 4> rgba) {
    auto bytes = solidPng(64, rgba);
    return makeSprite(name, writeOnce(name + ".png", std::string(bytes.begin(), bytes.end())), 64,
                      64);
}

// --- objects ---------------------------------------------------------------

GameObject* worldSprite(const char* name, SpriteRef sprite, Vec3 at, float scale = 1,
                        int order = 0) {
    GameObject* o = spriteObject(name, nullptr, std::move(sprite), order, scale);
    o->transform().setPosition(at);
    return o;
}

// An interface rectangle placed by its lower-left corner in design pixels.
GameObject* box(const char* name, Transform* parent, Rect r) {
    GameObject* o = Engine::get().createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    Rect p{0, 0, 0, 0};
    if (parent)
        if (auto* prt = parent->gameObject()->getComponent<RectTransform>()) p = prt->screenRect();
    rt->anchoredPosition = {r.x - p.x, r.y - p.y};
    rt->sizeDelta = {r.width, r.height};
    return o;
}

// Counts the button's clicks on the label and in the saved preferences.
class DemoButton : public BehaviourT<DemoButton> {
public:
    Ref<GameObject> label;
    int clicks = 0;

protected:
    void bindNames() override {
        bindMethod("Clicked", [this] {
            ++clicks;
            Log::debug("demo button clicked");
            if (GameObject* l = label.get())
                if (auto* t = l->getComponent<Text>())
                    t->text = "Clicked " + std::to_string(clicks);
            PreferenceStore::current().setInt(
                kDemoClicksKey, PreferenceStore::current().getInt(kDemoClicksKey) + 1);
        });
    }
};

void buildDemo(bool moving) {
    Engine& engine = Engine::get();
    Engine::Batch batch;

    mainCamera()->backgroundColor = {0.10f, 0.12f, 0.20f, 1};

    SpriteRef white = svgSquare("white", "#ffffff");
    worldSprite("Red", svgSquare("red", "#e53935"), {-1.5f, 2.4f, 0});
    GameObject* green = worldSprite("Green", svgSquare("green", "#43a047"), {0, 2.4f, 0}, 0.8f);
    green->transform().setLocalRotation(45);
    GameObject* blue = worldSprite("Blue", svgSquare("blue", "#1e88e5"), {1.5f, 2.4f, 0});
    blue->getComponent<SpriteRenderer>()->color.a = 0.5f;
    worldSprite("Yellow", pngSquare("yellow", {0xfd, 0xd8, 0x35, 0xff}), {0, 1.2f, 0});
    GameObject* mover = worldSprite("Mover", svgSquare("orange", "#fb8c00"), {-2, 0, 0}, 0.6f, 1);

    GameObject* title = engine.createObject("Title");
    title->transform().setPosition({0, 3.9f, 0});
    auto* tm = title->addComponent<TextMesh>();
    tm->text = "Zoo Swap";
    tm->fontSize = 60;
    tm->outlineWidth = 3;
    tm->outlineColor = {0.05f, 0.05f, 0.1f, 1};

    // The canvas stretches over the whole screen.
    GameObject* ui = canvas("Canvas");
    auto* uiRect = ui->getComponent<RectTransform>();
    uiRect->anchorMin = {0, 0};
    uiRect->anchorMax = {1, 1};
    uiRect->sizeDelta = {0, 0};
    Transform* root = &ui->transform();

    GameObject* label = box("Label", root, {20, 300, 440, 40});
    addText(label, "Tap the button", 28, {.outline = false});

    GameObject* sliderObject = box("Slider", root, {20, 270, 440, 20});
    addImage(sliderObject, nullptr, {0.35f, 0.35f, 0.35f, 1});
    auto* slider = sliderObject->addComponent<Slider>();
    slider->value = 0.3f;
    GameObject* fill = box("Fill", &sliderObject->transform(), {20, 270, 440, 20});
    addImage(fill, nullptr, {0.26f, 0.63f, 0.28f, 1});
    slider->fillRect = Ref<GameObject>(fill);

    GameObject* panel = box("Panel", root, {20, 40, 200, 200});
    addImage(panel);
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    addImage(box("PanelDot", &panel->transform(), {95, 115, 50, 50}), nullptr, {1, 0, 1, 1});

    Image* ring = addImage(box("Ring", root, {260, 140, 100, 100}), white, {0, 0.9f, 0.9f, 1});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.75f;

    Image* bar = addImage(box("Bar", root, {380, 140, 80, 100}), white, {1, 0.85f, 0.2f, 1});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0.5f;

    GameObject* button = box("Button", root, {260, 40, 200, 70});
    addImage(button, nullptr, {0.2f, 0.6f, 1, 1});
    auto* demo = button->addComponent<DemoButton>();
    demo->label = Ref<GameObject>(label);
    button->addComponent<Button>()->bind(demo, "Clicked");
    addText(box("Caption", &button->transform(), {260, 40, 200, 70}), "Tap me", 30);

    if (moving) Tween::move(mover, {2, 0, 0}, 1).setLoops(-1, LoopType::Yoyo);
}

}  // namespace

void registerDemoScenes() {
    Engine::registerScene(kDemoScene, [] { buildDemo(true); });
    Engine::registerScene(kDemoStillScene, [] { buildDemo(false); });
}

}  // namespace zs
