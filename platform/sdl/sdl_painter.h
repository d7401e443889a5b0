#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/resources/install_paths.h"
#include "platform/sdl/picture_rasteriser.h"

namespace zs {

// Where the 480 x 800 design screen lands in an output of some size: scaled
// to fit and centred, with bars on the sides or at the top and bottom.
struct DesignFit {
    float scale = 1, offsetX = 0, offsetY = 0;
    static DesignFit of(float outputWidth, float outputHeight);
    // Design pixels (origin bottom left) to output pixels (origin top left), and back.
    SDL_FPoint toOutput(float x, float y) const;
    SDL_FPoint toDesign(float x, float y) const;
};

// Draws a draw list with an SDL renderer.
//
// Pictures: a vector picture is rasterised at the size it is drawn, once,
// ideally before it is shown: prepareScene() rasterises every picture a scene
// can draw (on worker threads) when the scene loads. A picture drawn at a size
// it has no raster for (a scale animation) is drawn by scaling a raster of
// another size; a size that stays is rasterised in the background and
// replaces the scaled one. Only a picture with no raster at all is rasterised
// during a frame (a miss, logged once per picture). Pictures much larger than
// the output (the map's backgrounds) are kept as bands of the output's width,
// and only the bands in view and near it are made and kept. Bitmaps are loaded
// once. Fully opaque pictures are copied without blending.
//
// Texts are rendered once per string, size, outline and line alignment.
// Colours and opacity are texture modulation, so a fading or tinted item
// reuses its texture. A text with a bottom colour is copied from the same
// texture in horizontal strips, each line's letters from the top colour at
// their top to the bottom colour at the baseline.
//
// Everything is kept in a cache bounded by its memory; the bound follows the
// scene's needs and the output's size.
//
// On a renderer that keeps its pixels between frames (the software renderer)
// a paint redraws only the parts of the output where items changed.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer, std::string fontFile = gameFontFile().string());
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Draws the list into the fitted design screen: the parts that changed
    // since the last paint, or everything.
    void paint(const std::vector<DrawItem>& items, Color background);
    void paint(const DrawList& list) { paint(list.items(), list.background()); }
    // The next paint redraws the whole output.
    void invalidate() { fullNext_ = true; }
    // Whether paints may redraw parts only (on by default where the renderer
    // keeps its pixels).
    void setPartialRepaint(bool on) { partialAllowed_ = on && keepsPixels_; }

    // Rasterises every picture of `uses` at its size on this output (bands of
    // big pictures near where they are now), waits for them, and sets the
    // cache budget from what they need and the output size. Pictures of the
    // previous scene that this one does not use are let go.
    void prepareScene(const std::vector<PictureUse>& uses);
    // Takes pictures finished in the background, and queues what the last
    // paint will want next (sizes that stayed, bands coming into view).
    // True when a finished picture changes what is on the output: the
    // caller then paints again even if the draw list did not change.
    bool update();

    // Figures, for the frame log, tests and benchmarks.
    struct Stats {
        size_t misses = 0;           // pictures rasterised during a paint
        size_t scaledDraws = 0;      // items drawn by scaling a raster of another size
        size_t paints = 0;           // paints that drew anything
        size_t partialPaints = 0;    // of those, paints of changed parts only
        double lastPaintedArea = 0;  // fraction of the output the last paint redrew
    };
    const Stats& stats() const { return stats_; }
    // The files of the pictures that missed (each logged once), for benchmarks.
    const std::unordered_set<std::string>& missedPictures() const { return missLogged_; }
    size_t cachedTextures() const { return cache_.size(); }
    size_t cachedBytes() const { return cacheBytes_; }
    size_t cacheBudget() const { return budget_; }
    void setCacheBudget(size_t bytes) {
        budget_ = bytes;
        budgetSet_ = true;
    }
    // Waits for every background raster and takes it (tests).
    void finishBackgroundWork();

private:
    struct Texture {
        SDL_Texture* texture = nullptr;  // nullptr: the load failed, do not retry
        int width = 0, height = 0;
        SDL_Texture* outline = nullptr;  // texts with an outline
        int outlineWidth = 0, outlineHeight = 0;
        // Texts: the lines' count and pitch, and where a line's capitals run
        // (top to baseline, rows from the line's top), for gradients.
        int lines = 1, lineSkip = 0, capTop = 0, baseline = 0;
        size_t bytes = 0;
        bool opaque = false;
        std::string file;  // pictures: the file, and the size asked for
        int askedWidth = 0, askedHeight = 0;
        bool band = false;
        bool held = false;  // prepared for the scene: kept while it lasts
        std::list<std::string>::iterator lru;
    };
    // How one item is drawn this paint.
    struct Resolved {
        const Texture* texture = nullptr;
        SDL_FRect dst{};       // where the texture goes, before fills
        bool scaled = false;   // copied at another size than its own
        bool big = false;      // drawn as bands
        bool uniform = false;  // a picture of one colour, `fill`: a filled rectangle
        Color fill;
        int bigWidth = 0, bigHeight = 0;
        SDL_Rect bounds{};  // every output pixel it can touch
        uint64_t hash = 0;
    };
    struct Wanted {
        SpriteRef sprite;
        int width = 0, height = 0, band = -1;
        size_t lastPaint = 0;
        int paints = 0;
    };

