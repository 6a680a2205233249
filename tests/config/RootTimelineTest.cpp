// The root timeline moves the screens as the game relies on: which frames
// create and remove the intro, the lobby, the match, the dialog layers and
// the input blockers, where they stand, and how the match dialog layer fades.
// The screens are the program's classes where it has them and the generated
// stand-ins elsewhere, each running its own builder.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/common/Layer.h"
#include "app/headband/ButtonFacebookConnect.h"
#include "app/headband/Headband.h"
#include "app/headband/HeadbandLoader.h"
#include "config/AppClasses.h"
#include "config/StandIns.h"
#include "config/Structure.h"
#include "core/display/Clip.h"
#include "core/display/clip/clip_frame/FrameItemSprite.h"
#include "core/utils/ClassUtils.h"

namespace {

using core::display::Clip;
using core::display::clip::clip_frame::FrameItemSprite;
using core::types::Ref;
using core::types::ref_cast;
using core::types::Value;

// A root that builds the root timeline as the application root does and is
// attached to itself.
class TestRoot : public Clip {
    TOL_NODE(TestRoot, Clip, config::Structure::S_Model)
};

// The root, detached when it goes, as the program's teardown does: the
// match screen's boards and the piece buttons hold parts of an attached
// tree (side-state listeners, the toggle group) until they leave it.
struct AttachedRoot : Ref<Clip> {
    explicit AttachedRoot(Ref<Clip> r) : Ref<Clip>(std::move(r)) { get()->set_root(get()); }
    AttachedRoot(const AttachedRoot&) = delete;
    AttachedRoot& operator=(const AttachedRoot&) = delete;
    ~AttachedRoot() {
        if (get()) get()->set_root(nullptr);
    }
};

AttachedRoot makeRoot() {
    config::AppClasses::registerAll();
    return AttachedRoot(Clip::create<TestRoot>());
}

std::string classOf(const Clip& c) {
    auto cls = core::utils::ClassUtils::getClass(Value(Ref<Clip>(const_cast<Clip*>(&c))));
    return cls ? cls->name : "?";
}

// The root's children, bottom first: "Lobby Headband NotTouch".
std::string contents(const Clip& root) {
    std::string s;
    for (const auto& c : root.get_children()) s += (s.empty() ? "" : " ") + classOf(*c);
    return s;
}

Clip* child(const Clip& root, const std::string& cls, int nth = 0) {
    for (const auto& c : root.get_children())
        if (classOf(*c) == cls && nth-- == 0) return c.get();
    return nullptr;
}

// What each of frames 0 to 41 shows, bottom first.
std::string expected(int f) {
    if (f == 0) return "";
    if (f == 1) return "Headband";
    if (f <= 18) return "Lobby Headband NotTouch";
    if (f == 19) return "Lobby Headband";
    if (f == 20) return "Lobby GameTutorial Shading";
    if (f == 21) return "Lobby NotTouch";
    if (f <= 33) return "Game Lobby NotTouch";
    if (f <= 39) return "Game Lobby Shading NotTouch";
    if (f == 40) return "Game Lobby Shading";
    return "Game Shading";
}

const double kFade[] = {0, 0.140625, 0.28125, 0.421875, 0.5703125, 0.7109375, 0.8515625, 1};

TEST(RootTimeline, PlayingForwardCreatesEachScreenOnceAndSlidesIt) {
    AttachedRoot root = makeRoot();
    ASSERT_EQ(root->get_totalFrames(), 43);
    EXPECT_EQ(root->getFrameIndex("first"), 1);
    EXPECT_EQ(root->getFrameIndex("lobby"), 20);
    EXPECT_EQ(root->getFrameIndex("game"), 41);
    EXPECT_EQ(contents(*root), "");

    std::map<std::string, std::set<Clip*>> seen;  // "class:frames" -> nodes
    auto note = [&](const std::string& key, const char* cls, int nth = 0) {
        Clip* c = child(*root, cls, nth);
        ASSERT_NE(c, nullptr) << key;
        seen[key].insert(c);
    };
    for (int f = 1; f <= 41; ++f) {
        root->nextFrame();
        ASSERT_EQ(root->get_currentFrame(), f);
        EXPECT_EQ(contents(*root), expected(f)) << "frame " << f;
        if (f <= 19) note("intro", "Headband");
        if (f >= 2 && f <= 40) note("lobby", "Lobby");
        if (f >= 22) note("match", "Game");
        if (f >= 34) note("match dialog layer", "Shading");
        if (f == 20) note("lobby dialog layer", "Shading");
        if (f >= 2 && f <= 18) note("first blocker", "NotTouch");
        if (f >= 21 && f <= 39) note("second blocker", "NotTouch");

        // Positions of the slides: every screen at y 0, the blocker on top.
        for (const auto& c : root->get_children()) EXPECT_EQ(c->get_y(), 0);
        if (Clip* b = child(*root, "NotTouch")) {
            EXPECT_EQ(root->get_children().back().get(), b) << "frame " << f;
        }
        if (f >= 34) {
            EXPECT_EQ(child(*root, "Shading")->get_alpha(), kFade[f - 34]) << "frame " << f;
        }
    }
    // One node per screen for its whole stay, and each dialog layer its own.
    for (const auto& [what, nodes] : seen) EXPECT_EQ(nodes.size(), 1u) << what;
    EXPECT_NE(*seen["lobby dialog layer"].begin(), *seen["match dialog layer"].begin());
    EXPECT_NE(*seen["first blocker"].begin(), *seen["second blocker"].begin());
}

TEST(RootTimeline, SlidesRunBetweenTheirEndValues) {
    AttachedRoot root = makeRoot();
    struct Case {
        int frame;
        const char* cls;
        double x;
    } cases[] = {
        {1, "Headband", 0},   {2, "Headband", -35.55}, {19, "Headband", -640}, {2, "Lobby", 604},
        {19, "Lobby", 0},     {20, "Lobby", 0},        {21, "Lobby", 0.1},     {22, "Lobby", -33.55},
        {40, "Lobby", -640},  {22, "Game", 604},       {40, "Game", 0},        {41, "Game", 0},
    };
    for (const Case& c : cases) {
        root->gotoAndStop(c.frame);
        Clip* n = child(*root, c.cls);
        ASSERT_NE(n, nullptr) << c.cls << " on frame " << c.frame;
        EXPECT_EQ(n->get_x(), c.x) << c.cls << " on frame " << c.frame;
    }
    // In between, each step of a slide moves one way by about a 17th to 19th of the page.
    double last = 700;
    for (int f = 22; f <= 40; ++f) {
        root->gotoAndStop(f);
        const double x = child(*root, "Game")->get_x();
        EXPECT_LT(x, last);
        EXPECT_NEAR(last == 700 ? 33.55 : last - x, 33.55, 0.1) << "frame " << f;
        EXPECT_EQ(x * 20, std::round(x * 20));
        last = x;
    }
}

TEST(RootTimeline, GoingBackFromTheMatchBuildsANewLobbyAndFadesTheDialogLayerOut) {
    AttachedRoot root = makeRoot();
    for (int f = 1; f <= 41; ++f) root->nextFrame();
    // The lobby that slid out is gone on frame 41.
    EXPECT_EQ(child(*root, "Lobby"), nullptr);
    Ref<Clip> match(child(*root, "Game"));
    Ref<Clip> layer(child(*root, "Shading"));
    // A dialog open in the match dialog layer.
    Ref<Clip> dialog = Clip::create<Clip>();
    layer->addChild(dialog);
    ASSERT_EQ(dialog->get_root(), root.get());

    root->prevFrame();  // 40
    EXPECT_EQ(contents(*root), expected(40));
    Ref<Clip> lobby(child(*root, "Lobby"));
    EXPECT_EQ(lobby->get_x(), -640);
    for (int f = 39; f >= 20; --f) {
        root->prevFrame();
        ASSERT_EQ(root->get_currentFrame(), f);
        EXPECT_EQ(contents(*root), expected(f)) << "frame " << f;
        EXPECT_EQ(child(*root, "Lobby"), lobby.get()) << "frame " << f;
        if (f >= 22) {
            EXPECT_EQ(child(*root, "Game"), match.get()) << "frame " << f;
        }
        if (f >= 34) {
            EXPECT_EQ(child(*root, "Shading"), layer.get());
            EXPECT_EQ(layer->get_alpha(), kFade[f - 34]);
            EXPECT_EQ(dialog->get_root(), root.get());
        }
        if (f == 33) {
            // The layer goes, and the dialog with it.
            EXPECT_EQ(layer->get_parent(), nullptr);
            EXPECT_EQ(dialog->get_root(), nullptr);
        }
    }
    // The match went on entering frame 21; the lobby stands on frame 20.
    EXPECT_EQ(match->get_parent(), nullptr);
    EXPECT_EQ(lobby->get_x(), 0);
    EXPECT_NE(child(*root, "Shading"), layer.get());
}

TEST(RootTimeline, JumpsRebuildScreensWithoutASlide) {
    AttachedRoot root = makeRoot();
    // The hard reset: from the empty frame straight to the lobby frame.
    root->gotoAndStop(20);
    root->gotoAndStop(0);
    EXPECT_EQ(contents(*root), "");
    root->gotoAndStop(20);
    EXPECT_EQ(contents(*root), expected(20));
    EXPECT_EQ(child(*root, "Lobby")->get_x(), 0);
    // Straight into the match frame: the match and its dialog layer at once,
    // fully shown.
    root->gotoAndStop(0);
    root->gotoAndStop(41);
    EXPECT_EQ(contents(*root), expected(41));
    EXPECT_EQ(child(*root, "Shading")->get_alpha(), 1);
}

TEST(RootTimeline, BlockersStandOnTheSlidesAndCoverThePageInvisibly) {
    AttachedRoot root = makeRoot();
    for (int f = 0; f <= 41; ++f) {
        root->gotoAndStop(f);
        const bool blocked = (f >= 2 && f <= 18) || (f >= 21 && f <= 39);
        Clip* blocker = child(*root, "NotTouch");
        EXPECT_EQ(blocker != nullptr, blocked) << "frame " << f;
        if (!blocker) continue;
        ASSERT_EQ(blocker->get_children().size(), 1u);
        const Clip& bg = *blocker->get_children()[0];
        EXPECT_EQ(bg.get_name(), "bg");
        auto item = ref_cast<FrameItemSprite>(bg.get_frame_item());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->index, 64);
        // A 100 x 100 picture stretched over the 640 x 1136 page, drawn clear.
        EXPECT_NEAR(bg.get_scaleX() * 100, 640, 0.001);
        EXPECT_NEAR(bg.get_scaleY() * 100, 1136, 0.001);
        EXPECT_EQ(bg.get_x(), 0);
        EXPECT_EQ(bg.get_y(), 0);
        EXPECT_EQ(bg.get_alpha(), 0);
    }
}

