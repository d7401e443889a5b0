#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace zs {

class SpriteRenderer;

// The high-contrast piece outline: while the setting is on, a dark copy of
// each piece's picture, a little larger, sits right behind it (sorting order
// 1: over the cells, under every piece), so the pieces stand out from the
// board. The outlines are objects of their own at the root, placed on the
// pieces' pictures after every frame's animation: the pieces' own objects
// keep their children as the board's logic counts them.
class PieceOutlines : public BehaviourT<PieceOutlines> {
public:
    static inline Ref<PieceOutlines> instance;
    static constexpr float kGrowth = 1.12f;  // the outline's size over the picture's
    static constexpr int kOrder = 1;

    Ref<GameObject> pieceParent;  // the board's pieces
    Color color{0.09f, 0.05f, 0.13f, 0.92f};

    void Awake() override;
    void LateUpdate() override;

    // The outlines on show, in the order of the pieces.
    int shownCount() const { return shown_; }
    const std::vector<Ref<SpriteRenderer>>& outlines() const { return outlines_; }

private:
    SpriteRenderer* outline(int index);
    void hideFrom(int index);

    Ref<GameObject> holder_;
    std::vector<Ref<SpriteRenderer>> outlines_;
    int shown_ = 0;
};

}  // namespace zs