    void resolve(const DrawItem& item, Resolved& r);
    void resolvePicture(const DrawItem& item, Resolved& r);
    void draw(const DrawItem& item, const Resolved& r);
    void drawPicture(const DrawItem& item, const Resolved& r);
    void drawBands(const DrawItem& item, const Resolved& r);
    void drawText(const DrawItem& item, const Resolved& r);
    // Copies a text texture's rows [y0, y1) at `dst` (its top left) in one colour.
    void copyTextRows(const DrawItem& item, SDL_Texture* texture, int width, int y0, int y1,
                      SDL_FPoint dst, Color color);
    void drawRadial(const DrawItem& item, SDL_Texture* texture, SDL_FRect dst, Color color);
    bool planDirty(std::vector<SDL_Rect>& dirty);

    bool isBig(int width, int height) const;
    int bandHeight() const;
    const Texture* rasterNow(const Sprite& sprite, int width, int height, int band);
    const Texture* nearestRaster(const std::string& file, int width, int height);
    void want(const SpriteRef& sprite, int width, int height, int band);
    void submit(const Sprite& sprite, int width, int height, int band, bool urgent = false);
    PictureRasteriser::Job rasterJob(const std::string& key, const Sprite& sprite, int width,
                                     int height, int band) const;
    // Takes background results until the one of `key` is in.
    void waitFor(const std::string& key);
    const Texture* store(PictureRasteriser::Result result);
    const Texture* textTexture(const std::string& text, int sizePx, int outlinePx,
                               DrawItem::HAlign align);
    const Texture* remember(std::string key, Texture texture);
    const Texture* lookUp(const std::string& key);
    void evict(const std::string& key);
    void trim();
    TTF_Font* font(int sizePx, int outlinePx);
    SDL_FRect outputRect(const Rect& rect) const;
    std::string pictureKey(const std::string& file, int width, int height, int band) const;

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool ownsTtf_ = false;
    bool fontFailed_ = false;
    DesignFit fit_;
    int outputWidth_ = 0, outputHeight_ = 0;
    SDL_Rect screenClip_{};
    bool keepsPixels_ = false;
    bool partialAllowed_ = false;
    bool fullNext_ = true;
    bool painting_ = false;
    Color lastBackground_{-1, -1, -1, -1};

    PictureRasteriser rasteriser_;
    std::unordered_set<std::string> pending_;  // keys submitted, not yet taken
    std::unordered_map<std::string, Wanted> wanted_;
    std::unordered_set<std::string> refreshed_;  // files with a new raster since the last paint
    std::unordered_set<std::string> missLogged_;
    std::unordered_map<std::string, Color> uniformFiles_;  // pictures of one colour
    std::unordered_set<std::string> held_;                 // keys of the scene's prepared pictures
    // Hidden pictures prepared at half size: file -> the size they are drawn at.
    std::unordered_map<std::string, std::pair<int, int>> reducedFull_;

    std::unordered_map<std::string, Texture> cache_;
    std::unordered_map<std::string, std::vector<const Texture*>>
        rastersOf_;               // file -> whole rasters
    std::list<std::string> lru_;  // most recent first
    size_t cacheBytes_ = 0;
    size_t budget_ = 12u << 20;
    bool budgetSet_ = false;  // by prepareScene() or setCacheBudget()
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::string keyScratch_;
    std::vector<SDL_Vertex> vertices_;

    std::vector<Resolved> resolved_, previous_;
    std::vector<DrawItem> lastBig_;  // big pictures of the last paint, for bands near the view
    size_t paintSerial_ = 0;
    Stats stats_;
};

}  // namespace zs
