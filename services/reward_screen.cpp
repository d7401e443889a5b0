/*
 * Confirms a reward with a line of text, an optional picture and a sound, then hides the panel
 * again after a fixed time.
 */
#include "services/reward_screen.h"

#include "audio/sound_player.h"
#include "platform/ui/widgets.h"

namespace zs {

void RewardScreen::Awake() {
    instance = Ref<RewardScreen>(this);
}

void RewardScreen::bindNames() {
    bindMethod("closeReward", [this] { close(); });
}

void RewardScreen::show(const std::string& line, SpriteRef icon) {
    if (!panel) return;
    if (message) message->text = line;
    if (picture) {
        picture->sprite = icon;
        picture->gameObject()->setActive(icon != nullptr);
    }
    panel->setActive(true);
    if (SoundPlayer* s = SoundPlayer::instance.get()) s->reward();
    // Each show takes the next number: when show 2 arrives during show 1, the first timer finds
    // shown_ at 2 and leaves the panel open.
    startRoutine(closeLater(++shown_));
}

void RewardScreen::close() {
    if (panel) panel->setActive(false);
}

bool RewardScreen::showing() const {
    return panel && panel->activeSelf();
}

Routine RewardScreen::closeLater(unsigned shown) {
    co_await wait::realSeconds(kShowSeconds);
    // A later show keeps the screen up for its own time.
    if (shown == shown_) close();
}

}  // namespace zs
