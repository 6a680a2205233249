// The bot and whole matches, on the model only (no back end installed).
// - The bot's candidate search on a full board of ten rows (target 20 us).
// - 7,200 running ticks (two minutes of play) of a match screen whose two
//   boards are both played by bots; a match that ends early goes on with a
//   fresh screen. Target: at least 2,000 times faster than real time, that
//   is under 60 ms. The counters give the ratio and the peak number of
//   nodes in the tree.

#include <benchmark/benchmark.h>

#include <functional>

#include "app/Game.h"
#include "app/game/game_space/GameAI.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "config/AppClasses.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/ScriptedRandom.h"

namespace {

using app::Game;
using app::game::game_space::GameAI;
using app::game::game_space::GameSpace;
using app::game::game_space::Pieces;
using app::profile::GameConfig;
using core::display::Clip;
using core::events::Event;
using core::types::make;
using core::types::Ref;

struct Stage {
    Stage() {
        config::AppClasses::registerAll();
        GameConfig::reset();
        root = Clip::create<Clip>();
        root->set_root(root.get());
    }
    ~Stage() {
        root->set_root(nullptr);
        Event::event_dispatcher()->clear();
        GameConfig::reset();
    }
    void tick() {
        const auto& d = Event::event_dispatcher();
        d->invoke(make<Event>(Event::ANIMATION));
        d->invoke(make<Event>(Event::UPDATE));
    }
    Ref<Clip> root;
    platform::headless::ManualClock clock;
    platform::headless::ScriptedRandom random;
    platform::Clock::Scope clock_scope{&clock};
    platform::RandomSource::Scope random_scope{&random};
};

int countNodes(const Clip& c) {
    int n = 1;
    for (const auto& child : c.get_children()) n += countNodes(*child);
    return n;
}

// A full board of ten resting rows in a pattern without a line: colour
// (x + 2y) mod 6 leaves no swap that makes one (arg 0); (x / 2 + y) mod 5
// leaves many (arg 1).
void BM_FindStepsOnAFullBoard(benchmark::State& state) {
    const bool many = state.range(0) == 1;
    Stage s;
    GameConfig::MIN_LEVEL = 0;
    auto game = Clip::create<Game>(7u);
    auto board = Clip::create<GameSpace>();
    board->initProfile(*game);
    game->addChild(board);
    s.root->addChild(game);
    board->get_profile()->set_level(10);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 10; ++y) {
            auto p = Clip::create<Pieces>();
            p->setSpaceXY(x, y);
            p->set_x(69.0 * x);
            p->set_y(-74.0 * y);
            board->get_layer()->addChild(p);
            p->setType(many ? (x / 2 + y) % 5 : (x + 2 * y) % 6);
        }
    board->set_is_pause(false);
    s.tick();
    size_t found = 0;
    for (auto _ : state) {
        auto steps = GameAI::findSteps(*board);
        found = steps.size();
        benchmark::DoNotOptimize(steps.data());
    }
    state.counters["candidates"] = double(found);
}
BENCHMARK(BM_FindStepsOnAFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BotAgainstBotTwoMinutes(benchmark::State& state) {
    constexpr int TICKS = 7200;
    int peak = 0, matches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Stage s;
        GameConfig::AI_1_ENABLED = true;
        Ref<Game> game;
        auto start = [&] {
            if (game) s.root->removeChild(game);
            game = Clip::create<Game>();
            s.root->addChild(game);
            game->get_game_space()->set_is_pause(false);
            game->get_game_space_ai()->set_is_pause(false);
            ++matches;
        };
        start();
        state.ResumeTiming();
        for (int t = 0; t < TICKS; ++t) {
            if (game->get_is_end()) start();
            s.tick();
            if ((t & 63) == 0) {
                state.PauseTiming();
                peak = std::max(peak, countNodes(*s.root));
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        s.root->removeChild(game);
        game = nullptr;
        state.ResumeTiming();
    }
    state.counters["peak_nodes"] = peak;
    state.counters["matches_per_run"] = double(matches) / double(state.iterations());
    // Real time of the ticks played, per second of the run.
    state.counters["x_real_time"] =
        benchmark::Counter(double(TICKS) / 60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotAgainstBotTwoMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
