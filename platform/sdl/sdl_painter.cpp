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

bool sameColor(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

long long area(const SDL_Rect& r) {
    return (long long)r.w * r.h;
}

// The pixels a rectangle turned about a pivot can touch, with a margin for
// rounding and smoothing.
SDL_Rect boundsOf(SDL_FRect r, float rotationDeg, SDL_FPoint pivot) {
    float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    if (rotationDeg != 0) {
        float rad = rotationDeg * kDeg2Rad, cosA = std::cos(rad), sinA = std::sin(rad);
        SDL_FPoint c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        x0 = y0 = 1e30f;
        x1 = y1 = -1e30f;
        for (SDL_FPoint p : c) {
            SDL_FPoint q = rotateAbout(p, pivot, cosA, sinA);
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
    }
    int ix0 = int(std::floor(x0)) - 2, iy0 = int(std::floor(y0)) - 2;
    int ix1 = int(std::ceil(x1)) + 2, iy1 = int(std::ceil(y1)) + 2;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

SDL_Rect clipTo(const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &clip, &out)) return {0, 0, 0, 0};
    return out;
}

// Changed parts cover more than this share of the output: one full repaint
// is cheaper than many clipped ones.
constexpr double kFullRepaintShare = 0.6;
constexpr size_t kMaxDirtyRects = 16;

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
    // Only the software renderer is known to keep the last frame's pixels:
    // elsewhere every paint draws everything.
    SDL_RendererInfo info;
    keepsPixels_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                   SDL_strcmp(info.name, "software") == 0;
    partialAllowed_ = keepsPixels_;
}

SdlPainter::~SdlPainter() {
    for (auto& [key, t] : cache_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.outline) SDL_DestroyTexture(t.outline);
    }
    for (auto& r : rasteriser_.takeFinished())
        if (r.surface) SDL_FreeSurface(r.surface);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

SDL_FRect SdlPainter::outputRect(const Rect& r) const {
    SDL_FPoint topLeft = fit_.toOutput(r.x, r.y + r.height);
    return {topLeft.x, topLeft.y, r.width * fit_.scale, r.height * fit_.scale};
}

std::string SdlPainter::pictureKey(const std::string& file, int width, int height, int band) const {
    std::string key = file;
    if (!endsWith(file, ".svg")) return key;
    key += '#';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    if (band >= 0) {
        key += '@';
        key += std::to_string(band);
    }
    return key;
}

bool SdlPainter::isBig(int width, int height) const {
    return outputHeight_ > 0 && (height > outputHeight_ * 5 / 4 || width > outputWidth_ * 5 / 4);
}

int SdlPainter::bandHeight() const {
    return std::max(64, outputHeight_ / 4);
}

// ------------------------------------------------------------------ paint

void SdlPainter::paint(const std::vector<DrawItem>& items, Color background) {
    ++paintSerial_;
    update();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != outputWidth_ || h != outputHeight_) {
        outputWidth_ = w, outputHeight_ = h;
        fullNext_ = true;
    }
    fit_ = DesignFit::of(float(w), float(h));
    SDL_FRect screen = outputRect({0, 0, Screen::kDesignWidth, Screen::kDesignHeight});
    screenClip_ = {int(std::lround(screen.x)), int(std::lround(screen.y)),
                   int(std::lround(screen.w)), int(std::lround(screen.h))};
    SDL_Rect whole{0, 0, w, h};
    screenClip_ = clipTo(screenClip_, whole);
    if (!sameColor(background, lastBackground_)) fullNext_ = true;
    lastBackground_ = background;
    // Until a scene says what it needs: a few screens' worth at least.
    if (!budgetSet_) budget_ = std::max(budget_, size_t(w) * h * 4 * 3);

    painting_ = true;
    resolved_.assign(items.size(), Resolved{});
    for (size_t i = 0; i < items.size(); ++i) resolve(items[i], resolved_[i]);

    std::vector<SDL_Rect> dirty;
    bool full = fullNext_ || !partialAllowed_ || !planDirty(dirty);
    SDL_Color bg = toSdl(background);
    bool bars = screenClip_.x > 0 || screenClip_.y > 0 || screenClip_.w < w || screenClip_.h < h;
    if (full) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &screenClip_);
        // Only cut when there are bars: a clip rectangle slows the software renderer a little.
        if (bars) SDL_RenderSetClipRect(renderer_, &screenClip_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (size_t i = 0; i < items.size(); ++i) draw(items[i], resolved_[i]);
        stats_.lastPaintedArea = 1;
        ++stats_.paints;
    } else if (!dirty.empty()) {
        long long painted = 0;
        for (const SDL_Rect& d : dirty) {
            SDL_RenderSetClipRect(renderer_, &d);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &d);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            for (size_t i = 0; i < items.size(); ++i)
                if (overlaps(resolved_[i].bounds, d)) draw(items[i], resolved_[i]);
            painted += area(d);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        stats_.lastPaintedArea = double(painted) / double(std::max(1LL, area(whole)));
        ++stats_.paints;
        ++stats_.partialPaints;
    } else {
        stats_.lastPaintedArea = 0;
    }
    lastBig_.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (resolved_[i].big) lastBig_.push_back(items[i]);
    previous_.swap(resolved_);
    fullNext_ = false;
    painting_ = false;
    trim();
}

