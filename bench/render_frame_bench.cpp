// One frame of a play-scene-like picture through the software renderer at
// 480 x 800: 63 cells, 63 pieces, 40 effects, 20 interface widgets and 5
// texts. Goal: the whole frame (draw list and painting) under 4 ms.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"

namespace {

using namespace zs;
namespace fs = std::filesystem;

// Writes the drawing to a file in the temporary folder and returns a sprite that refers to it by
// path. The process number in the file name keeps two benchmark runs apart. Calling it again with
// the same name rewrites the same file and returns a new Sprite object.
SpriteRef picture(const std::string& name, const std::string& body) {
    fs::path file = fs::temp_directory_path() /
                    ("zooswap-bench-" + std::to_string(getpid()) + "-" + name + ".svg");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a sprite with its path is handed out.
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                           "height=\"100\" viewBox=\"0 0 100 100\">"
                        << body << "</svg>";
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->file = file.string();
    return s;
}

// An animal-like piece: a body, two eyes and a mouth.
SpriteRef piece(int kind) {
    // One colour for each of the seven kinds; the remainder keeps larger kinds inside the table.
    static const char* colours[] = {"#e53935", "#fb8c00", "#fdd835", "#43a047",
                                    "#1e88e5", "#8e24aa", "#6d4c41"};
    std::string c = colours[kind % 7];
    return picture("piece" + std::to_string(kind),
                   "<circle cx='50' cy='52' r='44' fill='" + c +
                       "' stroke='#222' stroke-width='4'/>"
                       "<circle cx='35' cy='42' r='9' fill='#fff'/><circle cx='65' cy='42' "
                       "r='9' fill='#fff'/><circle cx='36' cy='44' r='4' fill='#000'/>"
                       "<circle cx='64' cy='44' r='4' fill='#000'/><path d='M35 68 Q50 80 65 "
                       "68' stroke='#222' stroke-width='4' fill='none'/>");
}

// Builds its scene in the one shared engine, which it resets both before and after use. Two of
// these must not exist at once, since the second would clear the objects the first still points
// to.
class PlayPicture {
public:
    PlayPicture() {
        Engine& e = Engine::get();
        e.reset();
        GameObject* cam = e.createObject("Main Camera");
        cam->transform().setPosition({0, 0, -10});
        Camera::setMain(cam->addComponent<Camera>());

        SpriteRef cell = picture("cell",
                                 "<rect x='3' y='3' width='94' height='94' rx='12' "
                                 "fill='#3949ab' fill-opacity='0.7'/>");
        SpriteRef flash = picture("flash",
                                  "<circle cx='50' cy='50' r='48' fill='#fff' "
                                  "fill-opacity='0.6'/>");
        GameObject* board = e.createObject("Board");
        // Centres the board sideways: seven columns 0.72 apart run from -2.16 to 2.16.
        board->transform().setPosition({-2.16f, -3.2f, 0});
        board->transform().setLocalScale({0.72f, 0.72f, 1});
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 7; ++x) {
                GameObject* c = e.createObject("cell", &board->transform());
                // Cells lie at depth 1, pieces at 0 and effects at -1, each layer nearer to the
                // camera at -10. The sorting orders 1 and 2 on pieces and effects follow the same
                // sequence.
                c->transform().setLocalPosition({float(x), float(y), 1});
                auto* sr = c->addComponent<SpriteRenderer>();
                sr->sprite = cell;
                GameObject* p = e.createObject("piece", &board->transform());
                p->transform().setLocalPosition({float(x), float(y), 0});
                p->transform().setLocalScale({0.9f, 0.9f, 1});
                auto* pr = p->addComponent<SpriteRenderer>();
                // Neighbours always differ, since a step sideways adds 3 and a step up adds 5,
                // neither a multiple of 7. Column 2 of row 1 gives 11 % 7, kind 4.
                pr->sprite = piece((x * 3 + y * 5) % 7);
                pr->sortingOrder = 1;
                // Stored row by row, so the piece in column x of row y has index y * 7 + x; step()
                // relies on no other order.
                pieces_.push_back(p);
            }
        for (int i = 0; i < 40; ++i) {
            GameObject* f = e.createObject("effect", &board->transform());
            // Fills rows of seven from the bottom, half a cell above the pieces, so each effect
            // overlaps the pieces around it. The last, number 39, lands at (4, 5.5).
            f->transform().setLocalPosition({float(i % 7), float(i / 7) + 0.5f, -1});
            float s = 0.6f + 0.1f * float(i % 5);
            f->transform().setLocalScale({s, s, 1});
            // Turns every fourth effect by its own angle, 36 degrees for number 4, so that rotated
            // pictures are part of the measured work.
            if (i % 4 == 0) f->transform().setLocalRotation(float(i * 9));
            auto* fr = f->addComponent<SpriteRenderer>();
            // Odd numbers are flashes and even ones animals, 20 of each. The half alpha below
            // makes all of them blend with what lies under them.
            fr->sprite = i % 2 ? flash : piece(i % 7);
            fr->color.a = 0.5f;
            fr->sortingOrder = 2;
        }

