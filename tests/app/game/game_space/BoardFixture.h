#pragma once
// A board on the headless platform, driven tick by tick: a match screen
// with its two sides' states, one board (the player's or the bot's) under a
// root, a clock and a mixer that the fixture moves and reads.
//
//   makeBoard(seed)            the first fill, from the seed, paused
//   loadGrid(level, rows)      a board with no first fill, then the pieces of
//                              `rows` (top row first, row 0 last; '.' empty,
//                              '0'..'7' a colour slot) drawn on their cells,
//                              moving: the first running tick rests them
//   release(); tick(n)         the global tick: "animation", then "update"
//   grid()                     the grid as text rows, row 9 first
//   events / sounds            "tick:what" lines of the board's and the
//                              side's events, and of the sounds played
//   awards / sends             each award's points, each sent colour
//   checkCells()               every cell's piece holds that cell and its
//                              board; every piece of the layer holds a cell

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "config/AppClasses.h"
#include "app/game/game_space/GameSpace.h"
#include "app/game/game_space/GameSpaceAI.h"
#include "app/game/game_space/Pieces.h"
#include "app/profile/GameConfig.h"
#include "config/SoundFiles.h"
#include "core/ImageData.h"
#include "core/SoundData.h"
#include "core/events/Event.h"
#include "core/events/EventDispatcher.h"
#include "core/utils/ClassUtils.h"
#include "platform/Sound.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/RecordingMixer.h"

namespace board_test {

using app::Game;
using app::game::game_space::GameSpace;
using app::game::game_space::GameSpaceAI;
using app::game::game_space::Pieces;
using app::profile::GameConfig;
using app::profile::GameProfile;
using core::display::Clip;
using core::events::Event;
using core::events::EventData;
using core::events::Listener;
using core::types::make;
using core::types::Ref;
using core::types::Value;

// A recording mixer that also names the sounds it plays.
class NamingMixer : public platform::headless::RecordingMixer {
public:
    NamingMixer() {
        const auto& table = config::SoundFiles::sound;
        for (size_t i = 0; table && i < table->length(); ++i) {
            auto cls = table->items()[i].as<core::utils::Class>();
            auto sound = core::utils::ClassUtils::createInstance(cls).as<platform::Sound>();
            if (sound) names_[sound->bytes().data()] = table->keys()[i].toText();
        }
    }
    int load(std::span<const unsigned char> wav) override {
        const int id = RecordingMixer::load(wav);
        byId_[id] = names_[wav.data()];
        return id;
    }
    int play(int sound, double volume, Finished finished) override {
        if (onPlay) onPlay(byId_[sound]);
        return RecordingMixer::play(sound, volume, std::move(finished));
    }
    std::function<void(const std::string&)> onPlay;

private:
    std::map<const unsigned char*, std::string> names_;
    std::map<int, std::string> byId_;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::reset();
        GameConfig::LOBBY_INDEX = 0;
        config::AppClasses::registerAll();
        clock.set(100000);
        core::SoundData::resetStatics();
        core::SoundData::init();
        core::ImageData::init();
        mixer.onPlay = [this](const std::string& name) { sounds.push_back(std::to_string(ticks) + ":" + name); };
        root = Clip::create<Clip>();
        root->set_root(root.get());
    }
    void TearDown() override {
        // Detached first, as the program's teardown does.
        root->set_root(nullptr);
        root = nullptr;
        game = nullptr;
        board = nullptr;
        Event::event_dispatcher()->clear();
        core::ImageData::resetStatics();
        core::SoundData::resetStatics();
        GameConfig::reset();
        GameConfig::LOBBY_INDEX = 0;
    }

    // A match screen with one board of that kind, attached: the first fill.
    template <class Board = GameSpace>
    Ref<Board> makeBoard(uint32_t seed = 0) {
        awards.clear();
        sends.clear();
        game = Clip::create<Game>(seed);
        Ref<Board> b = Clip::create<Board>();
        b->initProfile(*game);
        game->addChild(b);
        root->addChild(game);
        board = b;
        watch(*b);
        return b;
    }

    // A board without a first fill at the level, then the pieces of `rows`.
    void loadGrid(int level, const std::vector<std::string>& rows) {
        const int min = GameConfig::MIN_LEVEL;
        GameConfig::MIN_LEVEL = 0;
        makeBoard();
        GameConfig::MIN_LEVEL = min;
        board->get_profile()->set_level(level);
        events.clear();
        awards.clear();
        sends.clear();
        place(rows);
    }
    // Pieces drawn on their cells, moving; '.' leaves a cell as it is.
    void place(const std::vector<std::string>& rows) {
        const int n = int(rows.size());
        for (int r = 0; r < n; ++r) {
            const int y = n - 1 - r;
            for (int x = 0; x < int(rows[r].size()); ++x) {
                const char c = rows[r][size_t(x)];
                if (c == '.' || c == ' ') continue;
                addPiece(x, y, c - '0');
            }
        }
    }
    Ref<Pieces> addPiece(int x, int y, int type, double drawnX, double drawnY) {
        auto p = Clip::create<Pieces>();
        p->setSpaceXY(x, y);
        p->set_x(drawnX);
        p->set_y(drawnY);
        board->get_layer()->addChild(p);
        p->setType(type);
        return p;
    }
    Ref<Pieces> addPiece(int x, int y, int type) { return addPiece(x, y, type, 69.0 * x, -74.0 * y); }