TEST(RootTimeline, TemplateFrameHoldsOneOfEachTemplate) {
    AttachedRoot root = makeRoot();
    root->gotoAndStop(42);
    EXPECT_EQ(contents(*root),
              "Pieces EffectDelete EffectPieces EffectIcon EffectPointsNum EffectPoints EffectPointCollect "
              "PieceEffect GameSetting GameSettingAI DialogOutOfCoins DialogGetFreeCoins DialogMatchStart DialogWin "
              "DialogLose IconLoader EffectShoppingBag EffectBuy1Get1 DialogResign TutorialArrowAdditional "
              "DialogMenu ButtonLobbyRoom DialogStars EmptyRoom DialogGetCoins ButtonLogin");
    // Beyond the page.
    for (const auto& c : root->get_children()) EXPECT_GE(c->get_x(), 640);
}

TEST(Builders, GuardEmptyBuilderAndABorrowedBuilder) {
    // A builder meets a node that has frames already: nothing changes.
    AttachedRoot root = makeRoot();
    config::Structure::S_Model(root.get());
    EXPECT_EQ(root->get_totalFrames(), 43);
    root->gotoAndStop(20);
    EXPECT_EQ(contents(*root), expected(20));

    // An empty builder leaves the node without frames.
    auto layer = Clip::create<app::common::Layer>();
    EXPECT_FALSE(layer->get_frames());
    EXPECT_EQ(layer->get_totalFrames(), 0);

    // The intro's loader runs the opponent's bar instead of its own builder:
    // one picture per frame, 224 + k on frame k.
    auto loader = Clip::create<app::headband::HeadbandLoader>();
    ASSERT_EQ(loader->get_totalFrames(), 25);
    for (int k = 0; k < 25; ++k) {
        loader->gotoAndStop(k);
        ASSERT_EQ(loader->get_children().size(), 1u) << k;
        EXPECT_EQ(ref_cast<FrameItemSprite>(loader->get_children()[0]->get_frame_item())->index, 224 + k);
    }
    EXPECT_EQ(loader->get_children()[0]->get_x(), 0);
}

