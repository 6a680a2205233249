// The text field: its "%" template, the text shown on the back end, lazy
// measurement, the font and alignment defaults, and the translation list.

#include "TimelineTestSupport.h"
#include "core/display/RecordingDisplayObject.h"
#include "core/display/TextField.h"
#include "core/display/clip/Graphics.h"
#include "core/display/clip/clip_frame/FrameItemText.h"
#include "core/types/Array.h"
#include "core/types/Object.h"
#include "platform/DisplayText.h"
#include "platform/TextService.h"

using namespace timeline_test;
using core::display::RecordingDisplayObject;
using core::display::RecordingDisplayText;
using core::display::TextField;
using core::display::clip::Graphics;
using core::display::clip::clip_frame::FrameItemText;
using core::types::Array;
using core::types::Object;
using core::types::Value;

namespace {

// Makes a 200 x 40 field of size 20. Colours are passed as decimal text: "16777215" is 0xFFFFFF,
// white.
Ref<TextField> field(const std::string& text, const std::string& font = "HelveticaNeue",
                     const std::string& align = "center") {
    return Clip::create<TextField>(200, 40, text, 20, "16777215", align, font, false, true, 0);
}

// Both the cast and the dereference are unchecked, so pass only nodes whose back-end object
// carries a text, as text fields do. The reference is good only while that object lives.
RecordingDisplayText& backEndText(Clip& node) {
    auto* c = static_cast<RecordingDisplayObject*>(node.getContainer());
    return *c->text;
}

class TextFieldTest : public TimelineTest {
protected:
    // The language and the table are static and would outlive the test. A leftover "de" would turn
    // the next setLanguage("de") into a call that does nothing.
    void TearDown() override {
        TextField::current_lang = "";
        TextField::translation_list = nullptr;
        TimelineTest::TearDown();
    }
};

}  // namespace

// Each "%" takes one value from the front of the list, and a place without a value disappears:
// "a%b%" with 7 alone gives "a7b". Values beyond the places are left over, so "% of %" with three
// values leaves one.
TEST_F(TextFieldTest, SetValueFillsThePlacesFromTheFrontOfTheCallersList) {
    struct Case {
        const char* base;
        std::vector<Value> values;
        const char* shown;
        size_t left;
    } cases[] = {
        {"Level %", {"3"}, "Level 3", 0},
        {"%%", {1, 2}, "12", 0},
        {"a%b%", {7}, "a7b", 0},
        {"% of %", {1, 2, 3}, "1 of 2", 1},
        {"x%", {2.5}, "x2.5", 0},
        {"[%]", {}, "[]", 0},
        {"no places", {1}, "no places", 1},
    };
    for (const auto& c : cases) {
        auto t = field(c.base);
        // A separate list per case, because setValue() removes what it uses from the very array it
        // is given.
        auto values = make<Array>(c.values);
        t->setValue(values);
        EXPECT_EQ(t->get_text(), c.shown) << c.base;
        EXPECT_EQ(backEndText(*t).text, c.shown) << c.base;
        EXPECT_EQ(values->length(), c.left) << c.base;
        EXPECT_FALSE(t->value_array) << c.base;
    }
    // Spare values stay at the front of what is left.
    auto t = field("% of %");
    auto values = Array::of({1, 2, "three"});
    t->setValue(values);
    EXPECT_EQ(values->at(0).toText(), "three");
}

TEST_F(TextFieldTest, SetValueWorksFromTheCreationTextNotTheShownOne) {
    auto t = field("Level %");
    t->set_text("something else");
    t->setValue(Array::of({4}));
    EXPECT_EQ(t->get_text(), "Level 4");
    EXPECT_EQ(t->base_text, "Level %");

    auto plain = field("Plain");
    plain->set_text("changed");
    // A template without places makes setValue() do nothing at all; it does not even bring the
    // creation text back.
    plain->setValue(Array::of({4}));
    EXPECT_EQ(plain->get_text(), "changed") << "no places: nothing shown changes";
}

TEST_F(TextFieldTest, OnlyAChangedTextReachesTheBackEndAndIsMeasuredAgain) {
    auto t = field("Go");
    auto& shown = backEndText(*t);
    // These planted sizes stand in for a real measurement. The counter goes up once for a width
    // and once for a height, so 2 means one full measurement, and reading the height after the
    // width adds nothing.
    shown.measuredWidth = 31;
    shown.measuredHeight = 23;
    EXPECT_EQ(t->get_textWidth(), 31);
    EXPECT_EQ(t->get_textHeight(), 23);
    EXPECT_EQ(shown.measures, 2) << "one measurement for both";
    // Empties the record of back-end operations, so that the next check sees only what
    // set_text("Go") causes.
    backend.take();

    t->set_text("Go");
    EXPECT_FALSE(t->recalc_text_size);
    EXPECT_TRUE(backend.take().empty());
    t->get_textWidth();
    EXPECT_EQ(shown.measures, 2);

    // A changed text is written at once, as one operation, but only marks the size as stale. The
    // width planted afterwards is the one returned, which shows that measuring waits for the
    // getter; it brings the counter from 2 to 4.
    t->set_text("Stop");
    EXPECT_TRUE(t->recalc_text_size);
    EXPECT_EQ(backend.take().size(), 1u);
    shown.measuredWidth = 40;
    EXPECT_EQ(t->get_textWidth(), 40);
    EXPECT_EQ(shown.measures, 4);
}

