/*
 * Checks what level setup does with special pieces, wins and the look of a level. Hits on layered
 * and frozen pieces change the piece's type and face, feed the goal slots and may clear a run;
 * completing the last open goal wins. The piece tests start from a full map with a chosen row 4,
 * hit pieces directly and then advance time to watch animations finish. The other tests cover the
 * styles picked by level band, the cell clip and the panels of classic mode.
 */
#include "board/cell.h"
#include "board/cell_grid.h"
#include "modes/modes_fixture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "session/game_session.h"

namespace zs::test {
namespace {

class LevelSetupTest : public ModesTest {
protected:
    // level 1 on a full field with `code` at the listed slots of row 4.
    void startWithRow4(const std::string& row4, const std::string& goals) {
        std::vector<std::string> rows(9, "1111111");
        // Map rows are listed from the top and board y counts from the bottom, so y = 4 of nine
        // rows is index 8 - 4.
        rows[8 - 4] = row4;
        map("1", rows);
        // The goals text must fill all five condition columns, hence the commas in "0C50,,,,". Row
        // 2 gives level 1 its clock.
        goalTable("1," + goals + ",0\n2,,,,,,90\n");
        start(1, 1);
        untilPlaying();
        // Turns special cells into special pieces when the board build has
        // not done it yet.
        bool special = false;
        // Types from 100 up are special: code 5 in the map becomes type 105.
        for (int x = 0; x < 7; ++x)
            if (at(x, 4) && at(x, 4)->data.type >= 100) special = true;
        if (!special) levelSetup().placeSpecialPieces();
    }
    static SpriteRenderer* face(Piece* p) { return p->render.get(); }
    static std::string faceName(Piece* p) {
        return face(p) && face(p)->sprite ? face(p)->sprite->name : std::string();
    }
    int hitAnimations() const {
        int n = 0;
        // rfind at position 0 tests for a prefix. Objects already being destroyed can still be
        // listed as children, so they are not counted.
        for (Transform* c : CellGrid::instance->cellParent->transform().children())
            if (c->gameObject()->name.rfind("Hit_", 0) == 0 && !c->gameObject()->isDestroying())
                ++n;
        return n;
    }
};

TEST_F(LevelSetupTest, LayeredPiecesLoseOneLayerPerHitAndShowTheirFaceAgainAfterTheAnimation) {
    startWithRow4("1513141", "0C50,,,,");
    struct Case {
        int x, before, after;
        const char* faceAfter;
    };
    // A hit lowers the type by one, and the face is the new type less 101: 105 becomes 104 and
    // shows "3".
    for (const Case& c : {Case{1, 105, 104, "3"}, Case{3, 103, 102, "1"}, Case{5, 104, 103, "2"}}) {
        Piece* p = at(c.x, 4);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->data.type, c.before) << c.x;
        EXPECT_FLOAT_EQ(p->render->gameObject()->transform().localScale().x, 0.9f);
        levelSetup().hitSpecial(p);
        EXPECT_EQ(p->data.type, c.after) << c.x;
        EXPECT_EQ(faceName(p), c.faceAfter) << c.x;
        EXPECT_FALSE(face(p)->enabled) << c.x;
    }
    EXPECT_EQ(hitAnimations(), 3);
    // The face stays hidden while the hit animation covers it: still off after 0.6 s, back on by
    // 0.8 s, when the animations are gone too.
    d().seconds(0.6f);
    EXPECT_FALSE(face(at(1, 4))->enabled);
    d().seconds(0.2f);
    for (int x : {1, 3, 5}) EXPECT_TRUE(face(at(x, 4))->enabled) << x;
    EXPECT_EQ(hitAnimations(), 0);
}

TEST_F(LevelSetupTest, OneLayerPiecePopsFromADotIntoAnAnimalOfTheLevel) {
    startWithRow4("1112111", "0C50,,,,");
    // With the list replaced, the new animal can only be 1 or 4, so neighbours of type 0 cannot
    // match it.
    gc().goalAnimals = {1, 4};
    Piece* p = at(3, 4);
    ASSERT_EQ(p->data.type, 102);
    // No partner around, so the new animal stays where it is.
    for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 3}, {3, 5}}) at(x, y)->data.type = 0;
    levelSetup().hitSpecial(p);
    int type = p->data.type;
    EXPECT_TRUE(type == 1 || type == 4) << type;
    EXPECT_EQ(faceName(p), std::to_string(type + 1));
    Transform& f = p->render->gameObject()->transform();
    // The growth starts at 0.01, is under way after 0.25 s and has reached full size by 0.55 s.
    EXPECT_NEAR(f.localScale().x, 0.01f, 1e-4);
    d().seconds(0.25f);
    EXPECT_GT(f.localScale().x, 0.1f);
    EXPECT_LT(f.localScale().x, 0.9f);
    d().seconds(0.3f);
    EXPECT_NEAR(f.localScale().x, 1.0f, 1e-4);
}