TEST(Builders, IntroSwapsTheLoaderForItsButtonsAndKeepsTheSplash) {
    config::AppClasses::registerAll();
    auto intro = Clip::create<app::headband::Headband>();
    ASSERT_EQ(intro->get_children().size(), 2u);
    Ref<Clip> splash = intro->get_children()[0];
    EXPECT_EQ(ref_cast<FrameItemSprite>(splash->get_frame_item())->index, 0);
    EXPECT_EQ(classOf(*intro->get_children()[1]), "HeadbandLoader");
    intro->gotoAndStop(1);
    ASSERT_EQ(intro->get_children().size(), 4u);
    EXPECT_EQ(intro->get_children()[0], splash);
    EXPECT_EQ(intro->getChildByName("button")->get_y(), 906.05);
    EXPECT_EQ(classOf(*intro->getChildByName("animation")), "HeadbandAnimation");
    EXPECT_EQ(intro->getChildByName("button_connect")->get_x(), 163);
    EXPECT_EQ(intro->get_children().back(), intro->getChildByName("button_connect"));

    // The connect button has no disabled face: asking for frame 4 shows 3.
    auto connect = Clip::create<app::headband::ButtonFacebookConnect>();
    connect->gotoAndStop(4);
    EXPECT_EQ(connect->get_currentFrame(), 3);
    EXPECT_EQ(ref_cast<FrameItemSprite>(connect->get_children().at(0)->get_frame_item())->index, 6);
}

}  // namespace
