/*
 * Drives one play through its mixer until it ends or is stopped, whichever comes first. Calls to
 * the mixer go through live(), which gives null once the play is over or another mixer is in
 * force; volume changes are still kept then.
 */
#include "platform/SoundChannel.h"

#include <cmath>

#include "platform/Sound.h"
#include "platform/SoundMixer.h"

namespace platform {

namespace {

constexpr double VOLUME_STEPS = 1e9;

}  // namespace

double SoundChannel::keptVolume(double volume) {
    if (!(volume > 0)) return 0;  // NaN too
    if (volume >= 1) return 1;
    // For example, 0.1 + 0.2 gives 0.30000000000000004, which is kept as 0.3.
    return std::round(volume * VOLUME_STEPS) / VOLUME_STEPS;
}

SoundChannel::SoundChannel(core::types::Ref<Sound> sound, SoundMixer* mixer, double volume)
    : sound_(std::move(sound)), mixer_(mixer), volume_(keptVolume(volume)) {}

SoundMixer* SoundChannel::live() const {
    if (id_ < 0 || ended_ || stopped_ || SoundMixer::current() != mixer_) return nullptr;
    return mixer_;
}

void SoundChannel::setVolume(double volume) {
    volume_ = keptVolume(volume);
    if (SoundMixer* m = live()) m->setVolume(id_, volume_);
}

double SoundChannel::position() const {
    if (stopped_) return stoppedAt_;
    if (ended_) return sound_->length();
    SoundMixer* m = live();
    return m ? m->position(id_) : 0;
}

void SoundChannel::stop() {
    if (stopped_ || ended_) return;
    // The mixer lets go of the channel here; it may be the last holder.
    core::types::Ref<SoundChannel> keep(this);
    // Position and mixer are both read before the flag is set: afterwards position() returns
    // `stoppedAt_` and live() returns null.
    stoppedAt_ = position();
    SoundMixer* m = live();
    stopped_ = true;
    if (m) m->stop(id_);
}

void SoundChannel::pause() {
    if (SoundMixer* m = live()) m->pause(id_);
}

void SoundChannel::resume() {
    if (SoundMixer* m = live()) m->resume(id_);
}

void SoundChannel::complete() {
    if (stopped_ || ended_) return;
    // Set before the handler runs, so a stop() from inside it does nothing.
    ended_ = true;
    // The handler may clear or replace itself.
    auto handler = onComplete;
    if (handler) handler();
}

}  // namespace platform
