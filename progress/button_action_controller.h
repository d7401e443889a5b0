#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "progress/player.h"

namespace zs {

class Button;
class Image;

// Every scene change goes through here: it plays the click, sets the time
// scale back to 1 (the pause panel leaves it at 0) and writes the state the
// next scene reads (PLayerInfo::MODE and PLayerInfo::MapPlayer). Lives
// across scene loads; a copy brought by a later scene removes itself.
class ButtonActionController : public BehaviourT<ButtonActionController> {
public:
    static inline Ref<ButtonActionController> Click;

    // Audio switch pictures: 0 music on, 1 music off, 2 sound on, 3 sound off.
    std::vector<SpriteRef> ButtonSprite;

    void Awake() override;

    // A classic game from `level` on: a fresh record carrying the stored
    // classic best, then the play scene at once.
    void ClassicScene(int level);
    // A level game on `player`, the very record of the saved progress (the
    // win panel updates it in place); the play scene opens next frame.
    void ArcadeScene(std::shared_ptr<Player> player);
    // 1: the level map; anything else: the home scene.
    void SelectMap(int mode);
    void HomeScene();
    // Simple toggles: they change the stored choice only (the sound one also
    // its picture); the switches panel applies the choices.
    void BMusic(Button* button);
    void BSound(Image* button);

    // The switch pictures from the art folders, in ButtonSprite order.
    static std::vector<SpriteRef> defaultButtonSprites();
    // Entry `index` of the live controller's table (the art's table when no
    // controller exists yet); empty for an index outside it.
    static SpriteRef buttonSprite(int index);

protected:
    void bindNames() override;

private:
    Routine GotoScreen(std::string screen);
};

// The controller of this run, created (with its pictures) when no scene has
// brought one yet, so that a scene opened directly can still navigate.
ButtonActionController& ensureButtonActionController();

}  // namespace zs
