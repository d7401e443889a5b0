#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace zs {

class Text;

// One question to the player with two answers, or a notice with one.
struct ConfirmQuestion {
    std::string text;
    std::string yes = "Yes";
    // Empty: a notice, answered by its one button.
    std::string no = "No";
    std::function<void()> onYes;
    std::function<void()> onNo;
    // The back key (Escape) on the panel; by default the same as No.
    std::function<void()> onBack;
};

// The scene's question panel, drawn and tapped above everything else on its
// screen (scenes/confirm_panel.h builds it): it asks before the game does
// something that loses the player's game, and tells what the last start left
// behind. While it is open the back key answers it and nothing else.
class ConfirmPrompt : public BehaviourT<ConfirmPrompt> {
public:
    static inline Ref<ConfirmPrompt> instance;

    Ref<GameObject> panel;  // shown while asking
    Ref<Text> questionText;
    Ref<Text> yesText;
    Ref<Text> noText;
    Ref<GameObject> yesButton;
    Ref<GameObject> noButton;
    // Where the buttons sit in two-answer questions and in a notice.
    float yesX = 0, noX = 0, singleX = 0;

    void Awake() override;
    void LateUpdate() override;

    void ask(ConfirmQuestion question);
    bool isOpen() const;
    // Closes the panel and runs the answer's action.
    void answer(bool yes);

    // The game's questions.
    void askQuit();
    void askLeavePlay();
    void askRestartPlay();

protected:
    void bindNames() override;

private:
    ConfirmQuestion question_;
    // The frame the question was asked in.
    uint64_t openedFrame_ = 0;
};

}  // namespace zs
