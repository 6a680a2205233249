// The board's two busiest moments: one running tick of a full board under
// effects (90 moving pieces, 27 of them in the stack and so standing still,
// 63 above it on their way; 180 counted effects on theirs), and the first
// fill of a board (27 new pieces, each with its picture and button built
// from their timelines, attached and coloured). No back end is installed:
// the model only. Targets: the tick 30 us, the fill 0.5 ms.

#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "app/game/GameClasses.h"
#include "app/game/game_space/EffectPointCollect.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"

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
        app::game::registerClasses();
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
    void tick() {
        const auto& d = Event::event_dispatcher();
        d->invoke(make<Event>(Event::ANIMATION));
        d->invoke(make<Event>(Event::UPDATE));
    }
    Ref<Clip> root;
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

}  // namespace