// Which output pixels changed: items of the last paint that are not in this
// one, in the same order among the items kept, are redrawn where they were
// and where they are now. Everything outside those rectangles has the same
// items in the same order as last time, so its pixels are already right.
// False when a full repaint is the better choice.
bool SdlPainter::planDirty(std::vector<SDL_Rect>& dirty) {
    if (previous_.empty() && resolved_.empty()) return true;
    // Match each new item to an unused old item with the same hash.
    std::vector<std::pair<uint64_t, int>> old;
    old.reserve(previous_.size());
    for (size_t j = 0; j < previous_.size(); ++j) old.push_back({previous_[j].hash, int(j)});
    std::sort(old.begin(), old.end());
    std::vector<char> used(old.size(), 0);
    std::vector<int> match(resolved_.size(), -1);
    for (size_t i = 0; i < resolved_.size(); ++i) {
        auto it = std::lower_bound(old.begin(), old.end(), std::make_pair(resolved_[i].hash, -1));
        for (; it != old.end() && it->first == resolved_[i].hash; ++it) {
            size_t k = size_t(it - old.begin());
            if (!used[k]) {
                used[k] = 1;
                match[i] = it->second;
                break;
            }
        }
    }
    // Keep the longest run of matches in the same order in both paints.
    std::vector<int> tails, tailIndex, parent(resolved_.size(), -1);
    for (size_t i = 0; i < resolved_.size(); ++i) {
        if (match[i] < 0) continue;
        auto pos = std::lower_bound(tails.begin(), tails.end(), match[i]);
        size_t p = size_t(pos - tails.begin());
        if (pos == tails.end()) {
            tails.push_back(match[i]);
            tailIndex.push_back(int(i));
        } else {
            *pos = match[i];
            tailIndex[p] = int(i);
        }
        parent[i] = p > 0 ? tailIndex[p - 1] : -1;
    }
    std::vector<char> keptNew(resolved_.size(), 0), keptOld(previous_.size(), 0);
    for (int i = tailIndex.empty() ? -1 : tailIndex.back(); i >= 0; i = parent[size_t(i)]) {
        keptNew[size_t(i)] = 1;
        keptOld[size_t(match[size_t(i)])] = 1;
    }
    auto add = [&](const SDL_Rect& r) {
        SDL_Rect c = clipTo(r, screenClip_);
        if (c.w > 0 && c.h > 0) dirty.push_back(c);
    };
    for (size_t j = 0; j < previous_.size(); ++j)
        if (!keptOld[j]) add(previous_[j].bounds);
    for (size_t i = 0; i < resolved_.size(); ++i)
        if (!keptNew[i]) add(resolved_[i].bounds);

    auto merge = [&] {
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t a = 0; a < dirty.size() && !merged; ++a)
                for (size_t b = a + 1; b < dirty.size(); ++b) {
                    SDL_Rect u = unite(dirty[a], dirty[b]);
                    if (overlaps(dirty[a], dirty[b]) ||
                        area(u) * 4 <= (area(dirty[a]) + area(dirty[b])) * 5) {
                        dirty[a] = u;
                        dirty.erase(dirty.begin() + long(b));
                        merged = true;
                        break;
                    }
                }
        }
        if (dirty.size() > kMaxDirtyRects) {
            SDL_Rect u = dirty[0];
            for (const SDL_Rect& r : dirty) u = unite(u, r);
            dirty.assign(1, u);
        }
    };
    // A scaled copy cut by a clip rectangle is not pixel-exact with an uncut
    // one; such items are redrawn whole.
    for (int pass = 0; pass < 8; ++pass) {
        merge();
        bool grown = false;
        for (const Resolved& r : resolved_) {
            if (!r.scaled || r.bounds.w <= 0) continue;
            SDL_Rect b = clipTo(r.bounds, screenClip_);
            for (const SDL_Rect& d : dirty)
                if (overlaps(d, b) && !contains(d, b)) {
                    dirty.push_back(b);
                    grown = true;
                    break;
                }
        }
        if (!grown) break;
        if (pass == 7) return false;
    }
    long long total = 0;
    for (const SDL_Rect& d : dirty) total += area(d);
    return double(total) <= kFullRepaintShare * double(area(screenClip_));
}

