#include "scenes/audio_switches.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/render/prepared_pictures.h"
#include "platform/ui/widgets.h"
#include "presentation/audio_switch.h"
#include "progress/navigator.h"
#include "scenes/scene_objects.h"

namespace zs {

namespace {

// A switch: its picture is set by the panel when it starts.
Image* switchButton(const std::string& name, GameObject* parent, Vec2 at, AudioSwitch* panel,
                    const char* operation) {
    Image* picture = image(name, parent, at, {90, 90}, "");
    picture->gameObject()->addComponent<Button>()->bind(panel, operation);
    return picture;
}

}  // namespace

AudioSwitch* buildAudioSwitches(GameObject* parent, Vec2 at) {
    GameObject* switches = uiObject("AudioSwitches", parent, at, {200, 90});
    auto* panel = switches->addComponent<AudioSwitch>();
    panel->musicSwitch =
        Ref<Image>(switchButton("MusicSwitch", switches, {45, 45}, panel, "toggleMusic"));
    panel->soundSwitch =
        Ref<Image>(switchButton("SoundSwitch", switches, {155, 45}, panel, "toggleSound"));
    // The pictures the panel gives the switches, prepared with the scene
    // (the switches of a hidden panel get theirs only when it opens).
    panel->musicSwitch->gameObject()->addComponent<PreparedPictures>()->sprites =
        Navigator::defaultSwitchSprites();
    return panel;
}

}  // namespace zs
