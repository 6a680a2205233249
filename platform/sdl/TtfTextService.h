#pragma once
// The text service on SDL2_ttf (FreeType). Fonts come from the bytes
// registered for a family; the families nobody registered fall back on the
// Liberation fonts installed on the system (Liberation Sans for "Arial",
// "Helvetica" and "HelveticaNeue", Liberation Serif for "Times New Roman"
// and "Times", Liberation Sans for any other). Sizes are whole pixels: a
// size is rounded to the nearest one.
//
// SDL2_ttf needs no window; the service may be used before the stage is
// open and on a machine without a display.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/TextService.h"

namespace platform::sdl {

class TtfTextService : public TextService {
public:
    // Where the system fonts are looked for.
    static constexpr const char* SYSTEM_FONT_DIR = "/usr/share/fonts/truetype/liberation/";

    TtfTextService();
    ~TtfTextService() override;
    TtfTextService(const TtfTextService&) = delete;
    TtfTextService& operator=(const TtfTextService&) = delete;

    bool registerFont(const std::string& family, std::vector<uint8_t> bytes) override;
    double measureRun(const std::string& family, double size, std::string_view text) override;
    Metrics metrics(const std::string& family, double size) override;
    core::types::Ref<BitmapData> renderRun(const std::string& family, double size, std::string_view text,
                                           uint32_t rgb) override;

    // The family whose bytes serve `family` ("Liberation Sans" for "Arial"
    // unless "Arial" itself was registered).
    std::string resolve(const std::string& family);

private:
    struct Face {
        std::vector<uint8_t> bytes;
        std::map<int, TTF_Font*> sizes;
    };

    TTF_Font* font(const std::string& family, double size);
    Face* face(const std::string& family);
    bool loadSystemFace(const std::string& family);
    static void closeFace(Face& f);

    bool ready_ = false;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::vector<std::string> missing_;
};

}  // namespace platform::sdl
