/*
 * Runs the intro's two frames: it polls the statistics on each update until the loading report is
 * done, and `start` switches to the ready frame and lays it out.
 */
#include "app/headband/Headband.h"

#include "config/BaseRoot.h"
#include "core/SoundData.h"
#include "statistics/Statistics.h"

namespace app::headband {

namespace {

// The y of the three parts of frame 1 in page modes 0 and 1.
struct Place {
    const char* name;
    double y[2];
};
constexpr Place kPlaces[] = {{"button", {906.05, 841.05}},
                             {"animation", {224.7, 204.7}},
                             {"button_connect", {1020, 955}}};

}  // namespace

void Headband::addToRoot(core::events::Event& e) {
    BasicFrame::addToRoot(e);
    addEvent(this, core::events::Event::UPDATE);
}

void Headband::enterFrame(core::events::Event&) {
    auto* root = dynamic_cast<config::BaseRoot*>(get_root());
    if (root && root->statistics && root->statistics->loadingLoaded()) removeEvent(core::events::Event::UPDATE);
}

void Headband::resizeMode(int mode) {
    resize_mode = mode;
    core::types::Ref<core::display::Clip> parts[3];
    // All three parts are found before one is moved, so a frame lacking any of them is left
    // untouched.
    for (int i = 0; i < 3; ++i)
        if (!(parts[i] = getChildByName(kPlaces[i].name))) return;
    for (int i = 0; i < 3; ++i) parts[i]->set_y(kPlaces[i].y[mode == 1 ? 1 : 0]);
}

void Headband::start() {
    gotoAndStop(1);
    // The mode may have come while frame 0 lacked these parts, so the stored one is applied again.
    if (resize_mode != -1) resizeMode(resize_mode);
    core::SoundData::playSound(SOUND_START);
}

}  // namespace app::headband
