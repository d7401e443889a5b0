#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace zs {

class GameObject;
class Piece;

// What the board tells the layers above it (turn flow, score effects, hint
// search, clock, modes, tutorial) and what it asks them. Each handler fills
// its slots in when it wakes, holding a handle to itself so that a destroyed
// handler does nothing. An empty slot does nothing; an empty query answers as
// if no handler were in the scene. Engine::reset() empties every slot.
struct BoardEvents {
    // --- cells ---
    // Look of the cell backgrounds (level setup); 0 when nobody answers.
    std::function<int()> gridStyle;
    // The new map holds `count` layered cells (the turn flow counts them down).
    std::function<void(int count)> layeredCellsCounted;
    // A layered cell came down to its last layer.
    std::function<void()> layeredCellCleared;
    // The lock or the ice over the cell at `slot` broke (score effects).
    std::function<void(Vec2 slot)> lockBroken;
    std::function<void(Vec2 slot)> iceBroken;
    // Makes the break flash of a slot (score effects).
    std::function<void(int x, int y)> makeBreakFlash;
    // Shows the break flash of slot (x, y) at a piece's world position.
    std::function<void(int x, int y, Vec3 position)> showBreakFlash;

    // --- filling the board ---
    // The first fill of a new board stands, before its pieces appear (the
    // level places its special pieces).
    std::function<void()> boardFilled;
    // A rebuild of a board without moves has shown its pieces (the clock
    // takes its panels away).
    std::function<void()> boardRebuilt;
    // True when the board holds a move; true when nobody answers.
    std::function<bool()> hasMove;
    // The animal kinds new pieces are drawn from in level mode; empty: all.
    std::function<std::span<const int>()> levelAnimals;
    // True while a tutorial runs (new pieces stay out of reach); false when
    // nobody answers.
    std::function<bool()> tutorialRunning;
    // A star piece was placed on the board.
    std::function<void(Piece* star)> starPlaced;
    // True for the star piece the turn flow follows; false when nobody answers.
    std::function<bool(const Piece* piece)> isStarPiece;
    // A piece's visual needs the power marker.
    std::function<void(GameObject* visual)> addPowerMarker;

    // --- pieces in play ---
    // True while the "no move left" notice is up; false when nobody answers.
    std::function<bool()> noMoveShown;
    // A piece found a run of three or more through `run`'s pieces.
    std::function<void(const std::vector<Piece*>& run, GameObject* mover)> runFound;
    // The star piece looked for runs: the turn flow checks for the star's win.
    std::function<void()> starChecked;
    // The piece at (x, y) starts breaking: its neighbours lose their effects.
    std::function<void(int x, int y)> pieceBreaking;
    // A bonus-time piece broke.
    std::function<void()> bonusTimeBroken;
    // A piece with the power marker broke at (x, y): the bomb goes off.
    std::function<void(int x, int y)> bombBroken;
    // ... and its effect is shown at the piece's world position.
    std::function<void(Vec3 position)> showBomb;
    // A piece broke: the refill waits again.
    std::function<void()> refillDue;
    // A breaking piece scores.
    std::function<void(Vec3 position, GameObject* piece, bool isNew)> pieceScored;
    // A breaking piece keeps the combo going.
    std::function<void()> comboKept;
    // A piece broke: the hint waits again.
    std::function<void()> hintReset;
    // Level mode: a breaking piece is offered to the level goals.
    std::function<void(Piece* piece)> pieceCollected;
    // Classic mode: where the round's bonus animal flies to from `from`;
    // nothing when the piece is not the bonus animal or nobody answers.
    std::function<std::optional<Vec3>(const GameObject* piece, Vec3 from)> bonusAnimalFlight;
    // Where a breaking piece flies to from `from` while a combo runs; nothing
    // when none runs or nobody answers.
    std::function<std::optional<Vec3>(Vec3 from)> comboFlight;
    // The template of the copy that flies to a piece's goal icon; nullptr
    // when there is none.
    std::function<GameObject*()> deathEffectTemplate;
};

// The one set of board slots.
BoardEvents& boardEvents();

// A behaviour on a piece's death effect that flies the copy to its goal
// itself; without one the copy starts the same flight at once.
class PieceFlight {
public:
    virtual ~PieceFlight() = default;
    virtual void flyTo(Vec3 target) = 0;
};

}  // namespace zs
