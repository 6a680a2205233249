/*
 * Fills two tables of function pointers by name from shared libraries, each on its first request
 * and independently of the other, so one can fail while the other works.
 */
#include "platform/sdl/SdlLibraries.h"

#include "platform/dl/SharedLibrary.h"

namespace platform::sdl {

namespace {

MixerLibrary openMixer() {
    MixerLibrary m;
    platform::dl::SharedLibrary lib("libSDL2_mixer-2.0.so.0", "sound");
    // A pointer added to the struct needs its own lookup before the completeness check; without
    // one it stays null although `loaded` is true.
    lib.find(m.OpenAudio, "Mix_OpenAudio");
    lib.find(m.QuerySpec, "Mix_QuerySpec");
    lib.find(m.CloseAudio, "Mix_CloseAudio");
    lib.find(m.AllocateChannels, "Mix_AllocateChannels");
    lib.find(m.ChannelFinished, "Mix_ChannelFinished");
    lib.find(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    lib.find(m.FreeChunk, "Mix_FreeChunk");
    lib.find(m.PlayChannel, "Mix_PlayChannel");
    lib.find(m.Playing, "Mix_Playing");
    lib.find(m.HaltChannel, "Mix_HaltChannel");
    lib.find(m.Pause, "Mix_Pause");
    lib.find(m.Resume, "Mix_Resume");
    lib.find(m.Volume, "Mix_Volume");
    lib.find(m.RegisterEffect, "Mix_RegisterEffect");
    lib.find(m.UnregisterAllEffects, "Mix_UnregisterAllEffects");
    // One missing name discards the pointers already found, so callers get a full table or an
    // empty one.
    if (!lib.complete()) return MixerLibrary{};
    m.loaded = true;
    return m;
}

ImageLibrary openImage() {
    ImageLibrary i;
    platform::dl::SharedLibrary lib("libSDL2_image-2.0.so.0", "pictures");
    lib.find(i.Load_RW, "IMG_Load_RW");
    if (!lib.complete()) return ImageLibrary{};
    i.loaded = true;
    return i;
}

}  // namespace

const MixerLibrary& MixerLibrary::get() {
    // A failed attempt is kept too: later calls return the same empty table without retrying.
    static const MixerLibrary m = openMixer();
    return m;
}

const ImageLibrary& ImageLibrary::get() {
    static const ImageLibrary i = openImage();
    return i;
}

}  // namespace platform::sdl
