#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/object/ref.h"
#include "session/level_record.h"

namespace zs {

class Button;
class GameObject;
class Piece;

// What play tells the game folders above it and asks of them. The handlers
// fill the slots in: the game in play, the classic rounds, the level setup,
// the tutorial, the item bar and the advert-token dropper when they wake, each slot holding a
// handle to its handler so that it does nothing once the handler is gone; the scene changes and the
// goal panel's reading once for the whole run (registerGame()). Engine::reset()
// clears the slots and connects the run-wide ones again. An empty slot does
// nothing, and a query answers as when no handler exists.
struct PlayEvents {
    // --- the tutorial ---
    // True while a guided tutorial runs: the clock stands still and the score
    // text is not counted up. False without a tutorial.
    std::function<bool()> tutorialRunning;

    // --- the game in play ---
    // The score of the game in play, which play adds to, drains the queued
    // points into and clears on a restart; nullptr without a game.
    std::function<int*()> score;

    // --- classic rounds ---
    // True when the piece is the round's bonus animal (scores double).
    std::function<bool(const GameObject* piece)> isBonusAnimal;
    // The score text now reads `shown` points: the round's bar follows it and
    // the round ends at its target.
    std::function<void(int shown)> scoreShown;
    // A classic game is left (restart or home): its best score is kept.
    std::function<void()> keepClassicBest;

    // --- the level setup and its goals ---
    // A run or a bomb hits a special piece (type 100 or above) next to it.
    std::function<void(Piece* piece)> hitSpecial;
    // The win panel is up: the level may be completed again.
    std::function<void()> winPanelShown;
    // The animal kinds new pieces of a level are drawn from, read from the
    // goal slots under the goal panel.
    std::function<std::vector<int>(const GameObject* goalPanel)> goalAnimals;

    // --- the item bar and the advert tokens ---
    // The play scene's start-up has unlocked the board.
    std::function<void()> playStarted;
    // Once a frame, after the turn controller's pointer and back-key steps.
    std::function<void()> turnFrame;
    // The combo counter has just reached three.
    std::function<void()> comboOfThree;
    // The item buttons of the bar that count as active, in bar order; none
    // when nothing answers.
    std::function<std::vector<Ref<GameObject>>()> activeItems;
    // True while a question panel above play (a confirm panel) is open: the
    // back key answers it and does not pause or resume play.
    std::function<bool()> backKeyTaken;
    // --- scene changes ---
    std::function<void(std::shared_ptr<LevelRecord> record)> openLevel;
    std::function<void(int level)> openClassic;
    // 1: the level map; anything else: the home scene.
    std::function<void(int mode)> chooseMode;
    std::function<void()> goHome;
    std::function<void(Button* button)> toggleMusic;
};

// The slots of this run.
PlayEvents& playEvents();

}  // namespace zs
