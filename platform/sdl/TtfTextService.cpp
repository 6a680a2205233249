/*
 * Measures and renders runs of text with fonts opened from bytes held in memory. Measuring,
 * metrics and rendering all go through font(), which finds the family's face, loading a system one
 * on first need, then opens it at the wanted pixel size and caches the result. Open fonts go on
 * reading their face's bytes, so those bytes must stay until closeFace() has run. If SDL_ttf fails
 * to start, registration is refused, widths are 0 and pictures are null.
 */
#include "platform/sdl/TtfTextService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/utils/Trace.h"

namespace platform::sdl {

using core::types::Ref;

namespace {

constexpr const char* SANS = "Liberation Sans";
constexpr const char* SERIF = "Liberation Serif";
constexpr int MAX_SIZE = 512;

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

int pixelSize(double size) {
    if (!std::isfinite(size)) return 1;
    return int(std::clamp(std::lround(size), 1L, long(MAX_SIZE)));
}

}  // namespace

TtfTextService::TtfTextService() {
    ready_ = TTF_Init() == 0;
    if (!ready_) TRACE("text service without fonts: ", TTF_GetError());
}

TtfTextService::~TtfTextService() {
    // Fonts must be closed while the library is still up, so TTF_Quit comes last.
    for (auto& [name, f] : faces_) closeFace(*f);
    faces_.clear();
    if (ready_) TTF_Quit();
}

void TtfTextService::closeFace(Face& f) {
    for (auto& [size, font] : f.sizes) TTF_CloseFont(font);
    f.sizes.clear();
}

bool TtfTextService::registerFont(const std::string& family, std::vector<uint8_t> bytes) {
    if (!ready_ || bytes.empty()) return false;
    // Bytes that do not open as a font are refused whole.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(std::min<size_t>(bytes.size(), INT32_MAX)));
    // The 1 hands the stream to SDL_ttf, which frees it with the font, or at once when opening
    // fails.
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 12) : nullptr;
    if (!probe) {
        TRACE("font bytes for \"", family, "\" refused: ", TTF_GetError());
        return false;
    }
    TTF_CloseFont(probe);
    auto f = std::make_unique<Face>();
    f->bytes = std::move(bytes);
    auto it = faces_.find(family);
    // This invalidates every TTF_Font pointer taken from the old face. It has to come before the
    // assignment below, which destroys the bytes those fonts read.
    if (it != faces_.end()) closeFace(*it->second);
    faces_[family] = std::move(f);
    return true;
}

std::string TtfTextService::resolve(const std::string& family) {
    // A registered name must match exactly; only the fallback ignores case, so an unregistered
    // "TIMES" gives "Liberation Serif".
    if (faces_.count(family)) return family;
    static const char* serif[] = {"times new roman", "times", "liberation serif", "serif"};
    std::string l = lower(family);
    for (const char* s : serif)
        if (l == s) return SERIF;
    return SANS;
}

bool TtfTextService::loadSystemFace(const std::string& family) {
    std::string file = std::string(SYSTEM_FONT_DIR) + (family == SERIF ? "LiberationSerif" : "LiberationSans") +
                       "-Regular.ttf";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !bytes.empty() && registerFont(family, std::move(bytes));
}

TtfTextService::Face* TtfTextService::face(const std::string& family) {
    if (!ready_) return nullptr;
    std::string name = resolve(family);
    auto it = faces_.find(name);
    if (it != faces_.end()) return it->second.get();
    // A name that failed once is remembered, so the disk is not read again on each request.
    // Registering that name later still works, because faces_ is searched first.
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) {
        if (loadSystemFace(name)) return faces_[name].get();
        missing_.push_back(name);
        TRACE("no font for \"", family, "\"");
    }
    // Any font rather than none.
    return faces_.empty() ? nullptr : faces_.begin()->second.get();
}

TTF_Font* TtfTextService::font(const std::string& family, double size) {
    Face* f = face(family);
    if (!f) return nullptr;
    int px = pixelSize(size);
    auto it = f->sizes.find(px);
    if (it != f->sizes.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(f->bytes.data(), int(std::min<size_t>(f->bytes.size(), INT32_MAX)));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) {
        TRACE("font size ", px, " failed: ", TTF_GetError());
        return nullptr;
    }
    f->sizes[px] = font;
    return font;
}

double TtfTextService::measureRun(const std::string& family, double size, std::string_view text) {
    TTF_Font* f = text.empty() ? nullptr : font(family, size);
    int w = 0, h = 0;
    // The copy supplies the terminating zero that a string_view need not have.
    if (!f || TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return 0;
    return w;
}

TextService::Metrics TtfTextService::metrics(const std::string& family, double size) {
    TTF_Font* f = font(family, size);
    if (!f) return {};
    // SDL_ttf gives the descent as a negative offset below the baseline; negated, -3 becomes a
    // depth of 3.
    return {double(TTF_FontAscent(f)), double(-TTF_FontDescent(f)), double(TTF_FontHeight(f))};
}

Ref<BitmapData> TtfTextService::renderRun(const std::string& family, double size, std::string_view text,
                                          uint32_t rgb) {
    TTF_Font* f = text.empty() ? nullptr : font(family, size);
    if (!f) return {};
    // 0x3366CC splits into 0x33, 0x66 and 0xCC; the top byte of rgb is ignored.
    SDL_Color color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::string(text).c_str(), color);
    if (!s) return {};
    // A surface already in this format is used as it is, so the frees below must tell the two
    // cases apart.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Ref<BitmapData> out;
    if (argb) {
        out = core::types::make<BitmapData>(argb->w, argb->h);
        if (!out->empty()) {
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                // Pitch counts bytes and may include padding, so the source advances by pitch and
                // the target by its width in pixels. The rendered pixels carry straight alpha and
                // are premultiplied on the way.
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              size_t(y) * argb->pitch);
                uint32_t* dst = out->pixels() + size_t(y) * out->width();
                for (int x = 0; x < argb->w; ++x) dst[x] = BitmapData::premultiply(row[x]);
            }
            SDL_UnlockSurface(argb);
            out->touch();
        }
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace platform::sdl
