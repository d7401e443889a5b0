#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

class Button;
class Settings;
class GameObject;
class Image;
class Slider;
class Text;

// The settings panel: the player's settings (session/settings.h) in rows,
// each applied and stored at the tap that changes it. One panel per scene,
// on a canvas of its own over every other interface of the screen, behind a
// dimming that takes the taps around it; opened by the scene's settings
// buttons, closed by "Done" or Back. While it is open it follows changes made
// elsewhere (F11).
class SettingsPanel : public BehaviourT<SettingsPanel> {
public:
    static inline Ref<SettingsPanel> instance;

    Ref<GameObject> root;  // the dimming and the panel, shown while open
    Ref<Text> musicValue, soundValue;
    Ref<Slider> musicBar, soundBar;
    // Each switch row: its button's picture and label.
    struct Switch {
        Ref<Image> picture;
        Ref<Text> label;
    };
    Switch fullscreen, reducedMotion, hintDelay, pieceOutline, analyticsLog, keepRecordings;

    void Awake() override;
    void OnDestroy() override;

    void Update() override;
    void LateUpdate() override;

    void open();
    // Opened by a button on `opener`: the settings close when the opener
    // does (the pause panel, when Back resumes the game).
    void openFrom(GameObject* opener);
    void close();
    bool isOpen() const;
    // Shows every setting as stored.
    void refresh();

protected:
    void bindNames() override;

private:
    // The taps on the rows ("musicDown", "switchFullscreen", ... by name):
    // a volume stepped by kVolumeStep, a switch flipped.
    void step(int (Settings::*get)() const, void (Settings::*set)(int), int steps);
    void flip(bool (Settings::*get)() const, void (Settings::*set)(bool));
    void tapped();

    int listener_ = 0;
    Ref<GameObject> opener_;
    bool fromOpener_ = false;
    Ref<Behaviour> heldBack_;
};

// A round settings button named "SettingsButton" centred at `at` inside
// `parent`, which opens the scene's settings panel; the panel is built with
// the first button of the scene. Scene builders add one with this one call.
Button* addSettingsButton(GameObject* parent, Vec2 at);

}  // namespace zs
