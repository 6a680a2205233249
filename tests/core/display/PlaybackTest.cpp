// Which frame a timeline shows as it jumps and plays: clamping, wrapping at
// both ends, frame callbacks once per arrival, labels, and ticking only
// while attached.

#include <functional>

#include "TimelineTestSupport.h"

using namespace timeline_test;

namespace {

// A node with `frames` empty frames, each counting its arrivals.
struct Timeline {
    Ref<Clip> node;
    std::vector<int> arrivals;

    // create_frames() takes the last index, so five frames come from create_frames(4); with zero
    // frames it is not called at all. The callbacks capture this object's address, so a Timeline
    // must stay where it was built for as long as its node can change frames.
    explicit Timeline(int frames, const std::string& name = "t") : node(named(name)), arrivals(frames) {
        if (frames > 0) node->create_frames(frames - 1);
        for (int f = 0; f < frames; ++f) node->setFrameCallback(f, [this, f] { ++arrivals[f]; });
    }
    // The frames shown over n ticks.
    std::string run(int n) {
        // The frame is read after each tick, so the starting frame is not in the result. A space
        // follows each number, the last one too, and the expected strings end in one.
        std::string s;
        for (int i = 0; i < n; ++i) {
            tick();
            s += std::to_string(node->get_currentFrame()) + " ";
        }
        return s;
    }
};

class CountingStops : public Clip {
    TOL_NODE(CountingStops, Clip)
public:
    int stops = 0;
    // Counts after the base has made the jump, and only for calls that arrive through this virtual
    // method, so a test can tell whether another method went through it.
    void gotoAndStop(int frame) override {
        Clip::gotoAndStop(frame);
        ++stops;
    }
};

}  // namespace

using Playback = TimelineTest;

// Six ticks cross an end in the longer cases: forward from 3 shows 4 and then wraps to 0, backward
// from 1 shows 0 and then wraps to 4. A timeline of one frame or none stays at 0.
TEST_F(Playback, PlayingWrapsAroundAtBothEndsOneFramePerTick) {
    struct Case {
        const char* what;
        int frames;
        int start;
        bool backward;
        const char* shown;
    } cases[] = {
        {"forward from 3", 5, 3, false, "4 0 1 2 3 4 "},
        {"backward from 1", 5, 1, true, "0 4 3 2 1 0 "},
        {"two frames forward", 2, 0, false, "1 0 1 0 1 0 "},
        {"one frame", 1, 0, false, "0 0 0 0 0 0 "},
        {"one frame backward", 1, 0, true, "0 0 0 0 0 0 "},
        {"no timeline", 0, 0, false, "0 0 0 0 0 0 "},
    };
    for (const auto& c : cases) {
        auto root = makeRoot();
        Timeline t(c.frames);
        root->addChild(t.node);
        // The start is set before playback, so the first tick already shows the neighbour of this
        // frame.
        t.node->gotoAndStop(c.start);
        if (c.backward)
            t.node->playBack();
        else
            t.node->play();
        EXPECT_EQ(t.run(6), c.shown) << c.what;
        // The count of 1 is the first showing of frame 0; ticks that land on the same frame add
        // nothing.
        if (c.frames == 1) {
            EXPECT_EQ(t.arrivals[0], 1) << c.what << ": frame 0 is never applied again";
        }
        // Drops the tick listeners this case leaves behind, so that the ticks of the next case
        // drive only its own node.
        Event::event_dispatcher()->clear();
    }
}

TEST_F(Playback, JumpsClampTheFrameIntoTheTimeline) {
    struct Case {
        int frames;
        int to;
        int shown;
    } cases[] = {{5, -3, 0}, {5, 99, 4}, {5, 2, 2}, {0, 3, 0}, {1, 7, 0}};
    for (const auto& c : cases) {
        Timeline t(c.frames);
        // Puts the five-frame timeline on frame 2, so that reaching 0 or 4 takes a real move,
        // while the case to frame 2 asks for the frame already shown.
        t.node->gotoAndStop(2);
        // The setter returns the frame it ended on, not the one asked for: 99 in five frames gives
        // 4.
        EXPECT_EQ(t.node->set_currentFrame(c.to), c.shown) << c.frames << " frames, to " << c.to;
        EXPECT_EQ(t.node->get_currentFrame(), c.shown) << c.frames << " frames, to " << c.to;
    }
}

