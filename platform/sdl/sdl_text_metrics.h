#pragma once

#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>

#include "platform/text/text_metrics.h"

namespace zs {

// Text measured with the game font through SDL_ttf, at the whole pixel size
// the painter draws it. Falls back to the font model when the font cannot be
// opened.
class SdlTextMetrics : public TextMetrics {
public:
    explicit SdlTextMetrics(std::string fontFile = ZOOSWAP_FONT_FILE);
    ~SdlTextMetrics() override;
    SdlTextMetrics(const SdlTextMetrics&) = delete;
    SdlTextMetrics& operator=(const SdlTextMetrics&) = delete;

    float lineWidth(std::string_view line, float sizePx) const override;
    float lineHeight(float sizePx) const override;

    // Installs SDL_ttf measuring for the engine while it lives.
    class Installed {
    public:
        explicit Installed(std::string fontFile = ZOOSWAP_FONT_FILE);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

private:
    TTF_Font* font(int sizePx) const;

    std::string fontFile_;
    bool ttfStarted_ = false;
    mutable bool failed_ = false;
    mutable std::map<int, TTF_Font*> fonts_;
    mutable std::string scratch_;
};

}  // namespace zs
