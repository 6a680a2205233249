#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestDisplayList.h"
#include "platform/DisplayList.h"
#include "platform/TextService.h"

using core::types::make;
using core::types::Ref;
using namespace platform;

namespace {

// Every character is half the size wide; a line is the size high.
class FixedTextService : public TextService {
public:
    bool registerFont(const std::string&, std::vector<uint8_t>) override { return true; }
    double measureRun(const std::string&, double size, std::string_view text) override {
        double n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n * size / 2;
    }
    Metrics metrics(const std::string&, double size) override { return {size * 0.8, size * 0.2, size}; }
    Ref<BitmapData> renderRun(const std::string& f, double size, std::string_view text, uint32_t rgb) override {
        ++runs;
        return make<BitmapData>(int(measureRun(f, size, text)), int(size), true, 0xFF000000u | rgb);
    }
    int runs = 0;
};

std::vector<std::string> lines(const TextLayout& l) {
    std::vector<std::string> out;
    for (auto& line : l.lines) out.push_back(line.text);
    return out;
}

}  // namespace

// Lines break at line breaks and wrap between words to the box less its
// two gutters (here 10 px characters in a box 64 wide: 6 characters a
// line); a word too wide alone is cut.
TEST(TextService, LayoutWrapsToTheBox) {
    FixedTextService s;
    TextFormat f;
    f.size = 20;
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> expect;
    } cases[] = {
        {"ab cd ef gh", 64, {"ab cd", "ef gh"}},
        {"abc\ndef\r\nghi\rj", 64, {"abc", "def", "ghi", "j"}},
        {"abcdefghijklmn", 64, {"abcdef", "ghijkl", "mn"}},
        {"ab   cd", 64, {"ab", "cd"}},
        {"ab  c", 64, {"ab  c"}},
        {"ab cd ef gh", 0, {"ab cd ef gh"}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 64,
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"a\n\nb", 64, {"a", "", "b"}},
    };
    for (const auto& k : cases) {
        TextLayout l = s.layout(k.text, f, k.width);
        EXPECT_EQ(lines(l), k.expect) << k.text;
    }
    TextLayout l = s.layout("ab cd ef gh", f, 64);
    EXPECT_EQ(l.textWidth, 50);
    EXPECT_EQ(l.textHeight, 40);
    EXPECT_EQ(s.layout("", f, 64).textHeight, 0);
}

// Lines sit inside the gutter, aligned in the box, and are cut at its foot.
TEST(TextService, RenderAlignsLinesInTheBox) {
    FixedTextService s;
    TextFormat f;
    f.size = 10;
    f.color = 0xFF0000;
    struct Case {
        TextAlign align;
        int firstX;
    } cases[] = {{TextAlign::Left, 2}, {TextAlign::Center, 40}, {TextAlign::Right, 78}};
    for (const auto& k : cases) {
        f.align = k.align;
        TextLayout l = s.layout("abcd\nefgh\nijkl", f, 100);
        auto img = s.render(l, f, 100, 25, 1);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 100);
        EXPECT_EQ(img->getPixel32(k.firstX, 2), 0xFFFF0000u);
        EXPECT_EQ(img->getPixel32(k.firstX - 1, 2), 0u);
        EXPECT_EQ(img->getPixel32(k.firstX + 19, 2), 0xFFFF0000u);
        EXPECT_EQ(img->getPixel32(k.firstX + 20, 2), 0u);
        EXPECT_EQ(img->getPixel32(k.firstX, 1), 0u);
    }
    // Twice the scale: twice the pixels, same layout.
    f.align = TextAlign::Left;
    auto big = s.render(s.layout("abcd", f, 100), f, 100, 25, 2);
    EXPECT_EQ(big->width(), 200);
    EXPECT_EQ(big->height(), 50);
    EXPECT_EQ(big->getPixel32(4, 4), 0xFFFF0000u);
    EXPECT_EQ(big->getPixel32(43, 4), 0xFFFF0000u);
    EXPECT_EQ(big->getPixel32(44, 4), 0u);
    EXPECT_FALSE(s.render(s.layout("abcd", f, 100), f, 0, 25, 1));
    EXPECT_FALSE(s.render(s.layout("abcd", f, 100), f, NAN, 25, 1));
    // A box too large for a picture draws nothing rather than failing.
    auto huge = s.render(s.layout("abcd", f, 100), f, 1e15, 1e15, 1);
    EXPECT_TRUE(!huge || huge->empty());
}

// A field measures with the service in force, once per change.
TEST(DisplayText, MeasuresThroughTheService) {
    TestDisplayList list;
    auto t = list.createTextField();
    t->setText("ab cd");
    EXPECT_EQ(t->textWidth(), 0);  // no service
    FixedTextService s;
    TextService* old = TextService::install(&s);
    TextFormat f;
    f.size = 20;
    t->setFormat(f);
    t->setWidth(44);
    EXPECT_EQ(t->textWidth(), 20);
    EXPECT_EQ(t->textHeight(), 40);
    t->setWidth(1000);
    EXPECT_EQ(t->textWidth(), 50);
    EXPECT_EQ(t->textHeight(), 20);
    TextService::install(old);
}