// ------------------------------------------------------------------ resolve

void SdlPainter::resolve(const DrawItem& item, Resolved& r) {
    r.hash = hashDrawItem(item);
    SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);
    if (item.kind == DrawItem::Kind::Text) {
        int sizePx = int(std::lround(item.fontPx * fit_.scale));
        if (sizePx < 1) return;
        int outlinePx =
            item.outlinePx > 0 ? std::max(1, int(std::lround(item.outlinePx * fit_.scale))) : 0;
        const Texture* t = textTexture(item.text, sizePx, outlinePx, item.hAlign);
        if (!t || !t->texture) return;
        SDL_FRect box = outputRect(item.rect);
        float w = float(t->width), h = float(t->height);
        // The room left in the box goes before the text: none, half, all.
        auto share = [](float room, bool half, bool all) {
            return all ? room : half ? room / 2 : 0;
        };
        float x = box.x + share(box.w - w, item.hAlign == DrawItem::HAlign::Center,
                                item.hAlign == DrawItem::HAlign::Right);
        float y = box.y + share(box.h - h, item.vAlign == DrawItem::VAlign::Middle,
                                item.vAlign == DrawItem::VAlign::Bottom);
        r.texture = t;
        r.dst = {std::round(x), std::round(y), w, h};
        SDL_FRect reach = r.dst;
        if (t->outline) {
            reach = {r.dst.x - float(outlinePx), r.dst.y - float(outlinePx),
                     std::max(w + 2 * float(outlinePx), float(t->outlineWidth)),
                     std::max(h + 2 * float(outlinePx), float(t->outlineHeight))};
        }
        r.bounds = boundsOf(reach, item.rotation, pivot);
        return;
    }
    resolvePicture(item, r);
    if (r.dst.w > 0 && r.dst.h > 0) r.bounds = boundsOf(r.dst, item.rotation, pivot);
    // Off the output: nothing to draw.
    if (!overlaps(r.bounds, screenClip_)) r.bounds = {0, 0, 0, 0}, r.dst = {0, 0, 0, 0};
}