        GameObject* ui = e.createObject("Canvas");
        ui->addComponent<Canvas>()->sortingOrder = 1;
        auto* rt = ui->addComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        SpriteRef button = picture("button",
                                   "<rect x='2' y='2' width='96' height='96' rx='20' "
                                   "fill='#ffb300' stroke='#5d4037' stroke-width='4'/>");
        // Both anchors sit in the canvas's lower left corner, so `at` and `size` read as plain
        // distances on the 480 x 800 picture. The caller adds the Image or Text to the object it
        // gets back.
        auto widget = [&](Vec2 at, Vec2 size) {
            GameObject* o = e.createObject("widget", &ui->transform());
            auto* r = o->addComponent<RectTransform>();
            r->anchorMin = r->anchorMax = {0, 0};
            r->anchoredPosition = at;
            r->sizeDelta = size;
            return o;
        };
        // Top bar, score panel, time bar with its fill, five item buttons with counts.
        widget({240, 770}, {480, 60})->addComponent<Image>()->color = {0, 0, 0, 0.4f};
        widget({120, 770}, {200, 44})->addComponent<Image>()->sprite = button;
        GameObject* timeBar = widget({240, 700}, {440, 24});
        timeBar->addComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
        auto* slider = timeBar->addComponent<Slider>();
        slider->value = 0.6f;
        GameObject* fill = widget({240, 700}, {440, 24});
        fill->addComponent<Image>()->color = {0.3f, 0.8f, 0.3f, 1};
        slider->fillRect = Ref<GameObject>(fill);
        Image* energy = widget({420, 770}, {50, 50})->addComponent<Image>();
        energy->sprite = button;
        // Adds a partly drawn picture to the mix: 0.4 of a full circle is a sector of 144 degrees.
        energy->type = Image::Type::Filled;
        energy->fillMethod = Image::FillMethod::Radial360;
        energy->fillAmount = 0.4f;
        // Each button brings three widgets, the button, its badge 24 up and to the right, and its
        // icon. Buttons stand 92 apart, from x = 56 to x = 424.
        for (int i = 0; i < 5; ++i) {
            GameObject* b = widget({56 + 92.0f * i, 60}, {80, 80});
            b->addComponent<Image>()->sprite = button;
            GameObject* badge = widget({80 + 92.0f * i, 84}, {28, 28});
            badge->addComponent<Image>()->color = {0.9f, 0.1f, 0.1f, 1};
            GameObject* icon = widget({56 + 92.0f * i, 60}, {48, 48});
            icon->addComponent<Image>()->sprite = piece(i);
        }
        for (int i = 0; i < 3; ++i)
            widget({100 + 140.0f * i, 650}, {40, 40})->addComponent<Image>()->sprite = piece(i);
        // 20 widgets so far: 2 + 2 + 1 + 15; now the texts.
        auto text = [&](Vec2 at, const char* s, int size) {
            Text* t = widget(at, {200, 40})->addComponent<Text>();
            t->text = s;
            t->fontSize = size;
            return t;
        };
        score_ = text({120, 770}, "12340", 30);
        text({330, 770}, "Level 12", 26)->hasOutline = true;
        text({240, 620}, "Combo x3", 34)->hasOutline = true;
        text({100, 650}, "3/20", 20);
        // Unlike the four texts above, this one stands in the world and not under the canvas, so
        // it is placed through the camera.
        GameObject* floating = e.createObject("points");
        floating->transform().setPosition({0.5f, 1, -2});
        floating->addComponent<TextMesh>()->text = "+20";
    }
    ~PlayPicture() { Engine::get().reset(); }

    // Something moves every frame, as pieces fall.
    void step(int frame) {
        // A stride of 9 over 63 pieces picks seven of them, each in a different column: index 9 is
        // column 2 of row 1, index 18 column 4 of row 2.
        for (size_t i = 0; i < pieces_.size(); i += 9) {
            Vec3 p = pieces_[i]->transform().localPosition();
            // Dropping the fraction recovers the row, so offsets do not add up from frame to
            // frame. This works because the offset stays below 1: in frame 75 a piece of row 5 is
            // at 5.25, and after 0.49 it returns to its row.
            p.y = float(int(p.y)) + 0.01f * float(frame % 50);
            pieces_[i]->transform().setLocalPosition(p);
        }
    }

private:
    // Plain pointers into the engine, valid until the destructor resets it.
    std::vector<GameObject*> pieces_;
    Text* score_;
};

// An off-screen picture in memory with a software renderer on it, so no window is needed. The
// surface must stay declared first, because the renderer's initialiser uses it; the destructor
// goes the other way and frees the surface last.
struct Target {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void BM_PlayFrameSoftware(benchmark::State& state) {
    PlayPicture scene;
    // Declared before the painter, so that the painter is destroyed while its renderer still
    // exists.
    Target target;
    SdlPainter painter(target.renderer);
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        scene.step(frame++);
        list.build();
        painter.paint(list);
        // SDL may queue drawing commands; flushing carries them out inside the timed loop, so that
        // their cost is counted.
        SDL_RenderFlush(target.renderer);
    }
    state.counters["items"] = double(list.items().size());
}
BENCHMARK(BM_PlayFrameSoftware)->Unit(benchmark::kMillisecond);

// The same moving scene without any painting, so the gap to BM_PlayFrameSoftware shows roughly
// what painting costs. The time includes hashing the list, whose result also keeps the work from
// being optimised away.
void BM_PlayDrawListOnly(benchmark::State& state) {
    PlayPicture scene;
    DrawList list;
    int frame = 0;
    for (auto _ : state) {
        scene.step(frame++);
        list.build();
        benchmark::DoNotOptimize(list.hash());
    }
}
BENCHMARK(BM_PlayDrawListOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
