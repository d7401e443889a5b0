#pragma once

#include <string>
#include <vector>

#include "board/piece.h"
#include "board/piece_clips.h"
#include "board/piece_spawner.h"
#include "board/records.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "play/refill_loop.h"
#include "play_fixture.h"
#include "session/stored_names.h"

namespace zs::test {

// The play scene with its real board, and helpers to lay out pieces and to
// drive the pointer over slots.
class BoardTest : public PlayTest {
public:
    // A piece type for a slot (8 makes a magic piece).
    struct Put {
        int x, y, type;
    };

protected:
    static constexpr int kMagic = piece::kMagic;

    // A level map as the map file "Maps/<name>": nine rows of seven codes
    // separated by spaces, top row first.
    static void mapOverride(const std::string& name, const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) {
            std::string line;
            for (char c : row) line += c == ' ' ? '\t' : c;
            text += line + '\n';
        }
        ResourceStore::shared().setOverride("Maps/" + name, text);
    }
    static std::vector<std::string> fullMap() {
        return std::vector<std::string>(9, "1 1 1 1 1 1 1");
    }

    // Starts the play scene and waits until play is unlocked and the
    // start-up refill pass and its move check are over.
    void startBoard(int mode, int level = 1) { startBoard(mode, fullMap(), level); }
    void startBoard(int mode, const std::vector<std::string>& map, int level = 1) {
        if (mode == 1) {
            // Goals that no test reaches, and the longest clock.
            ResourceStore::shared().setOverride(
                kGoalTableAsset,
                "id,condition1,condition2,condition3,condition4,condition5,time\n"
                "1,0C9999,,,,,0\n2,0C9999,,,,,270\n");
            mapOverride(std::to_string(level), map);
        } else if (map != fullMap()) {
            mapOverride("classic", map);
        }
        start(kPlayScene, mode, level);
        untilPlaying();
        d().seconds(1.5f);
    }

    PieceSpawner& spawner() { return *PieceSpawner::instance; }
    RefillLoop& refillLoop() { return *gc().refillLoop; }
    Piece* piece(int x, int y) { return spawner().pieceAt(x, y); }
    GameObject* object(int x, int y) {
        Piece* p = piece(x, y);
        return p ? p->gameObject() : nullptr;
    }
    int type(int x, int y) {
        Piece* p = piece(x, y);
        return p ? p->data.type : -1;
    }

    // A board without runs and without any move: type (x + 2y) mod 5, so
    // types 5 and 6 are free to build runs and moves.
    static int baseType(int x, int y) { return (x + 2 * y) % 5; }

    // Gives every piece its base type (special level pieces stay), then the
    // listed slots their types.
    void layout(const std::vector<Put>& puts = {}) {
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (piece(x, y) && piece(x, y)->data.type < piece::kSpecialBase)
                    setType(x, y, baseType(x, y));
        for (const Put& p : puts) {
            if (p.type == kMagic) {
                GameObject* m = spawner().makePowerPiece(kMagic, 0, Vec3(p.x, p.y, 0));
                ASSERT_NE(m, nullptr);
                m->getComponent<Collider2D>()->enabled = true;
            } else {
                setType(p.x, p.y, p.type);
            }
        }
        d().frames(1);
    }
    void setType(int x, int y, int t) {
        Piece* p = piece(x, y);
        ASSERT_NE(p, nullptr) << x << "," << y;
        p->data.type = t;
        if (p->render) p->render->sprite = spawner().pieceSprite(t);
    }

    // The design-screen pixel over a slot.
    Vec2 screenOf(int x, int y) {
        GameObject* o = object(x, y);
        EXPECT_NE(o, nullptr) << x << "," << y;
        Vec3 s = Camera::main()->worldToScreenPoint(o ? o->transform().position() : Vec3{});
        return {s.x, s.y};
    }
    // Press on one slot, drag onto another in the next frame, then release.
    void drag(int x1, int y1, int x2, int y2) {
        Vec2 a = screenOf(x1, y1), b = screenOf(x2, y2);
        d().press(a);
        d().hold(b);
        d().release(b);
    }

    // Clips the piece's face has started, oldest first.
    static std::vector<std::string> clipsOf(GameObject* piece) {
        if (!piece || piece->transform().childCount() == 0) return {};
        auto* p = piece->transform().getChild(0)->gameObject()->getComponent<PieceClips>();
        return p ? p->history() : std::vector<std::string>{};
    }
    static bool played(GameObject* piece, const std::string& clip) {
        for (const std::string& c : clipsOf(piece))
            if (c == clip) return true;
        return false;
    }

    int piecesOfType(int t) {
        int n = 0;
        for (int x = 0; x < kBoardWidth; ++x)
            for (int y = 0; y < kBoardHeight; ++y)
                if (type(x, y) == t) ++n;
        return n;
    }
};

}  // namespace zs::test