TEST_F(TextFieldTest, AHeadlessFieldMeasuresNothing) {
    auto parent = named("board");
    parent->set_abstractClass(true);
    auto t = field("Go");
    parent->addChild(t);
    // The field wrote "Go" while it still had a normal back end and turned headless on joining the
    // parent. A width is planted here so that a measurement would give 31 instead of the expected
    // 0.
    backEndText(*t).measuredWidth = 31;
    t->set_text("Gone");
    EXPECT_EQ(t->get_textWidth(), 0);
    EXPECT_EQ(backEndText(*t).text, "Go") << "a headless node writes nothing";
}

TEST_F(TextFieldTest, EmptyFontAndAlignmentTakeTheDefaults) {
    struct Case {
        const char* font;
        const char* align;
        const char* wantFont;
        const char* wantAlign;
    } cases[] = {{"", "", "Arial", "left"},
                 {"Times New Roman", "right", "Times New Roman", "right"},
                 {"HelveticaNeue", "center", "HelveticaNeue", "center"}};
    for (const auto& c : cases) {
        auto t = field("x", c.font, c.align);
        EXPECT_EQ(t->get_font(), c.wantFont);
        EXPECT_EQ(t->get_align(), c.wantAlign);
        EXPECT_EQ(backEndText(*t).font, c.wantFont);
        EXPECT_EQ(backEndText(*t).align, c.wantAlign);
    }
    auto item = make<FrameItemText>("t", "normal", 100, 30, "Hi", 18, "16711680", "", "", false, true, 0);
    // The item fills in the default alignment itself, before it has made any node.
    EXPECT_EQ(item->align, "left");
    auto made = ref_cast<TextField>(item->createClip());
    ASSERT_TRUE(made);
    EXPECT_EQ(nameOf(made.get()), "t");
    EXPECT_EQ(made->get_text(), "Hi");
    EXPECT_EQ(made->get_color(), "16711680");
    EXPECT_EQ(made->get_size(), 18);
    EXPECT_EQ(made->get_graphics()->type, Graphics::TYPE_DYNAMIC_TEXT);
    EXPECT_EQ(made->get_rect().width, 100) << "the box counts in the bounds";
    EXPECT_EQ(made->get_rect().height, 30);
    item->clip = nullptr;  // made outside a frame: the test breaks the item's link
}

// The setters update only the field's own values; the back-end text keeps the format it was
// created with.
TEST_F(TextFieldTest, FormatSettersChangeTheRecordButNotTheShownText) {
    auto t = field("x");
    t->set_color("16711680");
    t->set_align("right");
    t->set_size(30);
    t->set_font("Times New Roman");
    EXPECT_EQ(t->get_color(), "16711680");
    EXPECT_EQ(t->get_align(), "right");
    EXPECT_EQ(t->get_size(), 30);
    EXPECT_EQ(t->get_font(), "Times New Roman");
    auto& shown = backEndText(*t);
    EXPECT_EQ(shown.color, "16777215");
    EXPECT_EQ(shown.align, "center");
    EXPECT_EQ(shown.size, 20);
    EXPECT_EQ(shown.font, "HelveticaNeue");
}

TEST_F(TextFieldTest, TranslatableFieldsJoinTheVisibleListWhileShown) {
    auto root = makeRoot();
    auto layer = named("layer");
    root->addChild(layer);
    // A field made without text has nothing to translate and never enters the list, even when it
    // is shown.
    auto t = field("Play"), blank = field("");
    EXPECT_TRUE(t->is_translation);
    EXPECT_FALSE(blank->is_translation);
    auto listed = [&] {
        std::string s;
        // The list holds plain pointers, so a field must leave it before it is destroyed. The last
        // steps of this test depend on that.
        for (auto* f : TextField::visible_text_fields) s += f->get_text() + " ";
        return s;
    };
    layer->addChild(t);
    layer->addChild(blank);
    EXPECT_EQ(listed(), "Play ");
    // The layer is hidden, not the field: whether a field is listed follows the visibility of its
    // ancestors too.
    layer->set_visible(false);
    EXPECT_EQ(listed(), "");
    layer->set_visible(true);
    EXPECT_EQ(listed(), "Play ");
    layer->removeChild(t);
    EXPECT_EQ(listed(), "");
    layer->addChild(t);
    // Leaves the layer as the only holder, so clear() both detaches and releases the field.
    t = nullptr;
    layer->clear();
    EXPECT_EQ(listed(), "");
    {
        auto gone = field("Gone");
        layer->addChild(gone);
        layer->clear();
        // Added again so that the layer alone holds the field once this block ends.
        layer->addChild(gone);
    }
    layer->clear();  // the last holder goes while listed
    EXPECT_EQ(listed(), "");
}

