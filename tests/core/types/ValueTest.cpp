/*
 * Pins down how a Value behaves when it holds null, a Boolean, a number, a text or a handle. The
 * first test fixes which pairs are loosely equal, in both orders; the second fixes the text,
 * number and truth that each kind converts to. Between them, compile-time checks decide what may
 * become a Value at all, so a breach there stops the build instead of failing a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "core/types/Array.h"
#include "core/types/Function.h"
#include "core/types/Object.h"
#include "core/types/Point.h"
#include "core/types/Rectangle.h"
#include "core/types/Value.h"

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Point;
using core::types::Rectangle;
using core::types::Ref;
using core::types::Value;

TEST(Value, LooseEquality) {
    Ref<Object> o = Object::of({"a", 1});
    // Same contents as o but a separate object: handles are compared by identity, never by what
    // they hold.
    Ref<Object> same = Object::of({"a", 1});
    Ref<Array> list = Array::of({1});
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Value a, b;
        bool equal;
        const char* what;
    } cases[] = {
        {"abc", "abc", true, "texts by content"},
        {"abc", "abd", false, "different texts"},
        {"1", "1.0", false, "texts never as numbers"},
        {1, 1.0, true, "numbers by value"},
        {0.0, -0.0, true, "zero and negative zero"},
        {nan, nan, false, "NaN equals nothing"},
        {inf, inf, true, "infinities"},
        {1, "1", true, "number and text as numbers"},
        {1.5, " 1.5 ", true, "text with blanks around"},
        {1, "1x", false, "text that is no number"},
        {inf, "Infinity", true, "Infinity text"},
        {0, "", true, "empty text reads as 0"},
        {Value(), Value(), true, "null equals null"},
        {Value(), 0, false, "null is not 0"},
        {Value(), "", false, "null is not the empty text"},
        {Value(), false, false, "null is not false"},
        {true, 1, true, "Boolean as a number"},
        {false, "0", true, "Boolean and text as numbers"},
        {true, false, false, "Booleans by value"},
        {o, o, true, "handle equals itself"},
        {o, same, false, "equal contents, different objects"},
        {o, Value(o), true, "copies of one handle"},
        {list, 1, false, "a handle is no number"},
        {list, "1", false, "a handle is no text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value::looseEquals(c.a, c.b), c.equal) << c.what;
        // Mixed pairs convert one side, so {1, "1"} has to give the same answer with the text on
        // the left.
        EXPECT_EQ(Value::looseEquals(c.b, c.a), c.equal) << c.what << " (swapped)";
    }
}

// An object that gives no text form of its own.
struct Opaque : core::types::RefCounted {};

// A raw pointer makes no value (it would become a Boolean); handles and
// texts do.
static_assert(!std::is_constructible_v<Value, Object*>);
// is_constructible also covers explicit construction, so even a written-out Value(pointer) must
// fail to compile.
static_assert(!std::is_constructible_v<Value, const Point*>);
static_assert(!std::is_constructible_v<Value, int*>);
// A writable char buffer must count as text too and not fall under the ban on raw pointers.
static_assert(std::is_constructible_v<Value, char*>);
static_assert(std::is_constructible_v<Value, const char*>);
static_assert(std::is_constructible_v<Value, Ref<Point>>);

TEST(Value, Conversions) {
    // Returns the number of its arguments, which lets the call at the end of the test show that
    // both arguments arrived.
    Ref<Function> f =
        Function::of([](const std::vector<Value>& a) { return Value(static_cast<int>(a.size())); });
    struct Case {
        Value v;
        const char* text;
        double number;  // NaN stands for "not a number"
        // Truth does not follow from the number: "abc" reads as NaN and is still true, while NaN
        // itself is false. Objects are true whatever they contain.
        bool truth;
    } cases[] = {
        {Value(), "null", 0, false},
        {true, "true", 1, true},
        {false, "false", 0, false},
        {-0.0, "0", -0.0, false},
        {2147483648.0, "2147483648", 2147483648.0, true},
        {std::nan(""), "NaN", std::nan(""), false},
        {"", "", 0, false},
        {" 12 ", " 12 ", 12, true},
        {"abc", "abc", std::nan(""), true},
        {Array::of({1, Value(), "x"}), "1,,x", std::nan(""), true},
        {f, "function Function() {}", std::nan(""), true},
        // Any other object: its own text form, else "[object]".
        {make<Point>(1.5, -2), "{ x= 1.5, y= -2 }", std::nan(""), true},
        {make<Rectangle>(1, 2, 3, 4), "{ x= 1, y= 2, w= 3, h= 4 }", std::nan(""), true},
        {make<Opaque>(), "[object]", std::nan(""), true},
    };
    for (const auto& c : cases) {
        // Null reads "null" on its own but leaves an empty place inside a joined list, hence
        // "1,,x". The row with 2147483648, one above the largest 32-bit int, must keep its plain
        // digits.
        EXPECT_EQ(c.v.toText(), c.text);
        // NaN is not equal to itself, so a plain comparison would fail on the right answer.
        if (std::isnan(c.number))
            EXPECT_TRUE(std::isnan(c.v.toNumber())) << c.text;
        else
            EXPECT_EQ(c.v.toNumber(), c.number) << c.text;
        EXPECT_EQ(c.v.toBool(), c.truth) << c.text;
    }
    // 4294967297 is 2^32 + 1; toInt wraps it to 32 bits, which leaves 1.
    EXPECT_EQ(Value(4294967297.0).toInt(), 1);
    // The text is read as a number first and then cut towards zero: -7.9 gives -7, not -8.
    EXPECT_EQ(Value("-7.9").toInt(), -7);
    EXPECT_EQ(Value(f).asFunction()->call({1, 2}), Value(2));
    // An empty Ref does not become a handle to nothing, so a true isHandle() is not expected for
    // it.
    EXPECT_FALSE(Value(Ref<Object>()).isHandle());
}
