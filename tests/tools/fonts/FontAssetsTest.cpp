// The embedded faces are real fonts that the text rasteriser opens from
// memory, and every family the texts ask for finds one of them.

#include "config/FontAssets.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

using config::FontAsset;
using config::FontAssets;

namespace {

class Fonts : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(Fonts, EveryFaceOpensFromMemoryAsWhatItClaims) {
    ASSERT_EQ(FontAssets::all().size(), 2u);
    for (const FontAsset& f : FontAssets::all()) {
        TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(f.data, int(f.size)), 1, 20);
        ASSERT_NE(font, nullptr) << f.family << ": " << TTF_GetError();
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), f.family);
        EXPECT_EQ(std::string(TTF_FontFaceStyleName(font)), f.bold ? "Bold" : "Regular");
        // Texts of the game draw with it: digits, letters, "%" and "!".
        int w = 0, h = 0;
        ASSERT_EQ(TTF_SizeUTF8(font, "Level 10% Warning!", &w, &h), 0);
        EXPECT_GT(w, 100);
        EXPECT_GE(h, 20);
        for (Uint16 ch : {Uint16('0'), Uint16('W'), Uint16('%'), Uint16('!')})
            EXPECT_TRUE(TTF_GlyphIsProvided(font, ch)) << f.family << " " << char(ch);
        TTF_CloseFont(font);
    }
}

TEST(FontAssetsFamilies, TextFamiliesMapToEmbeddedFaces) {
    struct Case {
        const char* asked;
        std::string_view family;
    } cases[] = {
        {"HelveticaNeue", FontAssets::SANS},   {"Arial", FontAssets::SANS},
        {"", FontAssets::SANS},                {"Times New Roman", FontAssets::SERIF},
        {"Liberation Serif", FontAssets::SERIF}, {"Comic Sans", FontAssets::SANS},
        {"times new roman", FontAssets::SANS},
    };
    for (const Case& c : cases) {
        const FontAsset& f = FontAssets::forFamily(c.asked);
        EXPECT_EQ(f.family, c.family) << c.asked;
        EXPECT_FALSE(f.bold) << c.asked;
    }
    // Only regular faces: no text is bold.
    EXPECT_FALSE(FontAssets::find(FontAssets::SANS, true));
    EXPECT_FALSE(FontAssets::find(FontAssets::SERIF, true));
}

}  // namespace
