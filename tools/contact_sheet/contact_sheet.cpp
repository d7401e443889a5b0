// Contact sheet of the game's sprites, drawn through SDL_image (nanosvg for SVG),
// which is how the game loads them.
//
//   contact_sheet [--assets DIR] [--out FILE] [--cell PX] [--cols N] [--filter TEXT]...
//       Draws every .svg and .png under DIR (default: the repository's assets/) into one
//       PNG grid, each sprite fitted into a cell over a checkerboard, and prints the
//       index: "cell number  resource path  native width x height". Cells carry their
//       number in the top-left corner. --filter keeps only paths containing TEXT.
//   contact_sheet --native [--assets DIR] [--out FILE] [--cols N] [--filter TEXT]...
//       The same, but every sprite at its native size (cells as large as the largest).
//   contact_sheet --png OUTDIR [--scale K] [--assets DIR] [--filter TEXT]...
//       Writes every sprite as a PNG of K times its native size (default 1) under OUTDIR,
//       keeping the folders: a way to hand rendered pictures to other tools.
//   contact_sheet --cvd OUTDIR [--assets DIR] [--cell PX]
//       Writes the seven animal faces (Sprites/Jewels/1 to 7) plus the magic piece and the
//       star as seen with normal vision and simulated deuteranopia, protanopia,
//       tritanopia and achromatopsia (Machado, Oliveira and Fernandes 2009, severity 1,
//       applied in linear RGB): one PNG per vision and cvd_sheet.png with all rows. It
//       also prints, for every pair of animals, how much their outlines overlap (IoU of
//       the opaque pixels) and how different the two pictures are in each simulation:
//       the mean CIE76 delta E, pixel by pixel, over a light cell colour, and the delta E
//       of their "squint" colours (the mean colour without the dark outline and eyes).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ZOOSWAP_ASSETS
#define ZOOSWAP_ASSETS "assets"
#endif

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string assets = ZOOSWAP_ASSETS;
    std::string out = "contact_sheet.png";
    std::string cvdDir;
    std::string pngDir;
    double scale = 1.0;
    int cell = 128;
    int cols = 12;
    bool native = false;
    std::vector<std::string> filters;
};

