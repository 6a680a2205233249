#pragma once
// The sound player, all static. Effects play by file name, each name at most
// once per repeat interval; music plays as a list of channels that
// cross-fade: the newest rises towards `backgroundValue` while every older
// one sinks and is dropped at 0. The fades advance once per logic tick
// (`update`, called by the frame loop after the tick's "animation" and
// "update"); everything else runs when a caller asks. Sounds are found in
// the registry `config::SoundFiles`.

#include <string>
#include <vector>

#include "core/types/Function.h"
#include "core/types/Object.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "platform/Subscription.h"
#include "core/utils/Static.h"

namespace core {

class SoundData {
public:
    // Seconds of a full fade between volume 0 and 1; callers set it before
    // they start a track.
    static inline core::utils::Static<double> TIME_CHANGE{1};
    // The volume that the newest music channel fades towards while music is
    // on.
    static inline core::utils::Static<double> backgroundValue{1};
    static inline core::utils::Static<bool> enabled_sound{true};
    static inline core::utils::Static<bool> enabled_background{true};
    // Music paused: no fades, the newest channel silent.
    static inline core::utils::Static<bool> pause_background{false};
    // The playing music channels, oldest first, newest last.
    static inline core::utils::Static<std::vector<core::types::Ref<platform::SoundChannel>>> backgrounds_channel;
    // The file name last asked for by `playBackground`; "" after a music
    // channel ends or the music is cleared.
    static inline core::utils::Static<std::string> current_background;
    // The sound of the newest track.
    static inline core::utils::Static<core::types::Ref<platform::Sound>> current_sound;
    // Called whenever a music channel ends.
    static inline core::utils::Static<core::types::Ref<core::types::Function>> background_on_complete;
    // File name to the millisecond clock when the effect was last started.
    static inline core::utils::Static<core::types::Ref<core::types::Object>> sounds_interval;

    // Creates the repeat-guard table and listens for the stage's unload.
    static void init();
    // Plays an effect of `config::SoundFiles::sound`. False, playing
    // nothing, when effects are off or the name was started less than
    // `interval` seconds ago; otherwise true, also for a name without a row.
    static bool playSound(const std::string& name, double interval = 0.1, double volume = 1);
    // Starts a music track (from `background`, else from `sound`) on a new
    // channel at volume 0; ignored when the name is the current one.
    static void playBackground(const std::string& name,
                               const core::types::Ref<core::types::Function>& onComplete = nullptr);
    // The fades of one logic tick.
    static void update();
    static void soundPause(bool p);
    // Stops all music.
    static void clearBackground();
    // The stage's unload: stops listening for it and stops all music.
    static void unload();

    static bool set_enabledSound(bool b) { return enabled_sound = b; }
    static bool get_enabledSound() { return enabled_sound; }
    static bool set_enabledBackground(bool b) { return enabled_background = b; }
    static bool get_enabledBackground() { return enabled_background; }

    // Seconds since the effect was last started (counted from 0 for a name
    // never played).
    static double getSoundInterval(const std::string& name);
    // The newest channel's position as a part of the current sound's length;
    // 0 without channels.
    static double getBackgrounProgress();
    // The newest channel's position in seconds; 0 without channels.
    static double getBackgroundCurrentTime();
    static bool isBackgroundPlay() { return !backgrounds_channel.empty(); }
    // Makes one sound of every effect once, so that each is decoded.
    static void preloadSounds();

    // Every field back to its start value, the music stopped (for tests).
    static void resetStatics();

private:
    static void backgroundComplete();
    // The window's unload, listened to from `init` to `unload`.
    static inline core::utils::Static<platform::Subscription> unload_listener_;
};

}  // namespace core
