#include "platform/services/application.h"

#include <cassert>

namespace zs {

Application::State& Application::state() {
    static State s;
    return s;
}

void Application::setScreenSize(int width, int height) {
    assert(width > 0 && height > 0);
    State& s = state();
    s.width = width;
    s.height = height;
    s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace zs
