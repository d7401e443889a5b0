/*
 * Measures text with SDL_ttf fonts opened on demand and cached by whole pixel size. Both measuring
 * methods round the size, ask font() for it, and use the shared font model when that gives null.
 * Installed makes such an object the engine's text metrics and passes null to remove it.
 */
#include "platform/sdl/sdl_text_metrics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace zs {
namespace {

// Zero, negative and NaN sizes all give 0, meaning nothing to measure. Otherwise 23.5 becomes 24
// and 0.3 is raised to 1; the cap keeps huge sizes convertible to int.
int pixelSize(float sizePx) {
    if (!(sizePx > 0)) return 0;
    return std::max(1, int(std::lround(std::min(sizePx, 10000.0f))));
}

}  // namespace

SdlTextMetrics::SdlTextMetrics(std::string fontFile) : fontFile_(std::move(fontFile)) {
    // SDL_ttf counts its starts; each one is paired with a quit.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        failed_ = true;
        Log::info(std::string("text: measuring with the font model: ") + TTF_GetError());
    }
}

SdlTextMetrics::~SdlTextMetrics() {
    // Fonts must be closed while SDL_ttf is still running, so before TTF_Quit.
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* SdlTextMetrics::font(int sizePx) const {
    // The cache is searched before failed_, so sizes already open keep working after another size
    // fails.
    if (auto it = fonts_.find(sizePx); it != fonts_.end()) return it->second;
    if (failed_) return nullptr;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), sizePx);
    if (!f) {
        failed_ = true;
        Log::info("text: measuring with the font model, cannot open " + fontFile_ + ": " +
                  TTF_GetError());
        return nullptr;
    }
    fonts_[sizePx] = f;
    return f;
}

float SdlTextMetrics::lineWidth(std::string_view line, float sizePx) const {
    int size = pixelSize(sizePx);
    if (size == 0 || line.empty()) return 0;
    TTF_Font* f = font(size);
    if (!f) return GameFontModel::shared().lineWidth(line, sizePx);
    // A string_view need not end in a zero byte, which TTF_SizeUTF8 requires; scratch_ keeps its
    // buffer between calls.
    scratch_.assign(line);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) != 0)
        return GameFontModel::shared().lineWidth(line, sizePx);
    return float(w);
}

float SdlTextMetrics::lineHeight(float sizePx) const {
    int size = pixelSize(sizePx);
    if (size == 0) return 0;
    TTF_Font* f = font(size);
    return f ? float(TTF_FontLineSkip(f)) : GameFontModel::shared().lineHeight(sizePx);
}

SdlTextMetrics::Installed::Installed(std::string fontFile) {
    TextMetrics::install(std::make_shared<SdlTextMetrics>(std::move(fontFile)));
}

SdlTextMetrics::Installed::~Installed() {
    TextMetrics::install(nullptr);
}

}  // namespace zs
