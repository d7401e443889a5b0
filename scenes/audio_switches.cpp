#include "scenes/audio_switches.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "presentation/sound_music_button_controll.h"
#include "scenes/scene_objects.h"

namespace zs {

namespace {

// A switch: its picture is set by the panel when it starts.
Image* switchButton(const std::string& name, GameObject* parent, Vec2 at,
                    SoundMusicButtonControll* panel, const char* operation) {
    GameObject* o = uiObject(name, parent, at, {90, 90});
    auto* image = o->addComponent<Image>();
    o->addComponent<Button>()->bind(panel, operation);
    return image;
}

}  // namespace

SoundMusicButtonControll* buildAudioSwitches(GameObject* parent, Vec2 at) {
    GameObject* switches = uiObject("AudioSwitches", parent, at, {200, 90});
    auto* panel = switches->addComponent<SoundMusicButtonControll>();
    panel->Music = Ref<Image>(switchButton("MusicSwitch", switches, {45, 45}, panel, "BMusic"));
    panel->Sound = Ref<Image>(switchButton("SoundSwitch", switches, {155, 45}, panel, "BSound"));
    return panel;
}

}  // namespace zs
