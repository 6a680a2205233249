/*
 * Turns picture bytes into RGBA bitmap data in steps that may each refuse: the check by `admit`,
 * the library's decoding, a comparison of the two sizes, and the conversion. A refusal at any step
 * gives null.
 */
#include "platform/sdl/SdlBitmapDecoder.h"

#include <SDL.h>

#include <climits>

#include "core/utils/Trace.h"
#include "platform/sdl/SdlLibraries.h"

namespace platform::sdl {

using core::types::Ref;

Ref<BitmapData> SdlBitmapDecoder::decode(const uint8_t* bytes, std::size_t size, int64_t maxPixels) {
    const auto declared = admit(bytes, size, maxPixels);
    // SDL takes the length as an int, so a larger size would be cut.
    if (!declared || size > std::size_t(INT_MAX)) return nullptr;
    const ImageLibrary& img = ImageLibrary::get();
    if (!img.loaded) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    if (!rw) return nullptr;
    // The 1 makes the library close `rw`, also on failure; closing it here again would be a double
    // free.
    SDL_Surface* loaded = img.Load_RW(rw, 1);
    if (!loaded) {
        TRACE("picture could not be decoded: ", SDL_GetError());
        return nullptr;
    }
    Ref<BitmapData> out;
    // The decoder must agree with the header that was checked.
    if (loaded->w != declared->width || loaded->h != declared->height) {
        TRACE("picture refused: its header and its pixels disagree on the size");
    } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
        if (SDL_LockSurface(rgba) == 0) {
            // The pitch goes along because rows may be padded.
            out = BitmapData::fromRGBA(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
    } else {
        TRACE("picture could not be converted: ", SDL_GetError());
    }
    SDL_FreeSurface(loaded);
    if (out && out->empty()) out = nullptr;
    return out;
}

}  // namespace platform::sdl
