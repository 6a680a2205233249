// The board's parts: the bot's hidden board, the layers' clips, sounds only
// on the shown board, the piece art per room, the special marks and the
// deaths at calm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "app/game/game_space/AnimationEffectS.h"
#include "app/game/game_space/AnimationEffectV.h"
#include "app/game/game_space/EffectDelete.h"
#include "app/game/game_space/PieceEffect.h"

namespace board_test {
namespace {

using app::game::game_space::AnimationEffectS;
using app::game::game_space::AnimationEffectV;
using app::game::game_space::EffectDelete;
using app::game::game_space::PieceEffect;

using BoardPartsTest = BoardFixture;

// The game is made for the player, so the bot's board must read its own profile from the
// opponent's side and its enemy from the player's. A mix-up here would have the bot play on the
// player's data.
TEST_F(BoardPartsTest, TheBotsBoardIsHeadlessHiddenAndTakesTheSidesInExchange) {
    auto bot = makeBoard<GameSpaceAI>(0);
    EXPECT_TRUE(bot->get_abstractClass());
    EXPECT_FALSE(bot->get_visible());
    EXPECT_EQ(bot->get_profile(), game->get_opponent_profile());
    EXPECT_EQ(bot->get_enemy_profile(), game->get_my_profile());
    for (const char* n : {"layer", "layer_effects_down", "layer_effects_up", "my_icon", "opponent_icon"})
        EXPECT_TRUE(bot->getChildByName(n)) << n;
    // The five named layers and icons are part of the nine, so a child added to or dropped from
    // the bot's board fails here even when the names still resolve.
    EXPECT_EQ(bot->get_numChildren(), 9);
}

TEST_F(BoardPartsTest, TheLayersAreClippedToTheGrid) {
    makeBoard(0);
    Clip* layer = board->get_layer();
    ASSERT_TRUE(layer->isMask());
    // The board at the page's origin: the layer stands at (42.95, 704.2).
    auto box = layer->get_global_mask_rect();
    // Cells are 69 wide and a piece stands at its cell's centre, so the clip starts half a cell
    // (34.5) left of column 0 and spans 9 * 69 = 621.
    EXPECT_NEAR(box->x, 42.95 - 34.5, 1e-9);
    EXPECT_NEAR(box->width, 621, 1e-9);
    // Rows are 74 high and rise from row 0 at the layer's origin: the top edge is 9.5 rows up
    // (703), and 740 covers ten rows, ending 37 below the origin.
    EXPECT_NEAR(box->y, 704.2 - 703, 1e-9);
    EXPECT_NEAR(box->height, 740, 1e-9);
    for (Clip* effects : {board->get_layer_effects_down(), board->get_layer_effects_up()}) {
        auto b = effects->get_global_mask_rect();
        ASSERT_TRUE(b);
        // Both effects layers get a wider window than the pieces, 690 against 621, reaching from
        // -4.5 to 685.5, so a burst at a side column is not cut at the grid's edge.
        EXPECT_NEAR(b->x, -4.5, 1e-9);
        EXPECT_NEAR(b->width, 690, 1e-9);
        EXPECT_NEAR(b->y, 0, 1e-9);
        EXPECT_NEAR(b->height, 740, 1e-9);
    }
}

TEST_F(BoardPartsTest, OnlyTheShownBoardSounds) {
    struct Case {
        const char* name;
        bool bot;
        bool hidden;  // the player's board hidden by the test
        int sounds;   // an arrival, then its landing
    };
    const std::vector<Case> cases = {
        {"the player's board", false, false, 2},
        {"the bot's board", true, false, 0},
        {"the player's board while hidden", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bot) makeBoard<GameSpaceAI>(0);
        else makeBoard<GameSpace>(0);
        if (c.hidden) board->set_visible(false);
        release();
        tickUntilCalm();
        // The first fill may have made sounds of its own; clearing here leaves the arrival and the
        // landing as the whole log.
        sounds.clear();
        receive(3);
        tick(70);
        EXPECT_EQ(int(sounds.size()), c.sounds);
        if (c.sounds == 2) {
            // Log entries read "tick:sound". 70 ticks have passed since receive(), so ticks - 70
            // is the moment of arrival, and the landing follows 64 ticks later, inside the window.
            EXPECT_EQ(sounds[0], std::to_string(ticks - 70) + ":" + GameSpace::SOUND_PIECE_ARRIVES);
            EXPECT_EQ(sounds[1], std::to_string(ticks - 70 + 64) + ":" + GameSpace::SOUND_PIECE_LANDS);
        }
        root->removeChild(game);
    }
}

TEST_F(BoardPartsTest, APieceShowsItsRoomsPicture) {
    struct Case {
        int room, slot, frame;
    };
    // A colour's frame is slot + 8 * room: slot 3 gives 3 + 8 = 11 in room 1 and 3 + 16 = 19 in
    // room 2. Slot 24, the super piece, keeps frame 24 in every room listed, right after the last
    // colour's 23.
    const std::vector<Case> cases = {{0, 0, 0}, {0, 5, 5}, {1, 3, 11}, {2, 3, 19}, {2, 7, 23}, {1, 24, 24}, {2, 24, 24}};
    for (const Case& c : cases) {
        GameConfig::LOBBY_INDEX = c.room;
        auto p = Clip::create<Pieces>();
        p->setType(c.slot);
        EXPECT_EQ(p->get_pieces_set()->get_currentFrame(), c.frame) << "room " << c.room << " slot " << c.slot;
        // The room changes the picture alone; the type that matching compares stays the slot.
        EXPECT_EQ(p->getType(), c.slot);
    }
}

TEST_F(BoardPartsTest, SpecialLevelsShowTheirMarkBehindThePicture) {
    loadGrid(3, {"012345012", "123451234", "234512345"});
    release();
    tickUntilCalm();
    Ref<Pieces> p(board->getPiece(4, 1));
    EXPECT_EQ(p->get_effect(), nullptr) << "a plain piece has no mark";
    // Without the second argument the level is merely stored, and applyLevel() makes it current
    // and builds the mark. Passing true, as further down, does both at once.
    p->setLevel(Pieces::LEVEL_V);
    EXPECT_EQ(p->get_level(), Pieces::LEVEL_0) << "pending until applied";
    p->applyLevel();
    ASSERT_TRUE(p->get_effect());
    // Children are drawn in index order, so index 0 puts the mark behind the picture.
    EXPECT_EQ(p->getChildAt(0), Ref<Clip>(p->get_effect()));
    EXPECT_EQ(p->get_effect()->get_currentFrame(), 1);
    auto v = p->get_effect()->findChild<AnimationEffectV>();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isPlay());
    tick(5);
    // The mark's animation starts at frame 0 and moves one frame per tick.
    EXPECT_EQ(v->get_currentFrame(), 5);

