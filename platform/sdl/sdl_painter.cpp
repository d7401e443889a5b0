#include "platform/sdl/sdl_painter.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace zs {
namespace {

Uint8 channel(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void modulate(SDL_Texture* texture, Color c) {
    SDL_Color s = toSdl(c);
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
}

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = SDL_strlen(suffix);
    return s.size() >= n && SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

SDL_FPoint rotateAbout(SDL_FPoint p, SDL_FPoint centre, float cosA, float sinA) {
    // Output space has y down: a counter-clockwise turn on screen.
    float dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * cosA + dy * sinA, centre.y - dx * sinA + dy * cosA};
}

}  // namespace

DesignFit DesignFit::of(float outputWidth, float outputHeight) {
    DesignFit f;
    f.scale = std::min(outputWidth / Screen::kDesignWidth, outputHeight / Screen::kDesignHeight);
    if (f.scale <= 0) f.scale = 1;
    f.offsetX = (outputWidth - Screen::kDesignWidth * f.scale) / 2;
    f.offsetY = (outputHeight - Screen::kDesignHeight * f.scale) / 2;
    return f;
}

SDL_FPoint DesignFit::toOutput(float x, float y) const {
    return {offsetX + x * scale, offsetY + (Screen::kDesignHeight - y) * scale};
}

SDL_FPoint DesignFit::toDesign(float x, float y) const {
    return {(x - offsetX) / scale, Screen::kDesignHeight - (y - offsetY) / scale};
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (!TTF_WasInit()) {
        if (TTF_Init() == 0)
            ownsTtf_ = true;
        else
            Log::info(std::string("render: no text drawing: ") + TTF_GetError());
    }
}

SdlPainter::~SdlPainter() {
    for (auto& [key, t] : cache_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

SDL_FRect SdlPainter::outputRect(const Rect& r) const {
    SDL_FPoint topLeft = fit_.toOutput(r.x, r.y + r.height);
    return {topLeft.x, topLeft.y, r.width * fit_.scale, r.height * fit_.scale};
}

void SdlPainter::paint(const std::vector<DrawItem>& items, Color background) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = DesignFit::of(float(w), float(h));
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_FRect screen = outputRect({0, 0, Screen::kDesignWidth, Screen::kDesignHeight});
    SDL_Rect clip{int(std::lround(screen.x)), int(std::lround(screen.y)),
                  int(std::lround(screen.w)), int(std::lround(screen.h))};
    SDL_Color bg = toSdl(background);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &clip);
    // Only cut when there are bars: a clip rectangle slows the software renderer a little.
    if (clip.x > 0 || clip.y > 0 || clip.w < w || clip.h < h)
        SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::Text)
            drawText(item);
        else
            drawPicture(item);
    }
}

void SdlPainter::drawPicture(const DrawItem& item) {
    SDL_FRect dst = outputRect(item.rect);
    if (dst.w < 0.5f || dst.h < 0.5f) return;
    SDL_Texture* texture = nullptr;
    if (item.sprite) {
        const Texture* t =
            pictureTexture(*item.sprite, int(std::lround(dst.w)), int(std::lround(dst.h)));
        if (!t || !t->texture) return;
        texture = t->texture;
        // A picture made at the drawn size is copied 1:1, the fast path.
        if (endsWith(item.sprite->file, ".svg")) {
            float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            dst.w = float(t->width), dst.h = float(t->height);
            dst.x = std::round(cx - dst.w / 2), dst.y = std::round(cy - dst.h / 2);
        }
    }
    if (item.filled && item.fillMethod == Image::FillMethod::Radial360) {
        drawRadial(item, texture, dst);
        return;
    }
    SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);

    // Linear fills keep a part of the rectangle, in output space ([u0,u1] x [v0,v1]).
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (item.filled) {
        float a = item.fillAmount;
        if (item.fillMethod == Image::FillMethod::Horizontal) {
            if (item.fillOrigin == 1)
                u0 = 1 - a;
            else
                u1 = a;
        } else {
            if (item.fillOrigin == 1)
                v1 = a;  // from the top
            else
                v0 = 1 - a;  // from the bottom
        }
    }
    SDL_FRect part{dst.x + dst.w * u0, dst.y + dst.h * v0, dst.w * (u1 - u0), dst.h * (v1 - v0)};
    if (part.w <= 0 || part.h <= 0) return;

    if (!texture) {
        SDL_Color c = toSdl(item.color);
        if (item.rotation == 0) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &part);
            return;
        }
        float rad = item.rotation * kDeg2Rad, cosA = std::cos(rad), sinA = std::sin(rad);
        SDL_FPoint corners[4] = {{part.x, part.y},
                                 {part.x + part.w, part.y},
                                 {part.x + part.w, part.y + part.h},
                                 {part.x, part.y + part.h}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {rotateAbout(corners[i], pivot, cosA, sinA), c, {0, 0}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
        return;
    }

    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float su0 = item.flipX ? 1 - u1 : u0, su1 = item.flipX ? 1 - u0 : u1;
    float sv0 = item.flipY ? 1 - v1 : v0, sv1 = item.flipY ? 1 - v0 : v1;
    SDL_Rect src{int(std::lround(su0 * tw)), int(std::lround(sv0 * th)), 0, 0};
    src.w = std::max(1, int(std::lround(su1 * tw)) - src.x);
    src.h = std::max(1, int(std::lround(sv1 * th)) - src.y);
    modulate(texture, item.color);
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    if (item.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &part);
    } else {
        SDL_FPoint centre{pivot.x - part.x, pivot.y - part.y};
        SDL_RenderCopyExF(renderer_, texture, &src, &part, -item.rotation, &centre,
                          SDL_RendererFlip(flip));
    }
}

