#include "scenes/audio_switches.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/audio_switch.h"
#include "scenes/scene_objects.h"

namespace zs {

namespace {

// A switch: its picture is set by the panel when it starts.
Image* switchButton(const std::string& name, GameObject* parent, Vec2 at, AudioSwitch* panel,
                    const char* operation) {
    GameObject* o = uiObject(name, parent, at, {90, 90});
    auto* image = o->addComponent<Image>();
    o->addComponent<Button>()->bind(panel, operation);
    return image;
}

}  // namespace

AudioSwitch* buildAudioSwitches(GameObject* parent, Vec2 at) {
    GameObject* switches = uiObject("AudioSwitches", parent, at, {200, 90});
    auto* panel = switches->addComponent<AudioSwitch>();
    panel->musicSwitch =
        Ref<Image>(switchButton("MusicSwitch", switches, {45, 45}, panel, "toggleMusic"));
    panel->soundSwitch =
        Ref<Image>(switchButton("SoundSwitch", switches, {155, 45}, panel, "toggleSound"));
    return panel;
}

}  // namespace zs
