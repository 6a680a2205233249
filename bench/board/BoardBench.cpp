// The board's busiest moments: one running tick of a full board under
// effects (90 moving pieces, 27 of them in the stack and so standing still,
// 63 above it on their way; 180 counted effects on theirs); the first fill
// of a board (27 new pieces, each with its picture and button built from
// their timelines, attached and coloured); a check pass over a full board
// without a line; and the worst chain, two super pieces swapped on a full
// board among specials of every kind. No back end is installed: the model
// only. Targets: the tick 30 us, the fill 0.5 ms, the check pass 10 us.

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "config/AppClasses.h"
#include "app/game/game_space/EffectPointCollect.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/ScriptedRandom.h"

namespace {

using app::Game;
using app::game::game_space::EffectPointCollect;
using app::game::game_space::GameSpace;
using app::game::game_space::Pieces;
using core::display::Clip;
using core::events::Event;
using core::types::make;
using core::types::Ref;

struct Match {
    Match() {
        config::AppClasses::registerAll();
        app::profile::GameConfig::reset();
        root = Clip::create<Clip>();
        root->set_root(root.get());
    }
    ~Match() {
        root->set_root(nullptr);
        Event::event_dispatcher()->clear();
    }
    Ref<GameSpace> board(Ref<Game>& game) {
        game = Clip::create<Game>(7);
        auto b = Clip::create<GameSpace>();
        b->initProfile(*game);
        game->addChild(b);
        return b;
    }
    // A released board of level 10 whose 90 pieces rest in a pattern
    // without a line.
    Ref<GameSpace> fullBoard(Ref<Game>& game) {
        app::profile::GameConfig::MIN_LEVEL = 0;
        Ref<GameSpace> b = board(game);
        root->addChild(game);
        app::profile::GameConfig::MIN_LEVEL = 3;
        b->get_profile()->set_level(10);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 10; ++y) {
                auto p = Clip::create<Pieces>();
                p->setSpaceXY(x, y);
                p->set_x(69.0 * x);
                p->set_y(-74.0 * y);
                b->get_layer()->addChild(p);
                p->setType((x + 2 * y) % 6);
            }
        b->set_is_pause(false);
        tick();
        return b;
    }
    void tick() {
        const auto& d = Event::event_dispatcher();
        d->invoke(make<Event>(Event::ANIMATION));
        d->invoke(make<Event>(Event::UPDATE));
    }
    Ref<Clip> root;
    // The popups' jitter and the sound guard's clock.
    platform::headless::ManualClock clock;
    platform::headless::ScriptedRandom random;
    platform::Clock::Scope clock_scope{&clock};
    platform::RandomSource::Scope random_scope{&random};
};

void BM_TickNinetyMovingPiecesAndOneHundredEightyEffects(benchmark::State& state) {
    Match m;
    Ref<Game> game;
    Ref<GameSpace> board = m.board(game);
    m.root->addChild(game);
    // Rows 3 to 9 above the stack, drawn far below: they move for ever.
    for (int x = 0; x < 9; ++x)
        for (int y = 3; y < 10; ++y) {
            auto p = Clip::create<Pieces>();
            p->setSpaceXY(x, y);
            p->set_x(69.0 * x);
            p->set_y(1e7);
            board->get_layer()->addChild(p);
            p->setType((x + y) % 6);
        }
    for (int i = 0; i < 180; ++i) {
        auto e = Clip::create<EffectPointCollect>();
        e->setType(i % 6);
        e->setTargetPoint({double(i), 1e7});
        board->get_layer_effects_down()->addChild(e);
    }
    board->set_is_pause(false);
    for (auto _ : state) m.tick();
    state.counters["moving"] = double(board->get_layer()->get_numChildren());
    state.counters["effects"] = board->countEffects();
}
BENCHMARK(BM_TickNinetyMovingPiecesAndOneHundredEightyEffects)->Unit(benchmark::kMicrosecond);

void BM_FirstFillOfTwentySevenPieces(benchmark::State& state) {
    Match m;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Game> game;
        Ref<GameSpace> board = m.board(game);
        state.ResumeTiming();
        m.root->addChild(game);
        state.PauseTiming();
        m.root->removeChild(game);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFillOfTwentySevenPieces)->Unit(benchmark::kMicrosecond);

void BM_CheckPassOnAFullBoardWithoutALine(benchmark::State& state) {
    Match m;
    Ref<Game> game;
    Ref<GameSpace> board = m.fullBoard(game);
    for (auto _ : state) board->update_all();
    state.counters["pieces"] = double(board->get_layer()->get_numChildren());
}
BENCHMARK(BM_CheckPassOnAFullBoardWithoutALine)->Unit(benchmark::kMicrosecond);

void BM_TwoSupersSwappedAmongSpecials(benchmark::State& state) {
    Match m;
    for (auto _ : state) {
        state.PauseTiming();
        Ref<Game> game;
        Ref<GameSpace> board = m.fullBoard(game);
        // A special of every kind in every other cell of rows 1, 4 and 7.
        const int kinds[] = {Pieces::LEVEL_V, Pieces::LEVEL_H, Pieces::LEVEL_VH, Pieces::LEVEL_S};
        int k = 0;
        for (int y : {1, 4, 7})
            for (int x = 0; x < 9; x += 2) board->getPiece(x, y)->setLevel(kinds[k++ % 4], true);
        board->getPiece(3, 0)->setLevel(Pieces::LEVEL_S, true);
        board->getPiece(4, 0)->setLevel(Pieces::LEVEL_S, true);
        board->setChangePieces(Ref<Pieces>(board->getPiece(3, 0)), Ref<Pieces>(board->getPiece(4, 0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(board->combiningPieces());
        state.PauseTiming();
        m.root->removeChild(game);
        Event::event_dispatcher()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoSupersSwappedAmongSpecials)->Unit(benchmark::kMicrosecond);

}  // namespace