void SdlPainter::resolvePicture(const DrawItem& item, Resolved& r) {
    SDL_FRect dst = outputRect(item.rect);
    if (dst.w < 0.5f || dst.h < 0.5f) return;
    r.dst = dst;
    if (!item.sprite) return;
    SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);
    if (!overlaps(boundsOf(dst, item.rotation, pivot), screenClip_)) {
        r.dst = {0, 0, 0, 0};
        return;
    }
    const Sprite& sprite = *item.sprite;
    if (!endsWith(sprite.file, ".svg")) {
        const Texture* t = lookUp(sprite.file);
        if (!t) t = rasterNow(sprite, 0, 0, -1);
        r.texture = t;
        r.scaled = t && t->texture &&
                   (std::fabs(float(t->width) - dst.w) > 0.5f ||
                    std::fabs(float(t->height) - dst.h) > 0.5f);
        return;
    }
    int w = std::clamp(int(std::lround(dst.w)), 1, 16384);
    int h = std::clamp(int(std::lround(dst.h)), 1, 16384);
    if (isBig(w, h) && item.rotation == 0 && !item.flipX && !item.flipY && !item.filled) {
        r.big = true;
        r.bigWidth = w, r.bigHeight = h;
        r.dst = {std::round(dst.x), std::round(dst.y), float(w), float(h)};
        // The bands in view must be there now.
        int band = bandHeight();
        bool missing = false;
        for (int k = 0; k * band < h; ++k) {
            SDL_Rect out{int(r.dst.x), int(r.dst.y) + k * band, w, std::min(band, h - k * band)};
            if (!overlaps(out, screenClip_)) continue;
            std::string key = pictureKey(sprite.file, w, h, k);
            if (lookUp(key)) continue;
            // Missing bands are made side by side on the workers.
            if (!pending_.count(key)) {
                ++stats_.misses;
                if (missLogged_.insert(sprite.file).second)
                    Log::info("render: " + sprite.file +
                              " came into view before its bands were made");
                submit(sprite, w, h, k);
            }
            missing = true;
        }
        if (missing) finishBackgroundWork();
        return;
    }
    if (auto u = uniformFiles_.find(sprite.file); u != uniformFiles_.end()) {
        r.uniform = true;
        r.fill = u->second;
        return;
    }
    std::string key = pictureKey(sprite.file, w, h, -1);
    const Texture* t = lookUp(key);
    if (t) {
        // A picture made at the drawn size is copied 1:1, the fast path.
        float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        r.texture = t;
        if (t->texture) {
            r.dst = {std::round(cx - float(t->width) / 2), std::round(cy - float(t->height) / 2),
                     float(t->width), float(t->height)};
        }
        return;
    }
    // Being made in the background: drawn scaled from another size until it
    // arrives, or waited for when there is none.
    t = nearestRaster(sprite.file, w, h);
    if (!t && pending_.count(key)) {
        waitFor(key);
        if ((t = lookUp(key))) {
            float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            r.texture = t;
            if (t->texture)
                r.dst = {std::round(cx - float(t->width) / 2),
                         std::round(cy - float(t->height) / 2), float(t->width), float(t->height)};
            return;
        }
    }
    if (!t) {
        // Nothing made yet (a picture the scene did not show to prepareScene):
        // made now at the drawn size, or at its own size on this output when
        // drawn at less than half of that (growing into view), so that it is
        // scaled down while it grows, never up from a few pixels.
        int bw = std::clamp(int(std::lround(sprite.widthPx * fit_.scale)), 1, 4096);
        int bh = std::clamp(int(std::lround(sprite.heightPx * fit_.scale)), 1, 4096);
        if (w * 2 >= bw || h * 2 >= bh || isBig(bw, bh)) bw = w, bh = h;
        t = rasterNow(sprite, bw, bh, -1);
        if (auto u = uniformFiles_.find(sprite.file); u != uniformFiles_.end()) {
            r.uniform = true;
            r.fill = u->second;
            return;
        }
        if (t && t->texture && bw == w && bh == h) {
            float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            r.texture = t;
            r.dst = {std::round(cx - float(t->width) / 2), std::round(cy - float(t->height) / 2),
                     float(t->width), float(t->height)};
            return;
        }
        if (!t || !t->texture) {
            r.texture = t;
            return;
        }
    }
    {
        // A size of a moment (a scale animation) scales a raster of another size.
        float sx = dst.w / float(std::max(1, t->askedWidth));
        float sy = dst.h / float(std::max(1, t->askedHeight));
        float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
        float dw = float(t->width) * sx, dh = float(t->height) * sy;
        r.texture = t;
        r.dst = {cx - dw / 2, cy - dh / 2, dw, dh};
        r.scaled = true;
        ++stats_.scaledDraws;
        // A hidden picture prepared at half size, shown at its size: that
        // size is made now, in the background, before other waiting work
        // (again if the budget let it go since).
        if (auto full = reducedFull_.find(sprite.file);
            full != reducedFull_.end() && full->second == std::make_pair(w, h)) {
            submit(sprite, w, h, -1, true);
        } else {
            want(item.sprite, w, h, -1);
        }
    }
}

// ------------------------------------------------------------------ draw

void SdlPainter::draw(const DrawItem& item, const Resolved& r) {
    if (r.dst.w <= 0 || r.dst.h <= 0) return;
    if (item.kind == DrawItem::Kind::Text)
        drawText(item, r);
    else
        drawPicture(item, r);
}

