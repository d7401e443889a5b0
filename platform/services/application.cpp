#include "platform/services/application.h"

#include "platform/core/log.h"

namespace zs {

Application::State& Application::state() {
    static State s;
    return s;
}

void Application::setScreenSize(int width, int height) {
    // A minimised window can report an empty size: keep the last real one.
    if (width <= 0 || height <= 0) {
        Log::info("Application: ignored screen size " + std::to_string(width) + " x " +
                  std::to_string(height));
        return;
    }
    State& s = state();
    s.width = width;
    s.height = height;
    s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace zs