TEST_F(Playback, EachArrivalRunsTheFramesCallbackOnce) {
    auto root = makeRoot();
    Timeline t(3);
    root->addChild(t.node);
    t.node->gotoAndStop(0);
    t.node->gotoAndStop(0);
    EXPECT_EQ(t.arrivals, (std::vector<int>{1, 0, 0})) << "re-showing the frame runs nothing";
    t.node->play();
    t.run(7);  // 1 2 0 1 2 0 1
    // The seven ticks add two arrivals at frame 0, three at frame 1 and two at frame 2 to the
    // earlier {1, 0, 0}.
    EXPECT_EQ(t.arrivals, (std::vector<int>{3, 3, 2}));
    t.node->stop();
    // From frame 1 the steps go to 2, 1, 0 and, by wrapping, 2 again. That adds 1, 1 and 2
    // arrivals to {3, 3, 2}, which gives four each.
    t.node->nextFrame();
    t.node->prevFrame();
    t.node->prevFrame();
    EXPECT_EQ(t.node->get_currentFrame(), 0);
    t.node->prevFrame();
    EXPECT_EQ(t.node->get_currentFrame(), 2) << "back from 0 to the last frame";
    EXPECT_EQ(t.arrivals, (std::vector<int>{4, 4, 4}));
}

TEST_F(Playback, LabelsJumpAndStopOnlyWhenKnown) {
    auto root = makeRoot();
    auto n = Clip::create<CountingStops>();
    root->addChild(n);
    n->create_frames(5);
    n->setFrameLabel(1, "intro");
    n->setFrameLabel(4, "end");
    n->gotoAndPlay(0);
    EXPECT_TRUE(n->isPlay());

    // Labels match by case, so "End" does not find "end". The node is playing at this point, which
    // gives a wrong jump something to disturb.
    EXPECT_FALSE(n->gotoToLabel("End"));
    EXPECT_TRUE(n->isPlay()) << "an unknown label changes nothing";
    tick();
    EXPECT_EQ(n->get_currentFrame(), 1);
    EXPECT_EQ(n->get_currentFrameLabel(), "intro");
    tick();
    EXPECT_EQ(n->get_currentFrameLabel(), "") << "labels do not carry over";

    // Taken just before the jump, so the comparison below covers gotoToLabel() alone.
    const int stops = n->stops;
    EXPECT_TRUE(n->gotoToLabel("end"));
    EXPECT_EQ(n->get_currentFrame(), 4);
    EXPECT_EQ(n->get_play_state(), Clip::STATE_STOP);
    EXPECT_EQ(n->stops, stops) << "not through gotoAndStop";
    tick();
    EXPECT_EQ(n->get_currentFrame(), 4);

    auto bare = named("bare");
    EXPECT_FALSE(bare->gotoToLabel(""));
    EXPECT_EQ(bare->get_currentFrameLabel(), "");
}

// isPlay() is narrower than the stored state: a single frame set to play reports STATE_PLAY but
// does not count as playing, and neither does backward playback.
TEST_F(Playback, OnlyForwardPlaybackOfSeveralFramesCountsAsPlaying) {
    struct Case {
        int frames;
        int state;
        bool playing;
    } cases[] = {{5, Clip::STATE_PLAY, true},
                 {5, Clip::STATE_PLAY_BACK, false},
                 {5, Clip::STATE_STOP, false},
                 {1, Clip::STATE_PLAY, false},
                 {0, Clip::STATE_PLAY, false}};
    for (const auto& c : cases) {
        Timeline t(c.frames);
        if (c.state == Clip::STATE_PLAY) t.node->play();
        if (c.state == Clip::STATE_PLAY_BACK) t.node->playBack();
        EXPECT_EQ(t.node->isPlay(), c.playing) << c.frames << " frames, state " << c.state;
        EXPECT_EQ(t.node->get_play_state(), c.state);
    }
}