void SdlPainter::drawBands(const DrawItem& item, const Resolved& r) {
    int band = bandHeight();
    for (int k = 0; k * band < r.bigHeight; ++k) {
        SDL_Rect out{int(r.dst.x), int(r.dst.y) + k * band, r.bigWidth,
                     std::min(band, r.bigHeight - k * band)};
        if (!overlaps(out, screenClip_)) continue;
        const Texture* t = lookUp(pictureKey(item.sprite->file, r.bigWidth, r.bigHeight, k));
        if (!t || !t->texture) continue;
        modulate(t->texture, item.color);
        SDL_SetTextureBlendMode(
            t->texture, t->opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect src{0, 0, t->width, t->height};
        SDL_Rect dst{out.x, out.y, t->width, t->height};
        SDL_RenderCopy(renderer_, t->texture, &src, &dst);
    }
}

void SdlPainter::drawPicture(const DrawItem& item, const Resolved& r) {
    if (r.big) {
        drawBands(item, r);
        return;
    }
    SDL_FRect dst = r.dst;
    SDL_Texture* texture = nullptr;
    // A picture of one colour is a rectangle of that colour, tinted.
    Color color = item.color;
    if (r.uniform) {
        color = {color.r * r.fill.r, color.g * r.fill.g, color.b * r.fill.b, color.a * r.fill.a};
    } else if (item.sprite) {
        if (!r.texture || !r.texture->texture) return;
        texture = r.texture->texture;
    }
    if (item.filled && item.fillMethod == Image::FillMethod::Radial360) {
        if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        drawRadial(item, texture, dst, color);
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
        SDL_Color c = toSdl(color);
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

    int tw = r.texture->width, th = r.texture->height;
    float su0 = item.flipX ? 1 - u1 : u0, su1 = item.flipX ? 1 - u0 : u1;
    float sv0 = item.flipY ? 1 - v1 : v0, sv1 = item.flipY ? 1 - v0 : v1;
    SDL_Rect src{int(std::lround(su0 * tw)), int(std::lround(sv0 * th)), 0, 0};
    src.w = std::max(1, int(std::lround(su1 * tw)) - src.x);
    src.h = std::max(1, int(std::lround(sv1 * th)) - src.y);
    modulate(texture, item.color);
    SDL_SetTextureBlendMode(
        texture, r.texture->opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    if (item.rotation == 0 && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &part);
    } else {
        SDL_FPoint centre{pivot.x - part.x, pivot.y - part.y};
        SDL_RenderCopyExF(renderer_, texture, &src, &part, -item.rotation, &centre,
                          SDL_RendererFlip(flip));
    }
}

void SdlPainter::drawRadial(const DrawItem& item, SDL_Texture* texture, SDL_FRect dst,
                            Color color) {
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

    SDL_Color col = toSdl(color);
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

void SdlPainter::copyTextRows(const DrawItem& item, SDL_Texture* texture, int width, int y0, int y1,
                              SDL_FPoint dst, Color color) {
    if (y1 <= y0) return;
    modulate(texture, color);
    SDL_Rect src{0, y0, width, y1 - y0};
    SDL_FRect to{dst.x, dst.y + float(y0), float(width), float(y1 - y0)};
    if (item.rotation == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &to);
    } else {
        // Every part turns about the item's pivot, so the parts stay joined.
        SDL_FPoint pivot = fit_.toOutput(item.pivot.x, item.pivot.y);
        SDL_FPoint centre{pivot.x - to.x, pivot.y - to.y};
        SDL_RenderCopyExF(renderer_, texture, &src, &to, -item.rotation, &centre, SDL_FLIP_NONE);
    }
}

void SdlPainter::drawText(const DrawItem& item, const Resolved& r) {
    const Texture* t = r.texture;
    if (!t || !t->texture) return;
    int outlinePx =
        item.outlinePx > 0 ? std::max(1, int(std::lround(item.outlinePx * fit_.scale))) : 0;
    SDL_FPoint at{r.dst.x, r.dst.y};
    if (t->outline)
        copyTextRows(item, t->outline, t->outlineWidth, 0, t->outlineHeight,
                     {at.x - float(outlinePx), at.y - float(outlinePx)}, item.outlineColor);
    if (!item.bottomColor || sameColor(item.color, *item.bottomColor) || t->lineSkip <= 0) {
        copyTextRows(item, t->texture, t->width, 0, t->height, at, item.color);
        return;
    }
    // A gradient, per line: each line reads as the same bar of colour, one
    // line or two. Above the capitals the top colour, from their top to the
    // baseline strips of at most kStrips rows' worth each in the colour at
    // the strip's middle, below (descenders, the gap) the bottom colour. The
    // strips are parts of the one cached texture: nothing is rendered anew.
    constexpr int kStrips = 32;
    const Color top = item.color, bottom = *item.bottomColor;
    const int capHeight = std::max(1, t->baseline - t->capTop);
    const int strips = std::min(kStrips, capHeight);
    for (int line = 0; line < t->lines; ++line) {
        int lineTop = line * t->lineSkip;
        int lineEnd = line + 1 < t->lines ? lineTop + t->lineSkip : t->height;
        int capTop = std::min(lineTop + t->capTop, t->height);
        auto rows = [&](int y0, int y1, Color c) {
            copyTextRows(item, t->texture, t->width, std::max(y0, lineTop),
                         std::min({y1, lineEnd, t->height}), at, c);
        };
        rows(lineTop, capTop, top);
        for (int k = 0; k < strips; ++k) {
            int y0 = capTop + capHeight * k / strips, y1 = capTop + capHeight * (k + 1) / strips;
            float middle = (0.5f * float(y0 + y1) - float(capTop)) / float(capHeight);
            rows(y0, y1, Color::lerp(top, bottom, middle));
        }
        rows(capTop + capHeight, lineEnd, bottom);
    }
}

// ------------------------------------------------------------------ pictures

const SdlPainter::Texture* SdlPainter::nearestRaster(const std::string& file, int width,
                                                     int height) {
    auto it = rastersOf_.find(file);
    if (it == rastersOf_.end() || it->second.empty()) return nullptr;
    // The smallest at least as large, else the largest: scaling down looks better.
    const Texture* best = nullptr;
    for (const Texture* t : it->second) {
        if (!t->texture) continue;
        bool large = t->askedWidth >= width && t->askedHeight >= height;
        if (!best) {
            best = t;
            continue;
        }
        bool bestLarge = best->askedWidth >= width && best->askedHeight >= height;
        if (large && (!bestLarge || t->askedWidth < best->askedWidth))
            best = t;
        else if (!large && !bestLarge && t->askedWidth > best->askedWidth)
            best = t;
    }
    if (best) lookUp(*best->lru);
    return best;
}

void SdlPainter::want(const SpriteRef& sprite, int width, int height, int band) {
    std::string key = pictureKey(sprite->file, width, height, band);
    Wanted& w = wanted_[key];
    if (w.sprite && w.lastPaint + 1 == paintSerial_)
        ++w.paints;
    else if (w.lastPaint != paintSerial_)
        w.paints = 1;
    w.sprite = sprite;
    w.width = width, w.height = height, w.band = band;
    w.lastPaint = paintSerial_;
}

// The rasteriser's job for the picture `key`: the whole picture, or one band of it.
PictureRasteriser::Job SdlPainter::rasterJob(const std::string& key, const Sprite& sprite,
                                             int width, int height, int band) const {
    PictureRasteriser::Job job;
    job.key = key;
    job.file = sprite.file;
    job.width = width, job.height = height;
    if (band >= 0) {
        int b = bandHeight();
        job.bandTop = band * b;
        job.bandHeight = std::min(b, height - band * b);
    }
    return job;
}

void SdlPainter::submit(const Sprite& sprite, int width, int height, int band, bool urgent) {
    std::string key = pictureKey(sprite.file, width, height, band);
    if (pending_.count(key) || cache_.count(key)) return;
    pending_.insert(key);
    rasteriser_.submit(rasterJob(key, sprite, width, height, band), urgent);
}

const SdlPainter::Texture* SdlPainter::rasterNow(const Sprite& sprite, int width, int height,
                                                 int band) {
    std::string key = pictureKey(sprite.file, width, height, band);
    if (painting_) {
        ++stats_.misses;
        if (missLogged_.insert(sprite.file).second)
            Log::info("render: " + sprite.file +
                      " was not prepared with its scene; made during a frame");
    }
    return store(PictureRasteriser::run(rasterJob(key, sprite, width, height, band)));
}

const SdlPainter::Texture* SdlPainter::store(PictureRasteriser::Result result) {
    pending_.erase(result.key);
    // The key says what the picture is: file, then "#WxH" and "@band" for vector pictures.
    Texture t;
    t.file = result.key;
    size_t hash = result.key.rfind('#');
    if (hash != std::string::npos && endsWith(result.key.substr(0, hash), ".svg")) {
        t.file = result.key.substr(0, hash);
        std::sscanf(result.key.c_str() + hash + 1, "%dx%d", &t.askedWidth, &t.askedHeight);
        t.band = result.key.find('@', hash) != std::string::npos;
    }
    if (auto old = cache_.find(result.key); old != cache_.end()) {
        if (result.surface) SDL_FreeSurface(result.surface);
        return &old->second;
    }
    if (!result.surface) {
        Log::info("render: cannot load picture " + t.file + ": " + result.error);
        return remember(result.key, t);
    }
    if (result.uniform && !t.band && t.askedWidth > 0) {
        // No pixels kept: drawn as a rectangle of its colour at any size.
        SDL_FreeSurface(result.surface);
        SDL_Color c = result.colour;
        uniformFiles_[t.file] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        t.width = t.askedWidth, t.height = t.askedHeight;
        return remember(result.key, t);
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, result.surface);
    t.width = result.surface->w;
    t.height = result.surface->h;
    t.bytes = size_t(t.width) * t.height * 4;
    t.opaque = result.opaque;
    SDL_FreeSurface(result.surface);
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    }
    if (t.askedWidth == 0) t.askedWidth = t.width, t.askedHeight = t.height;
    const Texture* stored = remember(result.key, t);
    if (!stored->band && endsWith(stored->file, ".svg")) rastersOf_[stored->file].push_back(stored);
    return stored;
}

void SdlPainter::waitFor(const std::string& key) {
    while (pending_.count(key)) {
        std::vector<PictureRasteriser::Result> done = rasteriser_.takeFinished(true);
        if (done.empty()) break;
        for (auto& r : done) store(std::move(r));
    }
}

void SdlPainter::finishBackgroundWork() {
    // Each picture becomes a texture as soon as it is done, so that the
    // pixels of a whole scene are never held twice.
    for (;;) {
        std::vector<PictureRasteriser::Result> done = rasteriser_.takeFinished(true);
        if (done.empty()) break;
        for (auto& r : done) store(std::move(r));
    }
}

bool SdlPainter::update() {
    bool changed = false;
    for (auto& r : rasteriser_.takeFinished()) {
        // A size of its own for a picture that was drawn scaled: the output changes.
        if (r.key.find('@') == std::string::npos && r.surface) changed = true;
        store(std::move(r));
    }
    if (changed) fullNext_ = true;
    if (painting_) return changed;
    // Sizes drawn in two paints running get rasters of their own.
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        Wanted& w = it->second;
        if (w.lastPaint + 1 < paintSerial_) {
            it = wanted_.erase(it);
        } else if (w.paints >= 2) {
            submit(*w.sprite, w.width, w.height, w.band);
            it = wanted_.erase(it);
        } else {
            ++it;
        }
    }
    // Bands of big pictures within a screen of the view.
    int band = bandHeight();
    for (const DrawItem& item : lastBig_) {
        SDL_FRect dst = outputRect(item.rect);
        int w = std::clamp(int(std::lround(dst.w)), 1, 16384);
        int h = std::clamp(int(std::lround(dst.h)), 1, 16384);
        int top = int(std::round(dst.y));
        for (int k = 0; k * band < h; ++k) {
            int y0 = top + k * band, y1 = y0 + std::min(band, h - k * band);
            if (y1 < -outputHeight_ || y0 > 2 * outputHeight_) continue;
            submit(*item.sprite, w, h, k);
        }
    }
    return changed;
}

