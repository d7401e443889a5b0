#pragma once

namespace zs {

class ConfirmPrompt;

// The scene's confirm panel (progress/confirm_prompt.h): a dimmed screen that
// holds every tap, with the question and its two answers in a small panel,
// on a canvas layer above the scene's pop-ups. Hidden until asked.
ConfirmPrompt* buildConfirmPanel();

// The play scene's game keeper (modes/game_keeper.h), which keeps a classic
// game across starts.
void buildGameKeeper();

}  // namespace zs
