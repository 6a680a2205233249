#pragma once
// The SDL2_mixer and SDL2_image functions this program calls, looked up in
// the libraries opened on first use (`get`), not linked: the mixer brings
// a score of decoders, synthesisers and sound-server clients, the image
// library its own decoders, and the first frame needs none of them. Each
// library stays loaded for the whole run. Their errors are SDL's own
// (`SDL_GetError`).

#include <SDL_image.h>
#include <SDL_mixer.h>

namespace platform::sdl {

struct MixerLibrary {
    // Opened and every function found.
    bool loaded = false;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
    decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects = nullptr;

    // The library, opened at the first call (thread-safe); `loaded` is
    // false, with a trace line, when it cannot be.
    static const MixerLibrary& get();
};

struct ImageLibrary {
    bool loaded = false;
    decltype(&::IMG_Load_RW) Load_RW = nullptr;

    static const ImageLibrary& get();
};

}  // namespace platform::sdl
