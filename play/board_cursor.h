#pragma once

#include "platform/core/math.h"
#include "platform/engine/engine.h"

namespace zs {

// Keyboard and controller play on the board. The first arrow (or Enter,
// Space) shows a cursor on slot (3, 4), column 3 of 0-6 from the left and
// row 4 of 0-8 from the bottom, without moving it; the next arrows move it
// a slot, held at the board's edges. Enter or Space selects the piece under
// it as a tap does (again on the selected piece lets it go); with that piece
// selected, an arrow drags it onto the neighbour that way, by the drag's own
// swap rules, so a swap that makes no run bounces back.
//
// The cursor reaches the board through the same gate as a tap: the piece a
// tap at the slot would touch (none while the input blocker is up, and in a
// tutorial only the guided pieces). It shows and acts only while the game
// plays and no pop-up of the play interface is open; a pointer press hides
// it. While it is in front it takes the arrows, Enter and Space from the
// interface's focus ring: Tab hands them to the buttons and hides the
// cursor, and the next arrow brings it back where it was.
class BoardCursor : public BehaviourT<BoardCursor> {
public:
    static inline Ref<BoardCursor> instance;
    static constexpr int kStartColumn = 3, kStartRow = 4;

    // The cursor's picture, placed over the slot (set by the scene).
    Ref<GameObject> frame;
    // The play interface's canvas: a child of it with a canvas of its own is
    // a pop-up, and the board is not in front while one is open.
    Ref<GameObject> interfaceRoot;

    void Awake() override;
    void Update() override;

    bool shown() const { return shown_ && !asideForFocus_; }
    int column() const { return column_; }
    int row() const { return row_; }
    // Whether the board is in front (the cursor takes the arrows now).
    bool boardInFront() const;

private:
    void handleKeys(Vec2 arrow, bool enter);
    void select();
    void swapToward(int dx, int dy);
    // The piece a tap at a slot would touch, or null.
    GameObject* touchableAt(int x, int y) const;
    Vec3 slotWorld(int x, int y) const;
    bool popUpOpen() const;

    bool shown_ = false;
    bool asideForFocus_ = false;  // hidden while the focus ring shows
    int column_ = kStartColumn, row_ = kStartRow;
    Ref<GameObject> picked_;  // the piece the cursor selected
};

}  // namespace zs