SDL_Surface* newCanvas(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads a sprite as an RGBA32 surface. SVGs go through IMG_LoadSizedSVG_RW when a size is
// given (w or h > 0), otherwise through the format detection at their native size.
SDL_Surface* loadSprite(const fs::path& file, int w, int h) {
    std::string data = readFile(file);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = nullptr;
    if (file.extension() == ".svg" && (w > 0 || h > 0)) {
        s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        s = IMG_Load_RW(rw, 1);
    }
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

void fillRect(SDL_Surface* dst, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rc{x, y, w, h};
    SDL_FillRect(dst, &rc, SDL_MapRGBA(dst->format, r, g, b, 255));
}

void checker(SDL_Surface* dst, int x0, int y0, int w, int h) {
    const int k = 8;
    for (int y = 0; y < h; y += k)
        for (int x = 0; x < w; x += k) {
            bool dark = ((x / k) + (y / k)) % 2;
            fillRect(dst, x0 + x, y0 + y, std::min(k, w - x), std::min(k, h - y), dark ? 200 : 232,
                     dark ? 200 : 232, dark ? 206 : 238);
        }
}

// A 3 x 5 pixel font for the cell numbers.
void drawNumber(SDL_Surface* dst, int x, int y, int n, int scale) {
    static const char* digits[10] = {"111101101101111", "010110010010111", "111001111100111",
                                     "111001111001111", "101101111001001", "111100111001111",
                                     "111100111101111", "111001001001001", "111101111101111",
                                     "111101111001111"};
    std::string t = std::to_string(n);
    fillRect(dst, x, y, static_cast<int>(t.size()) * 4 * scale + scale, 7 * scale, 30, 20, 40);
    for (size_t i = 0; i < t.size(); ++i) {
        const char* g = digits[t[i] - '0'];
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                if (g[r * 3 + c] == '1')
                    fillRect(dst, x + scale + static_cast<int>(i) * 4 * scale + c * scale,
                             y + scale + r * scale, scale, scale, 255, 255, 255);
    }
}

void blitOver(SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
}

std::vector<fs::path> listSprites(const Options& o) {
    std::vector<fs::path> files;
    if (!fs::exists(o.assets)) return files;
    for (const auto& e : fs::recursive_directory_iterator(o.assets)) {
        if (!e.is_regular_file()) continue;
        auto ext = e.path().extension().string();
        if (ext != ".svg" && ext != ".png") continue;
        std::string rel = fs::relative(e.path(), o.assets).generic_string();
        bool keep = o.filters.empty();
        for (const auto& f : o.filters)
            if (rel.find(f) != std::string::npos) keep = true;
        if (keep) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int contactSheet(const Options& o) {
    auto files = listSprites(o);
    if (files.empty()) {
        std::fprintf(stderr, "no sprites under %s\n", o.assets.c_str());
        return 1;
    }
    struct Item {
        fs::path file;
        int w = 0, h = 0;
    };
    std::vector<Item> items;
    int failures = 0;
    int maxW = 1, maxH = 1;
    for (const auto& f : files) {
        SDL_Surface* s = loadSprite(f, 0, 0);
        Item it{f};
        if (s) {
            it.w = s->w;
            it.h = s->h;
            SDL_FreeSurface(s);
        } else {
            ++failures;
        }
        maxW = std::max(maxW, it.w);
        maxH = std::max(maxH, it.h);
        items.push_back(it);
    }
    const int pad = 6;
    const int cw = o.native ? maxW + 2 * pad : o.cell;
    const int ch = o.native ? maxH + 2 * pad : o.cell;
    const int cols = std::max(1, std::min<int>(o.cols, static_cast<int>(items.size())));
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    SDL_Surface* sheet = newCanvas(cols * cw, rows * ch);
    if (!sheet) {
        std::fprintf(stderr, "sheet too large: %s\n", SDL_GetError());
        return 1;
    }
    fillRect(sheet, 0, 0, sheet->w, sheet->h, 90, 80, 100);
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        int cx = static_cast<int>(i % cols) * cw, cy = static_cast<int>(i / cols) * ch;
        checker(sheet, cx + 1, cy + 1, cw - 2, ch - 2);
        std::string rel = fs::relative(it.file, o.assets).generic_string();
        std::printf("%4zu  %-52s %5d x %-5d%s\n", i, rel.c_str(), it.w, it.h,
                    it.w ? "" : "  LOAD FAILED");
        if (it.w > 0) {
            int w = it.w, h = it.h;
            if (!o.native) {
                double k = std::min(double(cw - 2 * pad) / w, double(ch - 2 * pad) / h);
                w = std::max(1, int(std::lround(w * k)));
                h = std::max(1, int(std::lround(h * k)));
            }
            SDL_Surface* s = nullptr;
            if (it.file.extension() == ".svg") {
                s = loadSprite(it.file, w, h);
            } else {
                SDL_Surface* n = loadSprite(it.file, 0, 0);
                if (n) {
                    s = newCanvas(w, h);
                    SDL_SetSurfaceBlendMode(n, SDL_BLENDMODE_NONE);
                    SDL_BlitScaled(n, nullptr, s, nullptr);
                    SDL_FreeSurface(n);
                }
            }
            if (s) {
                blitOver(s, sheet, cx + (cw - s->w) / 2, cy + (ch - s->h) / 2);
                SDL_FreeSurface(s);
            }
        } else {
            fillRect(sheet, cx + 4, cy + 4, cw - 8, ch - 8, 220, 30, 30);
        }
        drawNumber(sheet, cx + 2, cy + 2, static_cast<int>(i), 2);
    }
    int rc = IMG_SavePNG(sheet, o.out.c_str());
    SDL_FreeSurface(sheet);
    if (rc != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", o.out.c_str(), IMG_GetError());
        return 1;
    }
    std::printf("%zu sprites, %d failed, %d x %d cells -> %s\n", items.size(), failures, cw, ch,
                o.out.c_str());
    return failures ? 1 : 0;
}

int exportPngs(const Options& o) {
    int failures = 0;
    auto files = listSprites(o);
    for (const auto& f : files) {
        std::string rel = fs::relative(f, o.assets).generic_string();
        SDL_Surface* n = loadSprite(f, 0, 0);
        if (!n) {
            std::fprintf(stderr, "cannot load %s\n", rel.c_str());
            ++failures;
            continue;
        }
        int w = std::max(1, int(std::lround(n->w * o.scale)));
        int h = std::max(1, int(std::lround(n->h * o.scale)));
        SDL_Surface* s = n;
        if (f.extension() == ".svg" && (w != n->w || h != n->h)) {
            SDL_FreeSurface(n);
            s = loadSprite(f, w, 0);
        }
        fs::path out = fs::path(o.pngDir) / fs::path(rel).replace_extension(".png");
        fs::create_directories(out.parent_path());
        if (!s || IMG_SavePNG(s, out.string().c_str()) != 0) ++failures;
        if (s) SDL_FreeSurface(s);
    }
    std::printf("%zu sprites written to %s, %d failed\n", files.size(), o.pngDir.c_str(), failures);
    return failures ? 1 : 0;
}

// ---- colour-vision simulation ----

double toLinear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double toSrgb(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return 255.0 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

using Mat = std::array<double, 9>;
struct Vision {
    const char* name;
    Mat m;
    bool grey;
};
const Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}, false},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881},
     false},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998},
     false},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900},
     false},
    {"achromatopsia",
     {0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722, 0.2126, 0.7152, 0.0722},
     true},
};