void SdlPainter::drawRadial(const DrawItem& item, SDL_Texture* texture, SDL_FRect dst) {
    float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (a <= 0) return;
    // Work in output space (y down) with angles measured clockwise on screen
    // from the top, so the fill grows clockwise from its origin.
    float hw = dst.w / 2, hh = dst.h / 2;
    SDL_FPoint c{dst.x + hw, dst.y + hh};
    float start = float(item.fillOrigin % 4) * 90;  // 0 top, 1 right, 2 bottom, 3 left
    float sweep = a * 360;
    auto edgePoint = [&](float clockwiseDeg) {
        float r = clockwiseDeg * kDeg2Rad;
        float dx = std::sin(r), dy = -std::cos(r);
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return SDL_FPoint{c.x + dx * t, c.y + dy * t};
    };
    std::vector<float> angles{0};
    float cornerDeg[4] = {std::atan2(hw, hh) * kRad2Deg, 180 - std::atan2(hw, hh) * kRad2Deg,
                          180 + std::atan2(hw, hh) * kRad2Deg, 360 - std::atan2(hw, hh) * kRad2Deg};
    for (float corner : cornerDeg) {
        float along = std::fmod(corner - start + 720, 360.0f);
        if (along > 0 && along < sweep) angles.push_back(along);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());

    SDL_Color col = toSdl(item.color);
    if (texture)
        SDL_SetTextureColorMod(texture, 255, 255, 255), SDL_SetTextureAlphaMod(texture, 255);
    SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);
    float rad = item.rotation * kDeg2Rad, cosA = std::cos(rad), sinA = std::sin(rad);
    auto vertex = [&](SDL_FPoint p) {
        float u = (p.x - dst.x) / dst.w, v = (p.y - dst.y) / dst.h;
        if (item.flipX) u = 1 - u;
        if (item.flipY) v = 1 - v;
        return SDL_Vertex{rotateAbout(p, pivot, cosA, sinA), col, {u, v}};
    };
    vertices_.clear();
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] - angles[i] <= 0) continue;
        vertices_.push_back(vertex(c));
        vertices_.push_back(vertex(edgePoint(start + angles[i])));
        vertices_.push_back(vertex(edgePoint(start + angles[i + 1])));
    }
    if (!vertices_.empty())
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), nullptr, 0);
}

void SdlPainter::drawText(const DrawItem& item) {
    int sizePx = int(std::lround(item.fontPx * fit_.scale));
    if (sizePx < 1) return;
    int outlinePx =
        item.outlinePx > 0 ? std::max(1, int(std::lround(item.outlinePx * fit_.scale))) : 0;
    const Texture* t = textTexture(item.text, sizePx, outlinePx, item.hAlign);
    if (!t || !t->texture) return;
    SDL_FRect box = outputRect(item.rect);
    float w = float(t->width), h = float(t->height);
    float x = box.x, y = box.y;
    switch (item.hAlign) {
        case DrawItem::HAlign::Left:
            break;
        case DrawItem::HAlign::Center:
            x += (box.w - w) / 2;
            break;
        case DrawItem::HAlign::Right:
            x += box.w - w;
            break;
    }
    switch (item.vAlign) {
        case DrawItem::VAlign::Top:
            break;
        case DrawItem::VAlign::Middle:
            y += (box.h - h) / 2;
            break;
        case DrawItem::VAlign::Bottom:
            y += box.h - h;
            break;
    }
    SDL_FRect fill{std::round(x), std::round(y), w, h};
    SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);
    auto copy = [&](SDL_Texture* texture, SDL_FRect dst) {
        if (item.rotation == 0) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        } else {
            SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -item.rotation, &centre,
                              SDL_FLIP_NONE);
        }
    };
    if (t->outline) {
        modulate(t->outline, item.outlineColor);
        copy(t->outline, {fill.x - float(outlinePx), fill.y - float(outlinePx),
                          float(t->outlineWidth), float(t->outlineHeight)});
    }
    modulate(t->texture, item.color);
    copy(t->texture, fill);
}

