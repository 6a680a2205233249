// The application root on the headless platform, tick by tick: the first
// tick, the slides between the screens and their arrivals, the hard reset,
// the services it makes and the records it reads at start.

#include "config/BaseRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/headband/Headband.h"
#include "app/profile/AppProfile.h"
#include "app/profile/GameConfig.h"
#include "core/SoundData.h"
#include "core/utils/JsonUtils.h"
#include "platform/sdl/FileStore.h"
#include "support/RootRun.h"

namespace {

using app::profile::GameConfig;
using config::BaseRoot;
using core::display::Clip;
using core::types::make;
using core::types::Object;
using core::types::Ref;

class BaseRootTest : public support::RootRun {
protected:
    // The root's child of the class with this name, or null.
    Ref<Clip> screen(const std::string& cls) {
        for (const auto& c : root().get_children()) {
            auto k = core::utils::ClassUtils::getClass(core::types::Value(c));
            if (k && k->name == cls) return c;
        }
        return nullptr;
    }
    // Boots, shows the intro and taps its start button.
    void toLobbyRequested() {
        boot();
        tick();
        ASSERT_EQ(root().get_currentFrame(), 1);
        auto intro = ref_cast<app::headband::Headband>(screen("Headband"));
        ASSERT_TRUE(intro);
        ASSERT_EQ(intro->get_currentFrame(), 1);  // the native list loads at once
        tap(163 + 157, 906.05 + 48);
        ASSERT_EQ(root().get_prev_frame_index(), BaseRoot::FRAME_LOBBY);
    }
};

TEST_F(BaseRootTest, TheFirstTickShowsTheIntroWithOneEventStop) {
    boot();
    EXPECT_EQ(BaseRoot::base_root.get(), &root());
    EXPECT_EQ(root().get_currentFrame(), 0);
    EXPECT_EQ(root().get_prev_frame_index(), 1);
    EXPECT_EQ(root().get_play_state(), Clip::STATE_PLAY);
    // The services, all made in the constructor.
    EXPECT_TRUE(root().statistics);
    EXPECT_TRUE(root().pay_system);
    EXPECT_TRUE(root().facebook);
    EXPECT_TRUE(root().app_profile);
    int& stops = countStops();
    tick();
    EXPECT_EQ(root().get_currentFrame(), 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(root().get_play_state(), Clip::STATE_STOP);
    EXPECT_TRUE(screen("Headband"));
    tick(5);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(root().get_currentFrame(), 1);
    // The coin shop's poll runs each tick.
    EXPECT_EQ(root().pay_system->get_polls(), 6);
}

TEST_F(BaseRootTest, IntroToLobbyTakesNineteenTicksAndStartsTheThemeThere) {
    toLobbyRequested();
    int& stops = countStops();
    EXPECT_EQ(core::SoundData::current_background, "");
    EXPECT_EQ(tickUntilStopped(), 19);
    EXPECT_EQ(root().get_currentFrame(), 20);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(screen("Lobby"));
    EXPECT_FALSE(screen("Headband"));
    // The theme, from the first lobby arrival on.
    EXPECT_TRUE(root().get_first_play());
    EXPECT_EQ(core::SoundData::current_background, BaseRoot::THEME);
    ASSERT_TRUE(core::SoundData::isBackgroundPlay());
    EXPECT_FALSE(core::SoundData::backgrounds_channel.back()->stopped());
}

TEST_F(BaseRootTest, StartTappedTwiceAsksOnce) {
    toLobbyRequested();
    tap(163 + 157, 906.05 + 48);
    tick();
    tap(163 + 157, 906.05 + 48);
    // Asked twice, the root would have jumped straight to the lobby.
    EXPECT_EQ(root().get_currentFrame(), 2);
    EXPECT_EQ(tickUntilStopped(), 18);
    EXPECT_EQ(root().get_currentFrame(), 20);
}

TEST_F(BaseRootTest, TheLobbyAskedForAgainIsRebuiltAtOnce) {
    toLobbyRequested();
    tickUntilStopped();
    Ref<Clip> lobby = screen("Lobby");
    ASSERT_TRUE(lobby);
    int& stops = countStops();
    root().setFrame(BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(root().get_currentFrame(), 20);
    EXPECT_EQ(stops, 1);
    EXPECT_NE(screen("Lobby"), lobby);
    EXPECT_FALSE(lobby->get_root());
    EXPECT_EQ(root().get_prev_frame_index(), BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(root().get_play_state(), Clip::STATE_STOP);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(stops, 2);
    // The coin shop's poll, subscribed by the root itself, survives.
    const int polls = root().pay_system->get_polls();
    tick(3);
    EXPECT_EQ(root().pay_system->get_polls(), polls + 3);
    // The theme is not started again.
    EXPECT_EQ(core::SoundData::backgrounds_channel.size(), 1u);
}

TEST_F(BaseRootTest, ARequestMidSlideReversesAtOnce) {
    toLobbyRequested();
    tickUntilStopped();
    root().setFrame(BaseRoot::FRAME_GAME);
    tick(5);
    EXPECT_EQ(root().get_currentFrame(), 25);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(root().get_play_state(), Clip::STATE_PLAY_BACK);
    EXPECT_EQ(tickUntilStopped(), 5);
    EXPECT_EQ(root().get_currentFrame(), 20);
    // Towards the match again: forward.
    root().setFrame(BaseRoot::FRAME_GAME);
    EXPECT_EQ(root().get_play_state(), Clip::STATE_PLAY);
    EXPECT_EQ(tickUntilStopped(), 21);
    EXPECT_EQ(root().get_currentFrame(), 41);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    EXPECT_EQ(tickUntilStopped(), 21);
    EXPECT_EQ(root().get_currentFrame(), 20);
}

// A play tap on root frame 19 (no blocker there) asks for the match while
// frame 20 is still ahead: the root passes the lobby frame and ends on the
// match, instead of stopping on the lobby with the coin spent.
TEST_F(BaseRootTest, PlayTapOnFrame19EndsOnTheMatch) {
    toLobbyRequested();
    tick(18);
    ASSERT_EQ(root().get_currentFrame(), 19);
    int& stops = countStops();
    root().setFrame(BaseRoot::FRAME_GAME);
    EXPECT_EQ(tickUntilStopped(), 22);
    EXPECT_EQ(root().get_currentFrame(), 41);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(screen("Game"));
}

// Requests at random ticks, from the lobby on: the root announces and stops
// only on the frame asked for last, whatever lay on the way.
TEST_F(BaseRootTest, RandomRequestsStopOnlyOnTheFrameAskedForLast) {
    toLobbyRequested();
    tickUntilStopped();
    std::vector<std::pair<int, int>> arrivals;  // (frame, asked for)
    root().get_eventDispatcher()->addEventListener(
        "event_stop", core::events::Listener::of(nullptr, "arrivals", [this, &arrivals](core::events::Event&) {
            arrivals.emplace_back(root().get_currentFrame(), root().get_prev_frame_index());
        }));
    std::mt19937 random(15);
    for (int step = 0; step < 600; ++step) {
        const unsigned r = random() % 10;
        if (r == 0) root().setFrame(BaseRoot::FRAME_LOBBY);
        else if (r == 1) root().setFrame(BaseRoot::FRAME_GAME);
        else tick();
        if (root().get_play_state() == Clip::STATE_STOP) {
            ASSERT_EQ(root().get_currentFrame(), root().get_prev_frame_index()) << "step " << step;
        }
    }
    ASSERT_FALSE(arrivals.empty());
    for (const auto& [frame, asked] : arrivals) EXPECT_EQ(frame, asked);
}

// A node on the root whose removal asks the root for a screen.
class Asker : public core::display::common::Node {
    TOL_NODE(Asker, core::display::common::Node)

public:
    std::function<void()> onRemove;
    int removals = 0;
    void removeFromRoot(core::events::Event& e) override {
        ++removals;
        Node::removeFromRoot(e);
        if (onRemove) onRemove();
    }

protected:
    Asker() = default;
};

TEST_F(BaseRootTest, RemovalHandlersThatAskForScreensDuringTheHardReset) {
    toLobbyRequested();
    tickUntilStopped();
    std::mt19937 random(18);
    const int frames[] = {BaseRoot::FRAME_HEADBAND, BaseRoot::FRAME_LOBBY, BaseRoot::FRAME_GAME};
    for (int round = 0; round < 40; ++round) {
        std::vector<Ref<Asker>> askers;
        for (int i = 0; i < 4; ++i) {
            auto a = Clip::create<Asker>();
            root().addChild(a);
            const int wanted = frames[random() % 3];
            Root* r = &root();
            a->onRemove = [r, wanted] { r->setFrame(wanted); };
            askers.push_back(a);
        }
        // The same screen once more: the hard reset; the first asker wants
        // it too (interfering with the reset under way).
        askers[0]->onRemove = [r = &root()] { r->setFrame(r->get_prev_frame_index()); };
        root().setFrame(root().get_prev_frame_index());
        for (const auto& a : askers) {
            EXPECT_EQ(a->removals, 1);
            EXPECT_FALSE(a->get_root());
            EXPECT_FALSE(a->get_parent());
        }
        // The frame shown is the one asked for last, stopped or sliding to it.
        tickUntilStopped();
        EXPECT_EQ(root().get_currentFrame(), root().get_prev_frame_index()) << "round " << round;
    }
}

// A stored tuning record is read before anything else is made.
TEST_F(BaseRootTest, ABootReadsTheStoredRoomAndLevelLimit) {
    auto record = core::utils::JsonUtils::jsonDecode(R"({"v":"6","LOBBY_INDEX":"2","MAX_LEVEL":"7"})");
    store.put("tol_vane", "save", core::utils::JsonUtils::jsonEncoding(record));
    boot();
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
    EXPECT_EQ(GameConfig::MAX_LEVEL, 7);
    // The profile reads with the room in place: room 2 plays the strongest bot.
    EXPECT_EQ(root().app_profile->getAILevel(), 4);
    EXPECT_EQ(store.writeCount(), 0);
}

// The desktop store: a tuning record saved during one run is in the XDG
// data folder and read by the next run's boot.
TEST_F(BaseRootTest, TheDesktopStoreKeepsTheTuningRecordForTheNextRun) {
    char dir[] = "/tmp/tol_vane_xdg_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", dir, 1);
    platform::sdl::FileStore files;
    platform::Store* memory = platform::Store::install(&files);
    boot();
    tick();
    GameConfig::MAX_LEVEL = 7;
    GameConfig::set_LOBBY_INDEX(2);
    stage.close();
    support::freshStatics();
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 0);
    EXPECT_TRUE(std::filesystem::exists(std::string(dir) + "/tol_vane/save"));

    boot();
    EXPECT_EQ(GameConfig::LOBBY_INDEX, 2);
    EXPECT_EQ(GameConfig::MAX_LEVEL, 7);
    support::freshStatics();
    platform::Store::install(memory);
    if (old) setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir);
}

// A whole run, start to quit: under LeakSanitizer (the sanitizer tree) it
// must leave nothing unreachable behind.
TEST_F(BaseRootTest, AWholeRunFromStartToQuit) {
    toLobbyRequested();
    EXPECT_EQ(tickUntilStopped(), 19);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    tick(3);
    root().setFrame(BaseRoot::FRAME_GAME);
    tick(4);
    root().setFrame(BaseRoot::FRAME_LOBBY);
    tickUntilStopped();
    EXPECT_EQ(root().get_currentFrame(), BaseRoot::FRAME_LOBBY);
    stage.close();
    EXPECT_TRUE(stage.unloaded());
}

}  // namespace
