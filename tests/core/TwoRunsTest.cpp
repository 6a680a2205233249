// The program started twice in one process: the second run sees exactly what
// the first saw, and after each run every registered static of every class
// is back at its start value. A run is the boot, the intro, a tap on its
// PLAY button, the slide to the lobby and the quit.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "StartupFixture.h"
#include "core/events/KeyboardEvent.h"
#include "core/events/MouseEvent.h"
#include "core/utils/Static.h"
#include "core/utils/Trace.h"
#include "platform/headless/HeadlessInput.h"

namespace {

using core::Stage;
using core::utils::Statics;

class TwoRunsTest : public test_core::StartupFixture {
protected:
    // Every static at its start value, the GPU layer on as in the program
    // (its module does not load here: both runs fall back alike).
    void SetUp() override {
        StartupFixture::SetUp();
        Stage::usingGpu = true;
    }
    // One run on a window of its own: the boot, `frames` display frames of
    // the intro with some input, the window closed, the program's end. What
    // the run showed, frame by frame, and what it traced.
    std::vector<std::string> run(int frames) {
        std::vector<std::string> seen;
        auto sink = core::utils::Trace::sink();
        core::utils::Trace::sink() = [&seen](const std::string& line) { seen.push_back("trace " + line); };
        {
            platform::headless::HeadlessStage window(640, 1136);
            platform::Stage::Scope window_in_force(&window);
            platform::headless::HeadlessInput input(window);
            platform::Input::Scope input_in_force(&input);
            clock.set(0);
            core::Boot::run([] { Stage::start(); });
            for (int i = 1; i <= frames; ++i) {
                if (i == 3) input.press(100, 200);
                if (i == 4) input.release(120, 200);
                if (i == 5) input.keyDown(core::events::KeyboardEvent::KEY_CODE_LEFT);
                // PLAY, once the intro is ready.
                if (i == 40) input.press(320, 951);
                if (i == 41) input.release(320, 951);
                clock.set(i * 1000.0 / 60);
                window.frame();
                seen.push_back("frame " + std::to_string(i) + ": root " +
                               (Stage::root ? std::to_string(Stage::root->get_currentFrame()) + " of " +
                                                  std::to_string(Stage::root->get_totalFrames()) + ", " +
                                                  std::to_string(Stage::root->get_numChildren()) + " children"
                                            : std::string("none")) +
                               ", " + std::to_string(window.listenerCount()) + " window listeners, ticks " +
                               std::to_string(int(Stage::frame_real)) + ", pointer " +
                               std::to_string(core::events::MouseEvent::global_x) + "," +
                               std::to_string(core::events::MouseEvent::global_y) + ", keys held " +
                               std::to_string(core::events::KeyboardEvent::keys_down.size()));
            }
            window.close();
            seen.push_back("after quit: " + std::to_string(window.listenerCount()) + " window listeners");
            Stage::resetStatics();
        }
        core::utils::Trace::sink() = sink;
        return seen;
    }
};

TEST_F(TwoRunsTest, TheSecondRunSeesWhatTheFirstSawAndEveryStaticIsBackAtItsStart) {
    EXPECT_EQ(Statics::notAtStart(), std::vector<std::string>{});
    const std::vector<std::string> first = run(80);
    EXPECT_GT(Statics::count(), 40u);
    ASSERT_FALSE(first.empty());
    const auto frame1 = std::find_if(first.begin(), first.end(),
                                     [](const std::string& line) { return line.rfind("frame 1:", 0) == 0; });
    ASSERT_NE(frame1, first.end());
    EXPECT_NE(frame1->find("root 1 of 43"), std::string::npos) << *frame1;
    // The lobby was reached.
    EXPECT_NE(first.back().find("window listeners"), std::string::npos);
    const auto lobby = std::find_if(first.begin(), first.end(), [](const std::string& line) {
        return line.rfind("frame 80:", 0) == 0 && line.find("root 20 of 43") != std::string::npos;
    });
    EXPECT_NE(lobby, first.end()) << "the run did not end on the lobby";
    EXPECT_EQ(Statics::notAtStart(), std::vector<std::string>{});
    const std::vector<std::string> second = run(80);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Statics::notAtStart(), std::vector<std::string>{});
}

// A scalar static holds its start value from compile time on, as a plain
// one would, for code that runs before the program's initialisers.
constinit core::utils::Static<int> early_probe{7};
static_assert(sizeof(early_probe) > 0);

// A static changed by hand comes back too, whatever its type.
TEST_F(TwoRunsTest, ChangedStaticsComeBack) {
    Stage::usingGpu = false;
    Stage::fps = 12;
    Stage::root_scale = core::types::Point(3, 4);
    core::events::KeyboardEvent::keys_down.push_back(65);
    config::Options::STRETCHABLE = false;
    early_probe += 1;
    EXPECT_EQ(Statics::notAtStart().size(), 6u);
    Stage::resetStatics();
    EXPECT_EQ(Statics::notAtStart(), std::vector<std::string>{});
    EXPECT_TRUE(Stage::usingGpu);
    EXPECT_EQ(Stage::fps, 60);
    EXPECT_EQ(Stage::root_scale.x, 0);
    EXPECT_TRUE(core::events::KeyboardEvent::keys_down.empty());
    EXPECT_TRUE(config::Options::STRETCHABLE);
    EXPECT_EQ(early_probe, 7);
}

}  // namespace