    // Becoming super: the picture's labelled frame, the colour 24, the event.
    events.clear();
    p->setLevel(Pieces::LEVEL_S, true);
    // A new level replaces the old mark instead of adding a second one.
    EXPECT_EQ(p->get_effect()->findChild<AnimationEffectV>(), nullptr);
    EXPECT_TRUE(p->get_effect()->findChild<AnimationEffectS>());
    EXPECT_EQ(p->getType(), Pieces::TYPE_SUPER);
    EXPECT_EQ(p->get_pieces_set()->get_currentFrame(), 24);
    EXPECT_EQ(events, std::vector<std::string>{std::to_string(ticks) + ":collect_mega_pieces"});

    // Spent at once; a piece off its board changes no more.
    p->setLevel(Pieces::LEVEL_SPENT);
    EXPECT_EQ(p->get_level(), Pieces::LEVEL_SPENT);
    // The Ref keeps the piece alive after remove() takes it off the board, so it can still be
    // asked for its level.
    Ref<Pieces> q(board->getPiece(0, 0));
    q->remove();
    q->setLevel(Pieces::LEVEL_H, true);
    EXPECT_EQ(q->get_level(), Pieces::LEVEL_0);
    EXPECT_EQ(q->get_effect(), nullptr);
}

TEST_F(BoardPartsTest, PendingLevelsApplyOnEffectStop) {
    loadGrid(3, {"012345012", "123451234", "234512345"});
    release();
    tickUntilCalm();
    Ref<Pieces> p(board->getPiece(2, 2));
    auto burst = Clip::create<EffectDelete>();
    board->get_layer_effects_down()->addChild(burst);
    p->setLevel(Pieces::LEVEL_H);
    // The burst lasts 18 ticks. While it plays the new level stays pending; its end on the 18th
    // tick brings "effect_stop", which applies the level.
    tick(17);
    EXPECT_EQ(p->get_level(), Pieces::LEVEL_0);
    tick(1);
    EXPECT_EQ(p->get_level(), Pieces::LEVEL_H);
    EXPECT_EQ(p->get_effect()->get_currentFrame(), 2);
}

TEST_F(BoardPartsTest, APieceWithAPostEffectDiesAtCalm) {
    struct Case {
        const char* name;
        bool effect;  // calm comes with "effect_stop", else with "animation_stop"
    };
    for (const Case& c : std::vector<Case>{{"after the effects", true}, {"after the movement", false}}) {
        SCOPED_TRACE(c.name);
        loadGrid(3, {"012345012", "123451234", "234512345"});
        release();
        tickUntilCalm();
        Ref<Pieces> p(board->getPiece(6, 0));
        p->set_post_effect(Pieces::POST_EFFECT_DEAD);
        if (c.effect) {
            board->get_layer_effects_down()->addChild(Clip::create<EffectDelete>());
            // One tick short of the burst's end the piece must still be there: the mark for death
            // alone does not remove it.
            tick(17);
            EXPECT_TRUE(p->isOnBoard());
            tick(1);
        } else {
            // With no effect playing, a moving piece is what keeps the board from calm, so the
            // marked piece lives until that one has landed.
            addPiece(0, 5, 1, 0, 0);
            tick(4);
            EXPECT_TRUE(p->isOnBoard()) << "the incoming piece still moves";
            tickUntilCalm();
        }
        EXPECT_FALSE(p->isOnBoard());
        root->removeChild(game);
    }
}

}  // namespace
}  // namespace board_test