void SdlPainter::prepareScene(const std::vector<PictureUse>& uses) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outputWidth_ = w, outputHeight_ = h;
    fit_ = DesignFit::of(float(w), float(h));
    finishBackgroundWork();
    // What the scene can draw, by key; a picture shown now and hidden
    // elsewhere at the same size counts as shown.
    struct Job {
        const Sprite* sprite;
        int width, height, band;
        bool shown;
    };
    std::vector<Job> jobs;
    std::unordered_map<std::string, size_t> jobOf;
    auto add = [&](std::string key, const Sprite& sprite, int pw, int ph, int band, bool shown) {
        auto [it, added] = jobOf.try_emplace(std::move(key), jobs.size());
        if (added)
            jobs.push_back({&sprite, pw, ph, band, shown});
        else
            jobs[it->second].shown |= shown;
    };
    int band = bandHeight();
    for (const PictureUse& use : uses) {
        if (!use.sprite) continue;
        const Sprite& sprite = *use.sprite;
        if (!endsWith(sprite.file, ".svg")) {
            add(sprite.file, sprite, 0, 0, -1, true);
            continue;
        }
        SDL_FRect dst = outputRect(use.rect);
        if (dst.w < 0.5f || dst.h < 0.5f) continue;
        int pw = std::clamp(int(std::lround(dst.w)), 1, 16384);
        int ph = std::clamp(int(std::lround(dst.h)), 1, 16384);
        if (isBig(pw, ph)) {
            // Bands within a screen of where the picture is now.
            int top = int(std::round(dst.y));
            for (int k = 0; k * band < ph; ++k) {
                int y0 = top + k * band, y1 = y0 + std::min(band, ph - k * band);
                if (y1 < -h || y0 > 2 * h) continue;
                add(pictureKey(sprite.file, pw, ph, k), sprite, pw, ph, k, true);
            }
            continue;
        }
        // A picture of one colour needs no pixels at any size.
        if (!uniformFiles_.count(sprite.file))
            add(pictureKey(sprite.file, pw, ph, -1), sprite, pw, ph, -1, use.active);
    }
    // Hidden pictures larger than a quarter of the output (panels, overlays,
    // effects) are made at half their size: when one is shown it is drawn
    // scaled up from that for the few frames its own size takes to be made
    // in the background. Their full sizes together would be most of what a
    // scene holds.
    const size_t screenBytes = size_t(w) * h * 4;
    reducedFull_.clear();
    std::unordered_set<std::string> needed;
    size_t bytes = 0;
    for (Job& j : jobs) {
        if (j.width > 0 && j.band < 0 && !j.shown &&
            size_t(j.width) * j.height * 4 > screenBytes / 4) {
            reducedFull_[j.sprite->file] = {j.width, j.height};
            j.width = std::max(1, j.width / 2), j.height = std::max(1, j.height / 2);
        }
        needed.insert(j.width == 0 ? j.sprite->file
                                   : pictureKey(j.sprite->file, j.width, j.height, j.band));
        bytes += j.width == 0  ? size_t(j.sprite->widthPx * j.sprite->heightPx * 4)
                 : j.band >= 0 ? size_t(j.width) * band * 4
                               : size_t(j.width) * j.height * 4;
    }
    // The last scene's pictures that this one does not use go first, so
    // that the two scenes are never held at once.
    std::vector<std::string> unused;
    for (auto& [key, t] : cache_)
        if (!t.file.empty() && !needed.count(key)) unused.push_back(key);
    for (const std::string& key : unused) evict(key);
    // The scene's pictures stay while it lasts (bands come and go with the
    // view); everything else shares the rest of the budget.
    held_.clear();
    for (const Job& j : jobs)
        if (j.band < 0)
            held_.insert(j.width == 0 ? j.sprite->file
                                      : pictureKey(j.sprite->file, j.width, j.height, -1));
    for (auto& [key, t] : cache_) t.held = held_.count(key) > 0;
    // What the scene needs and room for two more screens (bands coming into
    // view, texts, sizes of a moment, hidden pictures at their own size).
    // Set before the pictures are made, so that none of them is let go.
    budget_ = std::max(bytes + 2 * screenBytes, size_t(4) << 20);
    budgetSet_ = true;
    for (const Job& j : jobs) {
        if (j.width == 0) {
            const std::string& file = j.sprite->file;
            if (!cache_.count(file) && !pending_.count(file)) {
                pending_.insert(file);
                rasteriser_.submit({file, file, 0, 0, 0, 0});
            }
        } else {
            submit(*j.sprite, j.width, j.height, j.band);
        }
    }
    finishBackgroundWork();
    trim();
    wanted_.clear();
    fullNext_ = true;
}

