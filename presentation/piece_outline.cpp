/*
 * After each frame's updates, gives every visible piece picture the next renderer from a pool that
 * grows on demand and is never shortened. A renderer belongs to no fixed piece: its index is just
 * that frame's order.
 */
#include "presentation/piece_outline.h"

#include "board/piece.h"
#include "platform/render/sprite_renderer.h"
#include "session/settings.h"

namespace zs {

void PieceOutlines::Awake() {
    instance = this;
}

SpriteRenderer* PieceOutlines::outline(int index) {
    if (!holder_) holder_ = Ref<GameObject>(Engine::get().createObject("PieceOutlines"));
    while (int(outlines_.size()) <= index) {
        GameObject* o = Engine::get().createObject("outline", &holder_->transform());
        auto* r = o->addComponent<SpriteRenderer>();
        r->sortingOrder = kOrder;
        outlines_.push_back(Ref<SpriteRenderer>(r));
    }
    return outlines_[size_t(index)].get();
}

void PieceOutlines::hideFrom(int index) {
    for (size_t i = size_t(index); i < outlines_.size(); ++i)
        if (SpriteRenderer* r = outlines_[i].get()) r->enabled = false;
}

void PieceOutlines::LateUpdate() {
    int n = 0;
    if (settings().pieceOutline() && pieceParent) {
        for (Transform* child : pieceParent->transform().children()) {
            GameObject* o = child->gameObject();
            Piece* piece = o->activeInHierarchy() ? o->getComponent<Piece>() : nullptr;
            SpriteRenderer* picture = piece ? piece->render.get() : nullptr;
            if (!picture || !picture->enabled || !picture->sprite ||
                !picture->gameObject()->activeInHierarchy() || picture->color.a <= 0)
                continue;
            SpriteRenderer* r = outline(n++);
            if (!r) continue;
            const Transform& from = picture->gameObject()->transform();
            Transform& to = r->gameObject()->transform();
            Vec3 at = from.position();
            to.setPosition({at.x, at.y, at.z + 0.01f});
            // The holder is made at the root with no scale set, so the picture's world scale can
            // serve as the local one.
            to.setLocalScale(from.lossyScale() * kGrowth);
            to.setLocalRotation(from.rotation());
            r->sprite = picture->sprite;
            r->flipX = picture->flipX;
            r->flipY = picture->flipY;
            // The outline fades with its picture: at half alpha, 0.92 * 0.5 = 0.46.
            r->color = {color.r, color.g, color.b, color.a * picture->color.a};
            r->enabled = true;
        }
    }
    // With the setting off `n` is still 0, so this hides them all.
    hideFrom(n);
    shown_ = n;
}

}  // namespace zs