TEST_F(LevelSetupTest, FrozenPieceHitThreeTimesReleasesItsAnimalWhichCompletesARunAtOnce) {
    // The large goal 0C50 stays open, so completing 8C1 does not end the level.
    startWithRow4("1116111", "0C50,8C1,,,");
    Piece* p = at(3, 4);
    ASSERT_EQ(p->data.type, 106);
    ASSERT_EQ(p->transform().childCount(), 2);
    // The second child is the ice, and the ice's own first child shows the animal held inside.
    GameObject* ice = p->transform().getChild(1)->gameObject();
    auto* inside = ice->transform().getChild(0)->gameObject()->getComponent<SpriteRenderer>();
    ASSERT_TRUE(inside && inside->sprite);
    // Sprite names are one above the type, so "4" means animal 3.
    int animal = std::stoi(inside->sprite->name) - 1;
    ASSERT_GE(animal, 0);
    ASSERT_LE(animal, 6);
    // Two partners on the right, nothing of the kind on the left or above
    // and below.
    int other = (animal + 1) % 7, other2 = (animal + 2) % 7;
    // The remainder keeps both fillers within 0 to 6 and different from the animal: for animal 6
    // they are 0 and 1.
    at(4, 4)->data.type = animal;
    at(5, 4)->data.type = animal;
    at(2, 4)->data.type = other;
    at(3, 5)->data.type = other;
    at(3, 3)->data.type = other2;
    int combo = ScoreKeeper::instance->comboCount;

    levelSetup().hitSpecial(p);
    // Each of the first two hits takes 0.33 off the opacity, 1 to 0.67 to 0.34, without changing
    // the type or the goal. The third frees the animal and counts once.
    EXPECT_NEAR(face(p)->color.a, 0.67f, 1e-4);
    levelSetup().hitSpecial(p);
    EXPECT_NEAR(face(p)->color.a, 0.34f, 1e-4);
    EXPECT_EQ(p->data.type, 106);
    EXPECT_EQ(slot(1).counted, 0);
    levelSetup().hitSpecial(p);

    // The piece has left the grid by now but the object still exists, so it is read through p and
    // not through at().
    EXPECT_EQ(p->data.type, animal);
    EXPECT_FLOAT_EQ(face(p)->color.a, 1.0f);
    EXPECT_EQ(faceName(p), std::to_string(animal + 1));
    EXPECT_TRUE(ice->isDestroying());
    EXPECT_EQ(slot(1).countText->text, "1/1");
    // The run of three left the grids at once and counted one combo.
    for (int x : {3, 4, 5}) EXPECT_EQ(at(x, 4), nullptr) << x;
    EXPECT_NE(at(2, 4), nullptr);
    EXPECT_EQ(ScoreKeeper::instance->comboCount, combo + 1);
}

TEST_F(LevelSetupTest, HammerOnAFrozenPieceBreaksTheIceAtOnce) {
    startWithRow4("1116111", "0C50,8C2,,,");
    Piece* p = at(3, 4);
    ASSERT_EQ(p->data.type, 106);
    // 7 lies outside the animals 0 to 6, so whatever comes out of the ice finds no partner and
    // stays in its cell.
    for (auto [x, y] : {std::pair{2, 4}, {4, 4}, {3, 3}, {3, 5}}) at(x, y)->data.type = 7;
    // The hammer leaves the ice at 0.05 before the change.
    face(p)->color.a = 0.05f;
    levelSetup().applyHit(p);
    EXPECT_LT(p->data.type, 7);
    EXPECT_EQ(slot(1).countText->text, "1/2");
    EXPECT_EQ(at(3, 4), p);
}

