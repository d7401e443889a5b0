/*
 * Runs the code listeners first and then the bound calls, both from copies so that handlers may
 * change the lists, and stops if a listener destroys the button.
 */
#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace zs {

void Button::click() {
    Ref<Button> self(this);
    auto listeners = listeners_;  // a listener may remove the others
    for (auto& listener : listeners) {
        listener();
        if (!self) return;
    }
    auto calls = boundCalls;
    for (auto& call : calls)
        if (Behaviour* target = call.target.get())
            if (!target->callByName(call.operation, call.arg))
                Log::info("Button: no operation named \"" + call.operation + "\"");
}

}  // namespace zs
