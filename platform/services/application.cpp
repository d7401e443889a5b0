/*
 * Keeps the application's state in one static object, built on first use.
 */
#include "platform/services/application.h"

namespace zs {

Application::State& Application::state() {
    static State s;
    return s;
}

}  // namespace zs