const SdlPainter::Texture* SdlPainter::lookUp(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return &it->second;
}

const SdlPainter::Texture* SdlPainter::remember(std::string key, Texture texture) {
    lru_.push_front(key);
    texture.lru = lru_.begin();
    cacheBytes_ += texture.bytes;
    auto [it, inserted] = cache_.insert_or_assign(std::move(key), texture);
    trim();
    return &it->second;
}

void SdlPainter::trim() {
    // The newest entry stays even when it alone is over the budget.
    while (cacheBytes_ > budget_ && lru_.size() > 1) {
        auto it = cache_.find(lru_.back());
        lru_.pop_back();
        if (it == cache_.end()) continue;
        cacheBytes_ -= it->second.bytes;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        if (it->second.outline) SDL_DestroyTexture(it->second.outline);
        cache_.erase(it);
    }
}

const SdlPainter::Texture* SdlPainter::pictureTexture(const Sprite& sprite, int width, int height) {
    bool vector = endsWith(sprite.file, ".svg");
    width = std::clamp(width, 1, 4096);
    height = std::clamp(height, 1, 4096);
    keyScratch_.assign(sprite.file);
    if (vector) {
        keyScratch_ += '#';
        keyScratch_ += std::to_string(width);
        keyScratch_ += 'x';
        keyScratch_ += std::to_string(height);
    }
    if (const Texture* t = lookUp(keyScratch_)) return t;

    SDL_Surface* surface = nullptr;
    if (vector) {
        if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb")) {
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(sprite.file.c_str());
    }
    Texture t;
    if (!surface) {
        Log::info("render: cannot load picture " + sprite.file + ": " + IMG_GetError());
        return remember(keyScratch_, t);
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    t.width = surface->w;
    t.height = surface->h;
    t.bytes = size_t(surface->w) * surface->h * 4;
    SDL_FreeSurface(surface);
    if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return remember(keyScratch_, t);
}

TTF_Font* SdlPainter::font(int sizePx, int outlinePx) {
    auto key = std::make_pair(sizePx, outlinePx);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (fontFailed_ || !TTF_WasInit()) return nullptr;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), sizePx);
    if (!f) {
        fontFailed_ = true;
        Log::info("render: cannot open the game font " + fontFile_ + ": " + TTF_GetError());
        return nullptr;
    }
    if (outlinePx > 0) TTF_SetFontOutline(f, outlinePx);
    fonts_[key] = f;
    return f;
}

const SdlPainter::Texture* SdlPainter::textTexture(const std::string& text, int sizePx,
                                                   int outlinePx, DrawItem::HAlign align) {
    keyScratch_.assign("text:");
    keyScratch_ += std::to_string(sizePx);
    keyScratch_ += ':';
    keyScratch_ += std::to_string(outlinePx);
    keyScratch_ += ':';
    keyScratch_ += char('0' + int(align));
    keyScratch_ += ':';
    keyScratch_ += text;
    if (const Texture* t = lookUp(keyScratch_)) return t;
    std::string key = keyScratch_;

    Texture t;
    TTF_Font* f = font(sizePx, 0);
    if (!f) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // Lines break only at "\n" (the draw list broke them) and are aligned each on its own.
    const int wrappedAlign = align == DrawItem::HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == DrawItem::HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                : TTF_WRAPPED_ALIGN_CENTER;
    auto render = [&](TTF_Font* fnt, int& w, int& h) -> SDL_Texture* {
        TTF_SetFontWrappedAlign(fnt, wrappedAlign);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(fnt, text.c_str(), white, 0);
        if (!s) return nullptr;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
        w = s->w;
        h = s->h;
        t.bytes += size_t(s->w) * s->h * 4;
        SDL_FreeSurface(s);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return tex;
    };
    t.texture = render(f, t.width, t.height);
    if (outlinePx > 0)
        if (TTF_Font* o = font(sizePx, outlinePx))
            t.outline = render(o, t.outlineWidth, t.outlineHeight);
    return remember(std::move(key), t);
}

}  // namespace zs