    // The other side sends a piece of the colour.
    void receive(int slot) {
        board->get_profile()->get_eventDispatcher()->invoke(make<EventData>(GameProfile::EVENT_ADD_FLYING_PIECE, slot));
    }

    void release() { board->set_is_pause(false); }
    void tick(int n = 1) {
        const auto& d = Event::event_dispatcher();
        for (int i = 0; i < n; ++i) {
            ++ticks;
            clock.advance(1000.0 / 60);
            d->invoke(make<Event>(Event::ANIMATION));
            d->invoke(make<Event>(Event::UPDATE));
            core::SoundData::update();
        }
    }
    // Ticks until no stack piece moves and no effect lives, at most `limit`.
    int tickUntilCalm(int limit = 2000) {
        int n = 0;
        while ((board->isAnimation() || board->isEffects() || moving()) && n < limit) {
            tick();
            ++n;
        }
        return n;
    }
    // Any piece of the layer still moving (incoming pieces included).
    bool moving() const {
        for (int i = 0; i < board->get_layer()->get_numChildren(); ++i)
            if (auto p = core::types::ref_cast<Pieces>(board->get_layer()->getChildAt(i)))
                if (p->get_state() == Pieces::STATE_GO_TO_SPACE) return true;
        return false;
    }

    std::string grid() const {
        std::string s;
        for (int y = GameSpace::COUNT_IN_HEIGHT - 1; y >= 0; --y) {
            for (int x = 0; x < GameSpace::COUNT_IN_WIDTH; ++x) {
                const Pieces* p = board->getPiece(x, y);
                s += p ? char('0' + p->getType()) : '.';
            }
            s += y ? "\n" : "";
        }
        return s;
    }
    // The types of a column, bottom up.
    std::vector<int> column(int x) const {
        std::vector<int> c;
        for (int y = 0; y < GameSpace::COUNT_IN_HEIGHT; ++y)
            if (const Pieces* p = board->getPiece(x, y)) c.push_back(p->getType());
        return c;
    }
    void checkCells() const {
        for (int x = 0; x < GameSpace::COUNT_IN_WIDTH; ++x)
            for (int y = 0; y < GameSpace::COUNT_IN_HEIGHT; ++y)
                if (const Pieces* p = board->getPiece(x, y)) {
                    EXPECT_EQ(p->get_space_x(), x);
                    EXPECT_EQ(p->get_space_y(), y);
                    EXPECT_EQ(p->get_game_space(), board.get());
                }
        const Clip* layer = board->get_layer();
        for (int i = 0; i < layer->get_numChildren(); ++i) {
            auto p = core::types::ref_cast<Pieces>(layer->getChildAt(i));
            if (p && p->isOnBoard()) {
                EXPECT_EQ(board->getPiece(p->get_space_x(), p->get_space_y()), p.get())
                    << "a piece of the layer without its cell";
            }
        }
    }
    // How many lines of the trace name the event.
    int count(const std::vector<std::string>& lines, const std::string& what) const {
        int n = 0;
        for (const auto& l : lines) n += l.substr(l.find(':') + 1) == what;
        return n;
    }

    platform::headless::ManualClock clock;
    NamingMixer mixer;
    platform::Clock::Scope clock_scope{&clock};
    platform::SoundMixer::Scope mixer_scope{&mixer};
    Ref<Clip> root;
    Ref<Game> game;
    Ref<GameSpace> board;
    int ticks = 0;
    std::vector<std::string> events;
    std::vector<std::string> sounds;
    std::vector<int> awards;
    std::vector<int> sends;

private:
    void watch(GameSpace& b) {
        for (const char* t : {GameSpace::EVENT_ANIMATION_START, GameSpace::EVENT_ANIMATION_STOP,
                              GameSpace::EVENT_EFFECT_START, GameSpace::EVENT_EFFECT_STOP,
                              GameSpace::EVENT_ADD_FLYING_PIECE, GameSpace::EVENT_COLLECT_MEGA_PIECES})
            b.get_eventDispatcher()->addEventListener(t, note(t));
        for (const auto& profile : {b.get_profile(), b.get_enemy_profile()}) {
            const std::string side = profile == b.get_profile() ? "" : "enemy ";
            for (const char* t : {GameProfile::EVENT_CHANGE_LEVEL, GameProfile::EVENT_CHANGE_POINTS,
                                  GameProfile::EVENT_GAME_TIME_ZERO})
                profile->get_eventDispatcher()->addEventListener(t, note(side + t));
        }
        GameProfile* own = b.get_profile().get();
        own->get_eventDispatcher()->addEventListener(
            GameProfile::EVENT_CHANGE_POINTS, Listener::of(nullptr, "awards", [this, own](Event&) {
                int before = 0;
                for (int a : awards) before += a;
                awards.push_back(own->get_points() - before);
            }));
        b.get_enemy_profile()->get_eventDispatcher()->addEventListener(
            GameProfile::EVENT_ADD_FLYING_PIECE, Listener::of(nullptr, "sends", [this](Event& e) {
                sends.push_back(static_cast<EventData&>(e).data.toInt());
            }));
    }
    Listener note(const std::string& what) {
        return Listener::of(nullptr, "trace:" + what, [this, what](Event&) {
            events.push_back(std::to_string(ticks) + ":" + what);
        });
    }
};

}  // namespace board_test
