#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/TtfTextService.h"

using platform::TextFormat;
using platform::sdl::TtfTextService;

namespace {

// A file that cannot be opened gives an empty vector, which the caller has to check.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(TtfTextService, FamiliesFallBackOnTheirStandIns) {
    TtfTextService s;
    struct Case {
        const char* family;
        const char* expect;
    } cases[] = {{"Arial", "Liberation Sans"},           {"HelveticaNeue", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"}, {"times new roman", "Liberation Serif"},
                 {"Comic Whatever", "Liberation Sans"},  {"", "Liberation Sans"}};
    // The table also covers names in another case, unknown families and the empty name, the last
    // two falling back on the sans font.
    for (const auto& k : cases) EXPECT_EQ(s.resolve(k.family), k.expect) << k.family;

    double sans = s.measureRun("Arial", 20, "Hello world");
    double serif = s.measureRun("Times New Roman", 20, "Hello world");
    EXPECT_GT(sans, 60);
    EXPECT_GT(serif, 60);
    // Metric-compatible stand-ins: "Hello world" happens to take the same
    // width in both; capitals do not.
    EXPECT_NE(s.measureRun("Arial", 20, "WHAT MATTERS"), s.measureRun("Times New Roman", 20, "WHAT MATTERS"));
    EXPECT_EQ(s.measureRun("HelveticaNeue", 20, "Hello world"), sans);
    // Rounding at each size keeps the width from doubling exactly; the allowance is a tenth of the
    // smaller width, so 5% of the doubled one.
    EXPECT_NEAR(s.measureRun("Arial", 40, "Hello world"), 2 * sans, sans * 0.1);
    EXPECT_EQ(s.measureRun("Arial", 20, ""), 0);
    auto m = s.metrics("Arial", 20);
    EXPECT_GT(m.ascent, m.descent);
    EXPECT_GE(m.height, m.ascent + m.descent - 1);
}

// Registered bytes win over the stand-in; bytes that are no font are
// refused and change nothing.
TEST(TtfTextService, RegisteredFontsServeTheirFamily) {
    TtfTextService s;
    double before = s.measureRun("Arial", 20, "Hello world");
    EXPECT_FALSE(s.registerFont("Arial", {1, 2, 3, 4, 5}));
    EXPECT_FALSE(s.registerFont("Arial", {}));
    // The refused bytes must leave the measured width exactly as it was.
    EXPECT_EQ(s.measureRun("Arial", 20, "Hello world"), before);

    auto serif = readFile(std::string(TtfTextService::SYSTEM_FONT_DIR) + "LiberationSerif-Regular.ttf");
    ASSERT_FALSE(serif.empty());
    ASSERT_TRUE(s.registerFont("Arial", serif));
    EXPECT_EQ(s.resolve("Arial"), "Arial");
    EXPECT_EQ(s.measureRun("Arial", 20, "Hello world"), s.measureRun("Times New Roman", 20, "Hello world"));
}

TEST(TtfTextService, RunsAreDrawnInTheirColour) {
    TtfTextService s;
    auto run = s.renderRun("Arial", 24, "Hi", 0xFF0000);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->height(), int(s.metrics("Arial", 24).height));
    EXPECT_GE(run->width(), int(s.measureRun("Arial", 24, "Hi")));
    int covered = 0;
    for (int y = 0; y < run->height(); ++y)
        for (int x = 0; x < run->width(); ++x) {
            uint32_t p = run->getPixel32(x, y);
            // Pixels are 0xAARRGGBB; with alpha 0 the colour means nothing, so they are passed
            // over.
            if (p >> 24 == 0) continue;
            ++covered;
            EXPECT_EQ(p & 0xFFFF, 0u);
            // Edge pixels are partly transparent and may lose a little red to rounding, hence a
            // bound below 0xFF.
            EXPECT_GT((p >> 16) & 0xFF, 0xF0u);
        }
    // Without this, a fully transparent bitmap would pass the loop.
    EXPECT_GT(covered, 40);
    EXPECT_FALSE(s.renderRun("Arial", 24, "", 0));
    // Sizes beyond the largest are drawn at the largest.
    EXPECT_EQ(s.measureRun("Arial", 1e9, "x"), s.measureRun("Arial", 512, "x"));
    TextFormat f;
    EXPECT_GT(s.layout("two words", f, 0).textWidth, 0);
}