TEST_F(TextFieldTest, ChoosingALanguageTranslatesTheShownFieldsAndTellsTheNodes) {
    auto table = make<Object>();
    // The table maps the creation text to an object that maps a language to its text. "Exit" has
    // an entry but none for "de", which is a different case from having no entry.
    table->set("Play", Object::of({"de", "Spielen"}));
    table->set("Exit", Object::of({"fr", "Sortir"}));
    TextField::translation_list = table;

    auto root = makeRoot();
    // The second "Play" field is not added to the root yet, so the first change of language must
    // pass it by.
    auto play = field("Play"), exit = field("Exit"), other = field("Level %"), hidden = field("Play");
    for (const auto& f : {play, exit, other}) root->addChild(f);
    int told = 0;
    Event::event_dispatcher()->addEventListener(Event::TRANSLATION,
                                                Listener::of(nullptr, "told", [&](Event&) { ++told; }));
    TextField::setLanguage("de");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(play->get_text(), "Spielen");
    EXPECT_EQ(exit->get_text(), "Exit") << "no text for the language: the creation text";
    EXPECT_EQ(other->get_text(), "Level %");
    EXPECT_FALSE(other->is_translation) << "no entry: it leaves translation";
    EXPECT_EQ(hidden->get_text(), "Play") << "not shown: not translated";
    // The two left are "Play" and "Exit": the field without an entry was dropped, and the hidden
    // one had not joined.
    EXPECT_EQ(TextField::visible_text_fields.size(), 2u);

    TextField::setLanguage("de");
    EXPECT_EQ(told, 1) << "the same language again does nothing";

    // A field shown after the choice translates as it joins; its template
    // is the translated text.
    root->addChild(hidden);
    EXPECT_EQ(hidden->get_text(), "Spielen");
    EXPECT_EQ(hidden->get_baseText(), "Spielen");

    // The fallback serves both gaps: "Exit" has no German text, and "Nothing" has no entry.
    EXPECT_EQ(TextField::findTranslation("Exit", "fallback"), "fallback");
    EXPECT_EQ(TextField::findTranslation("Play", "fallback"), "Spielen");
    EXPECT_EQ(TextField::findTranslation("Nothing", "fallback"), "fallback");
}

namespace {

// A text service of fixed metrics: every character 10 pixels per 20 of
// size wide, a line 1.25 times the size high.
class FixedTextService : public platform::TextService {
public:
    // Installing makes this the current service and returns the one before it, which is kept for
    // the destructor.
    FixedTextService() { previous_ = install(this); }
    ~FixedTextService() override {
        // Puts the former service back only if this one is still current, so that a service
        // installed later is not displaced.
        if (current() == this) install(previous_);
    }
    bool registerFont(const std::string&, std::vector<uint8_t>) override { return true; }
    // Half the size per byte of text: "Score 120" has nine characters and is 90 wide at size 20.
    double measureRun(const std::string&, double size, std::string_view text) override {
        return double(text.size()) * size / 2;
    }
    Metrics metrics(const std::string&, double size) override { return {size, size / 4, size * 1.25}; }
    Ref<platform::BitmapData> renderRun(const std::string&, double, std::string_view, uint32_t) override {
        return nullptr;
    }

private:
    platform::TextService* previous_ = nullptr;
};

}  // namespace

TEST_F(TextFieldTest, AFieldMeasuresAsTheNativeTextFieldDoesThroughTheOneTextService) {
    // Declared first, so it is in place before any field is made and outlives the fields of the
    // loop.
    FixedTextService service;
    struct Case {
        const char* text;
        int width;
    } cases[] = {{"Score 120", 200}, {"two words wrapped", 100}, {"line\nbreak", 300}, {"", 100}};
    for (const auto& c : cases) {
        // No font is given, so the field falls back to Arial; the native field below has to name
        // Arial to be measured with the same format.
        auto t = Clip::create<TextField>(c.width, 40, c.text, 20, "16777215", "center", "", false, true, 0);
        auto native = make<platform::DisplayText>(1, nullptr);
        native->setText(c.text);
        platform::TextFormat format;
        format.font = "Arial";
        format.size = 20;
        format.color = 0xFFFFFF;
        format.align = platform::TextAlign::Center;
        native->setFormat(format);
        native->setWidth(c.width);
        native->setHeight(40);
        EXPECT_EQ(t->get_textWidth(), native->textWidth()) << c.text;
        EXPECT_EQ(t->get_textHeight(), native->textHeight()) << c.text;
        // A line at size 20 is 25 high, so a field with text must be at least that. For the empty
        // text the first character is the terminator, and the bound drops to 0.
        EXPECT_GE(t->get_textHeight(), c.text[0] ? 25 : 0) << c.text;
    }
}
