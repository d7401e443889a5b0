#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/resources/install_paths.h"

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

// Draws a draw list with an SDL renderer. Pictures are rasterised at the size
// they are drawn (vector pictures) or loaded once (bitmaps) and kept in a
// cache bounded by its memory; texts are rendered with the game font and
// kept the same way. Colours are applied as texture modulation, so a fading
// or tinted item reuses its texture.
class SdlPainter {
public:
    explicit SdlPainter(SDL_Renderer* renderer, std::string fontFile = gameFontFile().string());
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // Clears the whole output and draws the list into the fitted design screen.
    void paint(const std::vector<DrawItem>& items, Color background);
    void paint(const DrawList& list) { paint(list.items(), list.background()); }

    // Cache figures, for tests and benchmarks.
    size_t cachedTextures() const { return cache_.size(); }
    size_t cachedBytes() const { return cacheBytes_; }
    void setCacheBudget(size_t bytes) { budget_ = bytes; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;  // nullptr: the load failed, do not retry
        int width = 0, height = 0;
        SDL_Texture* outline = nullptr;  // texts with an outline
        int outlineWidth = 0, outlineHeight = 0;
        size_t bytes = 0;
        std::list<std::string>::iterator lru;
    };

    void drawPicture(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawRadial(const DrawItem& item, SDL_Texture* texture, SDL_FRect dst);
    const Texture* pictureTexture(const Sprite& sprite, int width, int height);
    const Texture* textTexture(const std::string& text, int sizePx, int outlinePx,
                               DrawItem::HAlign align);
    const Texture* remember(std::string key, Texture texture);
    const Texture* lookUp(const std::string& key);
    void trim();
    TTF_Font* font(int sizePx, int outlinePx);
    SDL_FRect outputRect(const Rect& rect) const;

    SDL_Renderer* renderer_;
    std::string fontFile_;
    bool ownsTtf_ = false;
    bool fontFailed_ = false;
    DesignFit fit_;

    std::unordered_map<std::string, Texture> cache_;
    std::list<std::string> lru_;  // most recent first
    size_t cacheBytes_ = 0;
    size_t budget_ = 12u << 20;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::string keyScratch_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace zs
