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
    ASSERT_EQ(FontAssets::all().size(), 4u);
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
        bool bold;
        std::string_view family;
    } cases[] = {
        {"HelveticaNeue", false, FontAssets::SANS},   {"HelveticaNeue", true, FontAssets::SANS},
        {"Arial", false, FontAssets::SANS},           {"", false, FontAssets::SANS},
        {"Times New Roman", false, FontAssets::SERIF}, {"Times New Roman", true, FontAssets::SERIF},
        {"Liberation Serif", false, FontAssets::SERIF}, {"Comic Sans", false, FontAssets::SANS},
        {"times new roman", false, FontAssets::SANS},
    };
    for (const Case& c : cases) {
        const FontAsset& f = FontAssets::forFamily(c.asked, c.bold);
        EXPECT_EQ(f.family, c.family) << c.asked;
        EXPECT_EQ(f.bold, c.bold) << c.asked;
    }
}

}  // namespace
