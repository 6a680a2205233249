// A small timeline played frame by frame, read back from what the display
// back end holds after each tick: which pictures and texts it shows, where,
// and in which order.

#include "TimelineTestSupport.h"
#include "core/display/RecordingDisplayObject.h"
#include "core/display/TextField.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"
#include "core/display/clip/clip_frame/FrameItemText.h"
#include "core/types/Array.h"
#include "core/types/Numbers.h"

using namespace timeline_test;
using core::display::RecordingDisplayObject;
using core::display::TextField;
using core::display::clip::clip_frame::FrameItemSprite;
using core::display::clip::clip_frame::FrameItemText;
using core::types::Array;
using core::types::Numbers;

namespace {

// "img3@0,0" for a picture, "'text'@x,y" for a text, "[...]" around the
// children of a container with any; hidden containers are left out.
std::string drawn(const RecordingDisplayObject& o) {
    if (o.visible && !*o.visible) return "";
    std::string s;
    const std::string at = "@" + Numbers::toText(o.x.value_or(0)) + "," + Numbers::toText(o.y.value_or(0));
    if (o.image) s = "img" + std::to_string(o.image->index) + at;
    if (o.text) s = "'" + o.text->text + "'" + at;
    std::string inner;
    for (const auto& c : o.children) {
        std::string d = drawn(*c);
        if (d.empty()) continue;
        if (!inner.empty()) inner += ' ';
        inner += d;
    }
    if (!inner.empty()) s += (s.empty() ? "" : " ") + ("[" + inner + "]");
    return s;
}

}  // namespace

using TimelineRender = TimelineTest;

TEST_F(TimelineRender, ASmallTimelineSteppedFrameByFrame) {
    ImageTable images;
    images.add(1, 640, 1136);
    images.add(2, 40, 40);
    auto root = makeRoot();
    auto scene = named("scene");

    // Frames 0-3: the backdrop; frames 0-2: a ball moving right, drawn
    // above the score from frame 2 on; frames 1-3: the score.
    auto backdrop = make<FrameItemSprite>("backdrop", Clip::BLEND_MODE_NORMAL, 1);
    backdrop->addPosition(0, at(0, 0));
    auto ball = make<FrameItemSprite>("ball", Clip::BLEND_MODE_NORMAL, 2);
    ball->addPosition(0, at(100, 1));
    ball->addPosition(1, at(110, 1));
    ball->addPosition(2, at(120, 3));
    auto score = make<FrameItemText>("score", "normal", 200, 40, "Score %", 20, "16777215", "", "", false, true, 0);
    score->addPosition(1, make<Position>(10, 1000, 0, 1, 1, 1, 2));
    scene->addInFrames(0, 3, backdrop);
    scene->addInFrames(0, 2, ball);
    scene->addInFrames(1, 3, score);
    Clip* raw = scene.get();
    scene->setFrameCallback(2, [raw] {
        ref_cast<TextField>(raw->getChildByName("score"))->setValue(Array::of({7}));
    });
    scene->gotoAndPlay(0);
    root->addChild(scene);

    const char* frames[] = {
        "[img1@0,0 img2@100,0]",
        "[img1@0,0 img2@110,0 'Score %'@10,1000]",
        "[img1@0,0 'Score 7'@10,1000 img2@120,0]",
        "[img1@0,0 'Score 7'@10,1000]",
        "[img1@0,0 img2@100,0]",
    };
    auto* shown = static_cast<RecordingDisplayObject*>(scene->getContainer());
    for (int f = 0; f < 5; ++f) {
        EXPECT_EQ(drawn(*shown), frames[f]) << "tick " << f;
        tick();
    }
}
