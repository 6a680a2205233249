/*
 * Plays short sounds with a minimum gap between repeats, and background tracks that cross-fade. A
 * new track joins the end of backgrounds_channel at volume 0; each update call then raises the
 * last channel and lowers the earlier ones until they are dropped. The fades therefore need update
 * to be called regularly. When a track ends by itself, its name is cleared and the stored callback
 * runs.
 */
#include "core/SoundData.h"

#include <algorithm>

#include "config/Options.h"
#include "config/SoundFiles.h"
#include "core/utils/ClassUtils.h"
#include "core/utils/MathUtils.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/Trace.h"
#include "platform/Stage.h"

namespace core {

using config::SoundFiles;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;
using core::utils::ClassUtils;
using platform::Sound;
using platform::SoundChannel;

namespace {

// A new sound of the asset class in a registry row; null without one.
Ref<Sound> newSound(const Value& row) {
    auto cls = row.as<Class>();
    if (!cls) return nullptr;
    return ClassUtils::createInstance(cls).as<Sound>();
}

Value lookUp(const Ref<Object>& table, const std::string& name) {
    return table ? table->get(name) : Value();
}

// The callback goes first, so that stopping a channel cannot be taken for a track that reached its
// end.
void drop(const Ref<SoundChannel>& channel) {
    channel->onComplete = nullptr;
    channel->stop();
}

}  // namespace

void SoundData::init() {
    sounds_interval = make<Object>();
    if (platform::Stage* stage = platform::Stage::current())
        unload_listener_ = stage->listen(platform::Stage::UNLOAD, [](const Value&) { unload(); });
}

bool SoundData::playSound(const std::string& name, double interval, double volume) {
    if (!enabled_sound) return false;
    if (!sounds_interval) sounds_interval = make<Object>();
    const double last = sounds_interval->get(name, 0).toNumber();
    const double now = core::utils::TimeUtils::getTime();
    // The interval is in seconds and the clock in milliseconds: with 0.5, a sound last played at
    // 10000 is refused at 10300 and accepted at 10500.
    if (now - last < interval * 1000) return false;
    sounds_interval->set(name, now);
    if (Ref<Sound> sound = newSound(lookUp(SoundFiles::sound, name))) sound->play(volume);
    return true;
}

void SoundData::playBackground(const std::string& name, const Ref<Function>& onComplete) {
    // Asking for the current track again neither restarts it nor replaces its callback.
    if (name == current_background) return;
    current_background = name;
    Value row = lookUp(SoundFiles::background, name);
    if (row.isNull()) row = lookUp(SoundFiles::sound, name);
    Ref<Sound> sound = newSound(row);
    if (!sound) return;
    current_sound = sound;
    Ref<SoundChannel> channel = sound->play(0);
    if (channel) {
        channel->onComplete = &SoundData::backgroundComplete;
        backgrounds_channel.push_back(channel);
    } else {
        TRACE("sound: ", name, " cannot play");
    }
    background_on_complete = onComplete;
}

void SoundData::backgroundComplete() {
    // Cleared before the callback runs, so that the callback can start the same track again;
    // playBackground would otherwise return at once.
    current_background = "";
    // The callback may start a track and so replace itself.
    Ref<Function> callback = background_on_complete;
    if (callback) callback->call();
}

void SoundData::update() {
    if (pause_background) return;
    const double step = config::Options::IFPS / TIME_CHANGE;
    const int newest = int(backgrounds_channel.size()) - 1;
    // Runs from the end down, so that erasing a channel does not shift those still to be visited.
    for (int i = newest; i >= 0; --i) {
        Ref<SoundChannel> channel = backgrounds_channel[i];
        const double volume = channel->volume();
        if (i != newest) {
            if (volume > 0) {
                // With a step of 0.1, an old track at 0.25 goes to 0.15, 0.05 and 0, and the call
                // after that drops it. The cap makes a lowered backgroundValue act on fading
                // tracks at once.
                channel->setVolume(std::min(std::max(volume - step, 0.0), std::max(backgroundValue.get(), 0.0)));
            } else {
                drop(channel);
                backgrounds_channel.erase(backgrounds_channel.begin() + i);
            }
            continue;
        }
        // The newest track is kept even at volume 0, so that enabling the background again can
        // bring it back.
        const double target = enabled_background ? backgroundValue.get() : 0;
        const double next = core::utils::MathUtils::transform(volume, target, step);
        if (next != volume) channel->setVolume(next);
    }
}

void SoundData::soundPause(bool p) {
    if (pause_background == p) return;
    pause_background = p;
    if (!p || !enabled_background || backgrounds_channel.empty()) return;
    // While paused, update does nothing and so cannot finish a fade: the older tracks are dropped
    // here and the newest is muted, not stopped. After the pause, update raises it again from 0.
    while (backgrounds_channel.size() > 1) {
        Ref<SoundChannel> oldest = backgrounds_channel.front();
        backgrounds_channel.erase(backgrounds_channel.begin());
        drop(oldest);
    }
    backgrounds_channel.back()->setVolume(0);
}

void SoundData::clearBackground() {
    current_background = "";
    // The list is emptied before any channel is stopped, so the store no longer holds a channel
    // that is being dropped.
    std::vector<Ref<platform::SoundChannel>> channels = std::move(backgrounds_channel);
    backgrounds_channel.clear();
    for (const auto& channel : channels) drop(channel);
}

void SoundData::unload() {
    unload_listener_.cancel();
    clearBackground();
}

double SoundData::getSoundInterval(const std::string& name) {
    const double last = sounds_interval ? sounds_interval->get(name, 0).toNumber() : 0;
    return (core::utils::TimeUtils::getTime() - last) / 1000;
}

double SoundData::getBackgrounProgress() {
    if (backgrounds_channel.empty() || !current_sound) return 0;
    const double length = current_sound->length();
    // A position of 30000 in a length of 120000 gives 0.25; a length of zero gives 0 instead of a
    // division by it.
    return length > 0 ? backgrounds_channel.back()->position() / length : 0;
}

double SoundData::getBackgroundCurrentTime() {
    if (backgrounds_channel.empty()) return 0;
    return backgrounds_channel.back()->position() / 1000;
}

void SoundData::preloadSounds() {
    if (!SoundFiles::sound) return;
    // Each sound is made and let go at once; nothing is played or kept here.
    for (const Value& row : SoundFiles::sound->items()) newSound(row);
}

void SoundData::resetStatics() {
    // Must come before the reset, which empties the channel list that unload needs to stop the
    // tracks.
    unload();
    core::utils::Statics::reset(TIME_CHANGE, backgroundValue, enabled_sound, enabled_background, pause_background,
                                backgrounds_channel, current_background, current_sound, background_on_complete,
                                sounds_interval);
}

}  // namespace core
