#include "modules/gpu/framework/BlendModes.h"

namespace modules::gpu::framework {

namespace {

SDL_BlendMode compose(SDL_BlendFactor src, SDL_BlendFactor dst) {
    // The alpha channel of the window is opaque and stays so; it follows the
    // over rule whatever the colour does.
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

SDL_BlendMode BlendModes::toSdl(platform::BlendMode mode) {
    using platform::BlendMode;
    static const SDL_BlendMode normal = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    static const SDL_BlendMode add = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
    // src * dst + dst * (1 - src alpha): the multiply of an opaque backdrop.
    static const SDL_BlendMode multiply = compose(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    // src + dst * (1 - src).
    static const SDL_BlendMode screen = compose(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR);
    // dst * (1 - src alpha), on colour and alpha alike: what "erase" falls
    // back to on a device that cannot make silhouettes (see DrawList).
    static const SDL_BlendMode erase =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    switch (mode) {
        case BlendMode::Add: return add;
        case BlendMode::Multiply: return multiply;
        case BlendMode::Screen: return screen;
        case BlendMode::Erase: return erase;
        default: return normal;
    }
}

}  // namespace modules::gpu::framework