TEST_F(Playback, ATimelineTicksOnlyWhileAttached) {
    auto root = makeRoot();
    auto parent = named("parent");
    root->addChild(parent);
    Timeline t(10);
    // Playing while detached only records the state; the node starts to move once its parent chain
    // reaches the root.
    t.node->play();  // before it is attached
    EXPECT_EQ(t.run(2), "0 0 ");
    parent->addChild(t.node);
    EXPECT_EQ(t.run(2), "1 2 ");
    // Detaching keeps both the frame and the playing state, so adding the parent again resumes at
    // 3 without another play().
    root->removeChild(parent);  // detached with its parent
    EXPECT_EQ(t.run(2), "2 2 ");
    EXPECT_EQ(t.node->get_play_state(), Clip::STATE_PLAY);
    root->addChild(parent);
    EXPECT_EQ(t.run(2), "3 4 ");
    // Back and forth keeps one subscription.
    t.node->playBack();
    t.node->play();
    EXPECT_EQ(Event::event_dispatcher()->getCount(Event::ANIMATION), 1);
    t.node->stop();
    EXPECT_EQ(Event::event_dispatcher()->getCount(Event::ANIMATION), 0);
    EXPECT_EQ(t.run(1), "4 ");
}

TEST_F(Playback, AClearedTickDispatcherLeavesAPlayingNodeStillUntilPlayedAgain) {
    auto root = makeRoot();
    Timeline t(10);
    root->addChild(t.node);
    t.node->play();
    t.run(1);
    // Clearing removes the node's subscription behind its back, while its state still says
    // playing. A repeated play() sees no change of state and does not subscribe; stop() followed
    // by play() does.
    Event::event_dispatcher()->clear();
    EXPECT_EQ(t.run(2), "1 1 ");
    EXPECT_EQ(t.node->get_play_state(), Clip::STATE_PLAY);
    t.node->play();  // already playing: nothing
    EXPECT_EQ(t.run(1), "1 ");
    t.node->stop();
    t.node->play();
    EXPECT_EQ(t.run(1), "2 ");
}

TEST_F(Playback, AOneShotClipLeavesItsParentWhenItsLastFrameIsShown) {
    auto root = makeRoot();
    Timeline t(3, "effect");
    Clip* raw = t.node.get();
    // Replaces the counting callback of frame 2. It captures a plain pointer because the node
    // itself stores the callback, and a counted reference would make the node keep itself alive.
    // The test's own reference keeps the node valid while it removes itself during the tick.
    t.node->setFrameCallback(2, [raw] { raw->remove(); });
    t.node->play();
    root->addChild(t.node);
    tick();
    EXPECT_EQ(t.node->get_parent(), root.get());
    tick();
    EXPECT_EQ(t.node->get_currentFrame(), 2);
    EXPECT_FALSE(t.node->get_parent());
    EXPECT_EQ(Event::event_dispatcher()->getCount(Event::ANIMATION), 0) << "it left the tick with the tree";
}

TEST_F(Playback, ATimelineJoiningDuringATickFirstMovesOnTheNext) {
    auto root = makeRoot();
    Timeline first(4, "first"), late(4, "late");
    root->addChild(first.node);
    root->addChild(late.node);
    Clip* lateNode = late.node.get();
    // Frame 1 of the first node arrives in the middle of a tick, so the second node subscribes
    // while listeners are being called. It is left out of that round: after two ticks it stands at
    // 1 and the first at 2.
    first.node->setFrameCallback(1, [lateNode] { lateNode->play(); });
    first.node->play();
    tick();
    EXPECT_EQ(late.node->get_currentFrame(), 0);
    tick();
    EXPECT_EQ(late.node->get_currentFrame(), 1);
    EXPECT_EQ(first.node->get_currentFrame(), 2);
}

TEST_F(Playback, AFrameCallbackThatStopsEndsPlaybackOnItsFrame) {
    auto root = makeRoot();
    Timeline t(6);
    root->addChild(t.node);
    Clip* raw = t.node.get();
    // The stop comes from inside the step that shows frame 3. That frame stays shown and the later
    // ticks leave it alone: 2, then 3 three times.
    t.node->setFrameCallback(3, [raw] { raw->stop(); });
    t.node->gotoAndPlay(1);
    EXPECT_EQ(t.run(4), "2 3 3 3 ");
}