TEST_F(LevelSetupTest, LevelWinsWhenTheLastGoalCompletesAndCallsTheClockWinOneSecondLater) {
    startWithRow4("1515151", "2C10,7C3,,,");
    for (int x : {1, 3, 5}) {
        ASSERT_EQ(at(x, 4)->data.type, 105);
        // One hit per piece is enough: the goal counts layers removed, so three pieces going from
        // 105 to 104 fill 7C3.
        levelSetup().hitSpecial(at(x, 4));
    }
    EXPECT_TRUE(slot(1).complete);
    EXPECT_EQ(slot(1).countText->text, "3/3");
    EXPECT_EQ(session().playState, PlayState::Playing);
    // Nine offers leave 2C10 one short; the tenth completes the last goal.
    for (int i = 0; i < 9; ++i) levelSetup().offerToGoals(loosePiece(2));
    EXPECT_EQ(session().playState, PlayState::Playing);
    levelSetup().offerToGoals(loosePiece(2));
    EXPECT_EQ(session().playState, PlayState::Won);
    EXPECT_TRUE(levelSetup().complete);
    // logLines keeps the earlier lines, so this is a running total for the test.
    auto wins = [&] {
        auto lines = logLines();
        return std::count(lines.begin(), lines.end(), "game won");
    };
    d().seconds(0.9f);
    EXPECT_EQ(wins(), 0);
    d().seconds(0.15f);
    EXPECT_EQ(wins(), 1);
    // A second completion while won asks for nothing more.
    levelSetup().offerToGoals(loosePiece(2));
    // Waits longer than the one-second delay, so a second win call would have appeared by now.
    d().seconds(1.1f);
    EXPECT_EQ(wins(), 1);
}

TEST(LevelStylesTest, BackgroundAndCellStylesFollowTheLevelBand) {
    struct Case {
        int level, background, grid;
    };
    // The bands change at 25, 50, 90 and 101. Level 101 keeps the 5 set beforehand, which shows
    // that styles above level 100 are left alone.
    for (const Case& c :
         {Case{1, 0, 0}, Case{24, 0, 0}, Case{25, 1, 6}, Case{49, 1, 6}, Case{50, 2, 7},
          Case{89, 2, 7}, Case{90, 3, 8}, Case{100, 3, 8}, Case{101, 5, 5}}) {
        Engine::get().reset();
        auto* levelSetup = Engine::get().createObject("LevelSetup")->addComponent<LevelSetup>();
        levelSetup->backgroundStyle = 5;
        levelSetup->gridStyle = 5;
        session().chosenLevel = std::make_shared<LevelRecord>();
        session().chosenLevel->level = c.level;
        levelSetup->pickStyles();
        EXPECT_EQ(levelSetup->backgroundStyle, c.background) << c.level;
        EXPECT_EQ(levelSetup->gridStyle, c.grid) << c.level;
    }
    Engine::get().reset();
}

TEST_F(LevelSetupTest, TheCellClipPutsBackTheLevelsOwnCellLook) {
    struct Case {
        int level, grid;
    };
    // One level from each band, with the cell style expected there.
    for (Case c : {Case{12, 0}, Case{30, 6}, Case{60, 7}, Case{95, 8}}) {
        SCOPED_TRACE(c.level);
        driver_.reset();
        Engine::get().reset();
        map(std::to_string(c.level), std::vector<std::string>(9, "1111111"));
        start(1, c.level);
        untilPlaying();
        CellGrid& grid = *CellGrid::instance;
        Cell* cell = grid.cellAt(3, 4);
        ASSERT_NE(cell, nullptr);
        auto look = [&](int x, int y) {
            auto* r = grid.cellAt(x, y)->gameObject()->getComponent<SpriteRenderer>();
            return r && r->sprite ? r->sprite->name : std::string();
        };
        const std::string own = grid.cellSprite(c.grid)->name;
        ASSERT_EQ(look(3, 4), own);
        // The clip's sprite event comes 0.1 s in.
        cell->playChangeClip();
        d().seconds(0.2f);
        EXPECT_EQ(look(3, 4), own);
        // This cell played no clip and serves as the comparison.
        EXPECT_EQ(look(0, 0), own);
    }
}

TEST_F(LevelSetupTest, ClassicModeShowsTheClassicPanelAndHidesTheLevelParts) {
    start(0, 0);
    untilPlaying();
    EXPECT_TRUE(levelSetup().classicPanel->activeInHierarchy());
    for (const Ref<GameObject>* o :
         {&levelSetup().goalPanel, &levelSetup().clockBar, &levelSetup().levelText,
          &levelSetup().energyTank, &levelSetup().awardPanel}) {
        // The part must exist, so that hidden means inactive and not missing.
        ASSERT_TRUE(*o);
        EXPECT_FALSE((*o)->activeInHierarchy()) << (*o)->name;
    }
}

}  // namespace
}  // namespace zs::test