void simulate(SDL_Surface* s, const Mat& m) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint8* p = row + 4 * x;  // RGBA32: bytes r, g, b, a
            double r = toLinear(p[0]), g = toLinear(p[1]), b = toLinear(p[2]);
            p[0] = Uint8(std::lround(toSrgb(m[0] * r + m[1] * g + m[2] * b)));
            p[1] = Uint8(std::lround(toSrgb(m[3] * r + m[4] * g + m[5] * b)));
            p[2] = Uint8(std::lround(toSrgb(m[6] * r + m[7] * g + m[8] * b)));
        }
    }
    SDL_UnlockSurface(s);
}

std::array<double, 3> toLab(double r, double g, double b) {
    double R = toLinear(r), G = toLinear(g), B = toLinear(b);
    double X = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    double Z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// Mean CIE76 colour difference of two equally sized pictures, pixel by pixel, each
// composited over the board's light cell colour, over the pixels where either is opaque.
double pixelDeltaE(SDL_Surface* a, SDL_Surface* b) {
    const double bg[3] = {238, 246, 214};
    double sum = 0;
    long n = 0;
    for (int y = 0; y < std::min(a->h, b->h); ++y)
        for (int x = 0; x < std::min(a->w, b->w); ++x) {
            const Uint8* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + 4 * x;
            const Uint8* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + 4 * x;
            if (pa[3] < 128 && pb[3] < 128) continue;
            double ca[3], cb[3];
            for (int k = 0; k < 3; ++k) {
                ca[k] = (pa[k] * pa[3] + bg[k] * (255 - pa[3])) / 255.0;
                cb[k] = (pb[k] * pb[3] + bg[k] * (255 - pb[3])) / 255.0;
            }
            auto la = toLab(ca[0], ca[1], ca[2]), lb = toLab(cb[0], cb[1], cb[2]);
            sum += std::sqrt(std::pow(la[0] - lb[0], 2) + std::pow(la[1] - lb[1], 2) +
                             std::pow(la[2] - lb[2], 2));
            ++n;
        }
    return n ? sum / double(n) : 0.0;
}

// The "squint" colour of a picture: the mean Lab colour of its opaque pixels, leaving out
// the dark outline and eyes (pixels whose lightness in normal vision is below 25).
std::array<double, 3> squintColour(SDL_Surface* seen, SDL_Surface* normal) {
    std::array<double, 3> acc{0, 0, 0};
    long n = 0;
    for (int y = 0; y < seen->h; ++y)
        for (int x = 0; x < seen->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(seen->pixels) + y * seen->pitch + 4 * x;
            const Uint8* q = static_cast<const Uint8*>(normal->pixels) + y * normal->pitch + 4 * x;
            if (q[3] < 200 || toLab(q[0], q[1], q[2])[0] < 25) continue;
            auto lab = toLab(p[0], p[1], p[2]);
            for (int k = 0; k < 3; ++k) acc[k] += lab[k];
            ++n;
        }
    if (n)
        for (auto& v : acc) v /= double(n);
    return acc;
}

double iou(SDL_Surface* a, SDL_Surface* b) {
    long inter = 0, uni = 0;
    for (int y = 0; y < std::min(a->h, b->h); ++y)
        for (int x = 0; x < std::min(a->w, b->w); ++x) {
            bool pa = static_cast<const Uint8*>(a->pixels)[y * a->pitch + 4 * x + 3] > 128;
            bool pb = static_cast<const Uint8*>(b->pixels)[y * b->pitch + 4 * x + 3] > 128;
            inter += pa && pb;
            uni += pa || pb;
        }
    return uni ? double(inter) / double(uni) : 1.0;
}

int cvdSheets(const Options& o) {
    const char* names[] = {"Sprites/Jewels/1", "Sprites/Jewels/2",     "Sprites/Jewels/3",
                           "Sprites/Jewels/4", "Sprites/Jewels/5",     "Sprites/Jewels/6",
                           "Sprites/Jewels/7", "Sprites/Jewels/magic", "Sprites/Jewels/star"};
    const int n = 9, animals = 7;
    const int size = o.cell, gap = 12;
    fs::create_directories(o.cvdDir);
    const int nv = sizeof(kVisions) / sizeof(kVisions[0]);
    SDL_Surface* all = newCanvas(n * (size + gap) + gap, nv * (size + gap) + gap);
    fillRect(all, 0, 0, all->w, all->h, 250, 248, 240);
    // simulated[v][i]: animal i as seen with vision v
    std::vector<std::vector<SDL_Surface*>> simulated(nv);
    for (int v = 0; v < nv; ++v) {
        SDL_Surface* row = newCanvas(n * (size + gap) + gap, size + 2 * gap);
        fillRect(row, 0, 0, row->w, row->h, 250, 248, 240);
        for (int i = 0; i < n; ++i) {
            fs::path file = fs::path(o.assets) / (std::string(names[i]) + ".svg");
            SDL_Surface* s = loadSprite(file, size, size);
            if (!s) {
                std::fprintf(stderr, "cannot load %s: %s\n", file.string().c_str(), IMG_GetError());
                return 1;
            }
            simulate(s, kVisions[v].m);
            blitOver(s, row, gap + i * (size + gap), gap);
            blitOver(s, all, gap + i * (size + gap), gap + v * (size + gap));
            if (i < animals)
                simulated[v].push_back(s);
            else
                SDL_FreeSurface(s);
        }
        std::string out =
            (fs::path(o.cvdDir) / ("animals_" + std::string(kVisions[v].name) + ".png")).string();
        IMG_SavePNG(row, out.c_str());
        SDL_FreeSurface(row);
        std::printf("wrote %s\n", out.c_str());
    }
    std::string out = (fs::path(o.cvdDir) / "cvd_sheet.png").string();
    IMG_SavePNG(all, out.c_str());
    SDL_FreeSurface(all);
    std::printf("wrote %s (rows:", out.c_str());
    for (const auto& v : kVisions) std::printf(" %s", v.name);
    std::printf(
        ")\n\nanimal pair  outline IoU  |  mean pixel delta E  |  squint-colour delta E"
        "\n                          ");
    for (int k = 0; k < 2; ++k)
        for (const auto& v : kVisions) std::printf(" %.5s", v.name);
    std::printf("\n");
    double worstIoU = 0;
    std::vector<double> worstDE(nv, 1e9), worstSquint(nv, 1e9);
    std::vector<std::vector<std::array<double, 3>>> squint(nv);
    for (int v = 0; v < nv; ++v)
        for (int a = 0; a < animals; ++a)
            squint[v].push_back(squintColour(simulated[v][a], simulated[0][a]));
    for (int a = 0; a < animals; ++a)
        for (int b = a + 1; b < animals; ++b) {
            double u = iou(simulated[0][a], simulated[0][b]);
            worstIoU = std::max(worstIoU, u);
            std::printf("%d-%d         %6.3f      ", a + 1, b + 1, u);
            for (int v = 0; v < nv; ++v) {
                double d = pixelDeltaE(simulated[v][a], simulated[v][b]);
                worstDE[v] = std::min(worstDE[v], d);
                std::printf(" %5.1f", d);
            }
            for (int v = 0; v < nv; ++v) {
                double d = 0;
                for (int k = 0; k < 3; ++k) d += std::pow(squint[v][a][k] - squint[v][b][k], 2);
                d = std::sqrt(d);
                worstSquint[v] = std::min(worstSquint[v], d);
                std::printf(" %5.1f", d);
            }
            std::printf("\n");
        }
    std::printf("highest outline IoU %.3f\nlowest mean pixel delta E:", worstIoU);
    for (int v = 0; v < nv; ++v) std::printf(" %s %.1f", kVisions[v].name, worstDE[v]);
    std::printf("\nlowest squint-colour delta E:");
    for (int v = 0; v < nv; ++v) std::printf(" %s %.1f", kVisions[v].name, worstSquint[v]);
    std::printf("\n");
    for (auto& list : simulated)
        for (auto* s : list) SDL_FreeSurface(s);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--assets") {
            o.assets = next();
        } else if (a == "--out") {
            o.out = next();
        } else if (a == "--cell") {
            o.cell = std::max(16, std::atoi(next().c_str()));
        } else if (a == "--cols") {
            o.cols = std::max(1, std::atoi(next().c_str()));
        } else if (a == "--filter") {
            o.filters.push_back(next());
        } else if (a == "--native") {
            o.native = true;
        } else if (a == "--cvd") {
            o.cvdDir = next();
        } else if (a == "--png") {
            o.pngDir = next();
        } else if (a == "--scale") {
            o.scale = std::max(0.01, std::atof(next().c_str()));
        } else {
            std::fprintf(
                stderr,
                "usage: %s [--assets DIR] [--out FILE] [--cell PX] [--cols N] "
                "[--filter TEXT]... [--native] | --png OUTDIR [--scale K] | --cvd OUTDIR\n",
                argv[0]);
            return 2;
        }
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    int rc = !o.cvdDir.empty() ? cvdSheets(o) : !o.pngDir.empty() ? exportPngs(o) : contactSheet(o);
    IMG_Quit();
    SDL_Quit();
    return rc;
}
