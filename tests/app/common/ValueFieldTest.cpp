/*
 * Checks how a ValueField turns text into a row of glyph clips, with stub clips of a fixed 20 by
 * 30 so that each expected position is a plain sum. The field learns its glyph class from the one
 * glyph its builder places; setText then puts a single row clip into the field, one glyph per
 * character, and the glyph's frame shows which character it is. The table test covers alignment,
 * spacing and labels, and the last test reaches the same row through setValue.
 */
#include "app/common/ValueField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display/clip/clip_frame/FrameItemDynamic.h"
#include "core/display/clip/clip_frame/Position.h"
#include "core/types/Array.h"

namespace {

using app::common::ValueField;
using core::display::Clip;
using core::display::clip::clip_frame::FrameItemDynamic;
using core::display::clip::clip_frame::Position;
using core::types::Array;
using core::types::make;
using core::types::Ref;

// A node 20 wide and 30 high: an empty child at its far corner.
class Block : public Clip {
    TOL_NODE(Block, Clip)

protected:
    Block() = default;
    void constructor() {
        auto corner = Clip::create<Clip>();
        corner->set_x(20);
        corner->set_y(30);
        addChild(corner);
    }
};

// A character clip: frames 0 to 9 the digits, frame 10 labelled "."; a
// block on every frame.
void glyphBuilder(Clip* c) {
    // A clip that already has frames is left alone, so a repeated call adds no second block.
    if (c->get_frames()) return;
    c->setFrameLabel(10, ".");
    auto item = make<FrameItemDynamic>(Clip::classOf<Block>(), make<Array>(), "block", "normal");
    item->addPosition(0, make<Position>(0, 0, 0, 1, 1, 1, 0));
    // The block spans all eleven frames, so a glyph is 20 wide whatever it shows and the expected
    // x values depend only on its place in the text.
    c->addInFrames(0, 10, item);
}
class Glyph : public Clip {
    TOL_NODE(Glyph, Clip, glyphBuilder)

protected:
    Glyph() = default;
};

// A number field whose builder places one glyph.
void fieldBuilder(Clip* c) {
    if (c->get_frames()) return;
    auto item = make<FrameItemDynamic>(Clip::classOf<Glyph>(), make<Array>(), "digit", "normal");
    item->addPosition(0, make<Position>(0, 0, 0, 1, 1, 1, 0));
    c->addInFrames(0, 0, item);
}
class Field : public ValueField {
    TOL_NODE(Field, ValueField, fieldBuilder)

protected:
    Field() = default;
};

// `row_x` is the row's x inside the field, while `xs` are the glyphs' x inside the row. `xs` and
// `frames` need one entry per character.
struct FieldCase {
    const char* name;
    std::string text;
    int align;
    double spacing;
    double row_x;
    std::vector<double> xs;
    std::vector<int> frames;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class ValueFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ValueFieldTest, CharactersSideBySideAlignedOnTheOrigin) {
    const FieldCase& c = GetParam();
    auto field = Clip::create<Field>();
    // The builder's glyph gave the class and went.
    EXPECT_EQ(field->get_numChildren(), 0);
    ASSERT_TRUE(field->get_number_class());
    EXPECT_EQ(field->get_number_class()->name, "Glyph");
    field->set_align(c.align);
    field->setText(c.text, c.spacing);
    ASSERT_EQ(field->get_numChildren(), 1);
    Ref<Clip> row = field->getChildAt(0);
    // The row is shifted by its own width: "120" is 60 wide, so it stands at -30 centred, -60
    // right-aligned and 0 left-aligned. Vertically it is centred in every case, half of 30 above
    // the origin.
    EXPECT_DOUBLE_EQ(row->get_x(), c.row_x);
    EXPECT_DOUBLE_EQ(row->get_y(), -15);
    // Fatal on a mismatch, because the loop below indexes `xs` and `frames` by child number.
    ASSERT_EQ(row->get_numChildren(), int(c.xs.size()));
    for (int i = 0; i < row->get_numChildren(); ++i) {
        EXPECT_DOUBLE_EQ(row->getChildAt(i)->get_x(), c.xs[i]) << i;
        EXPECT_EQ(row->getChildAt(i)->get_currentFrame(), c.frames[i]) << i;
    }
    // Drawn again: one row, the old one gone.
    field->setText(c.text, c.spacing);
    EXPECT_EQ(field->get_numChildren(), 1);
    // `row` still holds the old clip, so the new one cannot reuse its address and pass for it.
    EXPECT_NE(field->getChildAt(0), row);
}

// With a spacing of 5 each glyph stands at the row's width so far plus 5: 0 + 5, 25 + 5, 50 + 5.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ValueFieldTest,
    ::testing::Values(FieldCase{"zero_centre", "0", ValueField::ALIGN_CENTER, 0, -10, {0}, {0}},
                      FieldCase{"zero_right", "0", ValueField::ALIGN_RIGHT, 0, -20, {0}, {0}},
                      FieldCase{"zero_left", "0", ValueField::ALIGN_LEFT, 0, 0, {0}, {0}},
                      FieldCase{"120_centre", "120", ValueField::ALIGN_CENTER, 0, -30, {0, 20, 40}, {1, 2, 0}},
                      FieldCase{"120_right", "120", ValueField::ALIGN_RIGHT, 0, -60, {0, 20, 40}, {1, 2, 0}},
                      FieldCase{"120_left", "120", ValueField::ALIGN_LEFT, 0, 0, {0, 20, 40}, {1, 2, 0}},
                      // The row's bounds hold its origin: the first character
                      // stands at the spacing.
                      FieldCase{"120_spaced", "120", ValueField::ALIGN_LEFT, 5, 0, {5, 30, 55}, {1, 2, 0}},
                      // A labelled character, and one without a label (frame 0).
                      FieldCase{"labelled_and_unlabelled", "1.x", ValueField::ALIGN_LEFT, 0, 0, {0, 20, 40},
                                {1, 10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ValueFieldValue, SetValueWritesTheNumberInDecimal) {
    auto field = Clip::create<Field>();
    field->setValue(120);
    EXPECT_EQ(field->getChildAt(0)->get_numChildren(), 3);
    field->setValue(0);
    EXPECT_EQ(field->getChildAt(0)->get_numChildren(), 1);
    field->setValue(-7);
    // "-" has no label: frame 0.
    EXPECT_EQ(field->getChildAt(0)->getChildAt(0)->get_currentFrame(), 0);
    EXPECT_EQ(field->getChildAt(0)->getChildAt(1)->get_currentFrame(), 7);
}

}  // namespace
