#pragma once
// A whole match under the real root on the headless platform: the program
// boots, goes to the lobby and into the match; the test sets the room, the
// player's stars, the bots and the unseeded source beforehand. The match's
// boards are released by clearing their pause flag (no dialog layer holds
// them), and every tutorial hint counts as completed.
//
// The trace: one line per event of the match, "tick side what value":
//   swap  (a bot's accepted swap: x1 y1 x2 y2), points, level, send (colour),
//   end (win or lose, knockout or not).
// Sides are "me" (the player's board) and "bot".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/dialogs/DialogStars.h"
#include "app/game/game_space/GameAI.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/AppProfile.h"
#include "app/profile/GameConfig.h"
#include "config/BaseRoot.h"
#include "core/Root.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventData.h"
#include "platform/headless/ScriptedRandom.h"
#include "support/RootRun.h"

namespace match_test {

using app::Game;
using app::game::game_space::GameAI;
using app::game::game_space::GameSpace;
using app::game::game_space::GameSpaceAI;
using app::profile::GameConfig;
using app::profile::GameProfile;
using config::BaseRoot;
using core::events::Event;
using core::events::EventData;
using core::events::Listener;
using core::types::Ref;

class MatchRun : public support::RootRun {
protected:
    void TearDown() override {
        game = nullptr;
        app::dialogs::DialogStars::WIN = 0;
        app::dialogs::DialogStars::KNOCKOUT = false;
        RootRun::TearDown();
    }

    // Boots and enters a match; `u` is the unseeded draw the seed comes
    // from. The boards stay paused.
    // `configure` runs after the boot, before the match screen is made.
    void enterMatchWith(const std::function<void()>& configure, double u = 0.5) {
        configure_ = configure;
        enterMatch(u);
        configure_ = nullptr;
    }
    void enterMatch(double u = 0.5) {
        trace.clear();
        ticks = 0;
        steps_me = steps_bot = 0;
        ended = false;
        boot();
        tick();
        // After the boot, which reads the tuning record.
        GameConfig::AI_1_ENABLED = bot_plays_me;
        GameConfig::LOBBY_INDEX = room;
        if (configure_) configure_();
        auto& profile = *root().app_profile;
        profile.tutorial_completed = {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5"};
        profile.player_stars = stars;
        random.reset();
        random.push({u});
        root().setFrame(BaseRoot::FRAME_LOBBY);
        tickUntilStopped();
        root().setFrame(BaseRoot::FRAME_GAME);
        tickUntilStopped(200);
        for (const auto& c : root().get_children())
            if (auto g = core::types::ref_cast<Game>(c)) game = g;
        ASSERT_TRUE(game) << "no match screen on the root";
        ASSERT_TRUE(game->get_game_space());
        ASSERT_TRUE(game->get_game_space_ai());
        watch();
    }
    void release() {
        game->get_game_space()->set_is_pause(false);
        game->get_game_space_ai()->set_is_pause(false);
    }
    // Runs until the match ends or `limit` ticks have passed; the ticks run.
    int playToEnd(int limit = 60 * 60 * 10) {
        int n = 0;
        while (!game->get_is_end() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    void step() {
        ++ticks;
        tick();
        noteSwaps("me", game->get_game_space(), steps_me);
        noteSwaps("bot", game->get_game_space_ai(), steps_bot);
        if (game->get_is_end() && !ended) {
            ended = true;
            note("game", "end", std::string(app::dialogs::DialogStars::WIN ? "win" : "lose") +
                                    (app::dialogs::DialogStars::KNOCKOUT ? " knockout" : ""));
        }
    }
    // The trace as one text, and a digest of it (FNV-1a, 64 bits).
    std::string traceText() const {
        std::string s;
        for (const auto& l : trace) s += l + "\n";
        return s;
    }
    uint64_t digest() const {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : traceText()) h = (h ^ c) * 1099511628211ull;
        return h;
    }

    platform::headless::ScriptedRandom random;
    platform::RandomSource::Scope random_scope{&random};
    Ref<Game> game;
    int stars = 0;
    int room = 0;
    bool bot_plays_me = false;
    int ticks = 0;
    std::vector<std::string> trace;

private:
    void note(const std::string& side, const std::string& what, const std::string& value) {
        trace.push_back(std::to_string(ticks) + " " + side + " " + what + " " + value);
    }
    void noteSwaps(const char* side, GameSpace* board, int& seen) {
        GameAI* ai = board ? board->get_game_ai() : nullptr;
        if (!ai) return;
        if (ai->get_count_steps() != seen) {
            seen = ai->get_count_steps();
            note(side, "swap", std::to_string(seen));
        }
    }
    void watch() {
        struct Side {
            const char* name;
            GameProfile* profile;
        };
        for (Side s : {Side{"me", game->get_my_profile().get()}, Side{"bot", game->get_opponent_profile().get()}}) {
            auto d = s.profile->get_eventDispatcher();
            const std::string side = s.name;
            GameProfile* p = s.profile;
            d->addEventListener(GameProfile::EVENT_CHANGE_POINTS, Listener::of(nullptr, "trace points " + side, [this, side, p](Event&) {
                note(side, "points", std::to_string(p->get_points()));
            }));
            d->addEventListener(GameProfile::EVENT_CHANGE_LEVEL, Listener::of(nullptr, "trace level " + side, [this, side, p](Event&) {
                note(side, "level", std::to_string(p->get_level()));
            }));
            // A piece arriving on this side was sent by the other.
            d->addEventListener(GameProfile::EVENT_ADD_FLYING_PIECE, Listener::of(nullptr, "trace send " + side, [this, side](Event& e) {
                note(side == "me" ? "bot" : "me", "send", static_cast<EventData&>(e).data.toText());
            }));
        }
    }

    int steps_me = 0;
    int steps_bot = 0;
    bool ended = false;
    std::function<void()> configure_;
};

}  // namespace match_test
