#pragma once

#include "session/game_session.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "session/level_record.h"

namespace zs {

class Button;
class Image;

// Every scene change goes through here: it plays the click, sets the time
// scale back to 1 (the pause panel leaves it at 0) and writes the state the
// next scene reads (session().mode and session().chosenLevel). Lives
// across scene loads; a copy brought by a later scene removes itself.
class Navigator : public BehaviourT<Navigator> {
public:
    static inline Ref<Navigator> instance;

    // Audio switch pictures: 0 music on, 1 music off, 2 sound on, 3 sound off.
    std::vector<SpriteRef> switchSprites;

    void Awake() override;

    // Set once the first home visit of the run has told what the last run
    // left behind (an unfinished level, a classic game to continue).
    bool startNoticesShown = false;

    // A new classic game from `level` on (the saved one, if any, is dropped):
    // a fresh record carrying the stored classic best, then the play scene at
    // once.
    void openClassic(int level);
    // The saved classic game, dealt again in the play scene.
    void continueClassic();
    // A level game on `record`, the very record of the saved progress (the
    // win panel updates it in place); the play scene opens next frame.
    void openLevel(std::shared_ptr<LevelRecord> record);
    // 1: the level map; anything else: the home scene.
    void chooseMode(int mode);
    void goHome();
    // Simple toggles: they change the stored choice only (the sound one also
    // its picture); the switches panel applies the choices.
    void toggleMusic(Button* button);
    void toggleSound(Image* button);

    // The switch pictures from the art folders, in switchSprites order.
    static std::vector<SpriteRef> defaultSwitchSprites();
    // Entry `index` of the live controller's table (the art's table when no
    // controller exists yet); empty for an index outside it.
    static SpriteRef switchSprite(int index);

protected:
    void bindNames() override;

private:
    void startClassic(int level, bool resume);
    Routine loadSceneLater(std::string screen);
};

// The controller of this run, created (with its pictures) when no scene has
// brought one yet, so that a scene opened directly can still navigate.
Navigator& ensureNavigator();

// The play scene's scene changes (restart, home, next level, the classic
// level-up, the music switch) go through the controller of this run, made
// when none exists yet. Connected for the whole run by registerGame().
void connectPlayNavigation();

}  // namespace zs
