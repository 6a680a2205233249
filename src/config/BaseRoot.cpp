#include "config/BaseRoot.h"

#include "app/Game.h"
#include "app/profile/AppProfile.h"
#include "app/profile/GameConfig.h"
#include "billing/PaymentSystem.h"
#include "core/SoundData.h"
#include "core/events/MouseEvent.h"
#include "facebook/Facebook.h"
#include "statistics/Statistics.h"

namespace config {

using core::events::Event;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;

BaseRoot::~BaseRoot() = default;

void BaseRoot::construct() {
    app::profile::GameConfig::load();
    Node::construct();
    base_root = this;
    statistics = make<statistics::Statistics>();
    pay_system = make<billing::PaymentSystem>(this);
    // The wrapper outlives no root: it reaches the profile through the root
    // it belongs to when its bridge binds.
    facebook = make<facebook::Facebook>([this] {
        if (app_profile) app_profile->updateUserParams();
    });
    app_profile = make<app::profile::AppProfile>();
    // Event names carry the player's coins as they stand at sending, and
    // whether the match on the root is tied, read through the root in force
    // (the wrapper may outlive this one).
    statistics->set_readers({.coins =
                                 [] {
                                     const core::types::Ref<BaseRoot>& root = base_root;
                                     return root && root->app_profile ? int32_t(root->app_profile->coins)
                                                                      : int32_t(0);
                                 },
                             .match_tied = [] {
                                 const core::types::Ref<BaseRoot>& root = base_root;
                                 const core::types::Ref<app::Game> game = root ? root->findChild<app::Game>() : nullptr;
                                 return game && game->get_my_profile()->get_points() ==
                                                    game->get_opponent_profile()->get_points();
                             }});
    FRAME_HEADBAND = getFrameIndex("first");
    FRAME_LOBBY = getFrameIndex("lobby");
    FRAME_GAME = getFrameIndex("game");
    setFramesCallback({FRAME_HEADBAND, FRAME_LOBBY, FRAME_GAME}, [this] { event_stop(); });
}

void BaseRoot::addToRoot(Event& e) {
    Node::addToRoot(e);
    pay_system->init();
    setFrame(FRAME_HEADBAND);
}

void BaseRoot::setFrame(int index) {
    if (index == prev_frame_index) {
        // A request for this frame from a removal handler during the jump
        // to the empty frame is this very reset: it rebuilds the frame.
        if (resetting_) return;
        // The screen shown again from scratch: everything on the root goes,
        // and so do all per-tick and scroll subscriptions, in that order
        // (the root's own book stays).
        resetting_ = true;
        gotoAndStop(FRAME_NONE);
        resetting_ = false;
        Event::event_dispatcher()->clear();
        core::events::MouseEvent::event_dispatcher()->clear();
        keepOwnSubscriptions();
        // A removal handler may have asked for another screen meanwhile:
        // the frame asked for last is the one rebuilt.
        gotoAndStop(prev_frame_index);
        return;
    }
    if (prev_frame_index == FRAME_GAME)
        playBack();
    else
        play();
    prev_frame_index = index;
}

void BaseRoot::keepOwnSubscriptions() {
    // The tick and scroll types live on the global dispatchers: the root's
    // own ones (the coin shop's restore poll) are registered there again.
    for (const Subscriptions& s : events_listener) {
        if (s.type != Event::UPDATE && s.type != Event::ANIMATION && s.type != Event::TRANSLATION &&
            s.type != core::events::MouseEvent::SCROLLING_X && s.type != core::events::MouseEvent::SCROLLING_Y)
            continue;
        for (const auto& sub : s.list)
            if (sub->acting && sub->get_parent()) sub->get_parent()->addEventListener(s.type, sub->fun);
    }
}

void BaseRoot::event_stop() {
    // A labelled frame on the way to another is passed by.
    if (get_currentFrame() != prev_frame_index) return;
    get_eventDispatcher()->invoke(make<Event>(EVENT_STOP));
    stop();
    if (get_currentFrame() == FRAME_LOBBY) {
        // The stars dialog of a pending match result opens here once the
        // dialogs exist (DialogStars is still the content's stand-in).
        if (!first_play) {
            first_play = true;
            playBackground();
        }
    }
}

const Ref<Function>& BaseRoot::get_theme_again() {
    if (!theme_again_) {
        // Looked up at the end of each channel: the music outlives no root.
        theme_again_ = Function::of([](const std::vector<Value>&) {
            if (base_root) base_root->playBackground();
            return Value();
        });
    }
    return theme_again_;
}

void BaseRoot::playBackground() {
    core::SoundData::TIME_CHANGE = 1;
    core::SoundData::playBackground(THEME, get_theme_again());
}

}  // namespace config