// ------------------------------------------------------------------ cache

const SdlPainter::Texture* SdlPainter::lookUp(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return &it->second;
}

const SdlPainter::Texture* SdlPainter::remember(std::string key, Texture texture) {
    lru_.push_front(key);
    texture.lru = lru_.begin();
    texture.held = held_.count(key) > 0;
    cacheBytes_ += texture.bytes;
    auto [it, inserted] = cache_.insert_or_assign(std::move(key), texture);
    if (!painting_) trim();
    return &it->second;
}

void SdlPainter::evict(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return;
    Texture& t = it->second;
    if (auto r = rastersOf_.find(t.file); r != rastersOf_.end()) {
        std::erase(r->second, &t);
        if (r->second.empty()) rastersOf_.erase(r);
    }
    cacheBytes_ -= t.bytes;
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.outline) SDL_DestroyTexture(t.outline);
    lru_.erase(t.lru);
    cache_.erase(it);
}

void SdlPainter::trim() {
    // The newest entry stays even when it alone is over the budget, and so
    // do the pictures held for the scene.
    auto it = lru_.end();
    while (cacheBytes_ > budget_ && it != lru_.begin()) {
        --it;
        if (it == lru_.begin()) break;
        if (cache_.at(*it).held) continue;
        std::string key = *it;
        it = std::next(it);
        evict(key);
    }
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
    // The line geometry of a gradient: lines come every line skip; the
    // capitals run from the ascent less the height of an "H" to the baseline.
    t.lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    t.lineSkip = TTF_FontLineSkip(f);
    t.baseline = TTF_FontAscent(f);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    bool hasH = TTF_GlyphMetrics32(f, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0 && maxY > 0;
    t.capTop = hasH ? std::max(0, t.baseline - maxY) : 0;
    if (outlinePx > 0)
        if (TTF_Font* o = font(sizePx, outlinePx))
            t.outline = render(o, t.outlineWidth, t.outlineHeight);
    return remember(std::move(key), t);
}

}  // namespace zs
