/*
 * Exercises the list helpers on shared arrays: searching, adding and removing as in a set,
 * copying, comparing and sorting. Matching uses loose equality, so 1, "1" and true can stand for
 * one another, while objects match by identity. Edits and sorts change the array that is passed
 * in, and most tests read the outcome back as joined text. That text shows no brackets, so an
 * inner list of 1 and "x" appears simply as 1,x.
 */
#include "core/utils/ArrayUtils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/types/Object.h"

namespace {

using core::types::Array;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::ArrayUtils;

// Makes a new array on each call. The compare test relies on this: two lists with equal contents
// are still different objects.
Ref<Array> list(std::initializer_list<Value> v) { return make<Array>(v); }

std::string text(const Ref<Array>& a) { return a->toString(); }

TEST(ArrayUtils, SearchesWithLooseEqualityFromTheFirstElement) {
    auto obj = make<Object>();
    // The order sets traps for the search: 3 is found at place 0 because "3" matches first, not at
    // place 4, and true is found at place 1 because 1 comes before it.
    auto a = list({"3", 1, Value(true), obj, 3, Value()});
    struct Case {
        Value v;
        int place;
    } cases[] = {
        {3, 0}, {"3", 0}, {"1", 1}, {1, 1}, {Value(true), 1}, {Value(obj), 3},
        {Value(make<Object>()), -1}, {Value(), 5}, {"x", -1}, {2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayUtils::indexOf(a, c.v), c.place) << c.v.toText();
        EXPECT_EQ(ArrayUtils::isArray(a, c.v), c.place >= 0) << c.v.toText();
    }
    EXPECT_EQ(ArrayUtils::indexOf(Ref<Array>(), 1), -1);
    EXPECT_FALSE(ArrayUtils::isArray(Ref<Array>(), 1));
}

TEST(ArrayUtils, AddsAndRemovesAsASet) {
    auto a = list({1, 2});
    // "2" loosely equals the stored 2, so nothing is added and the answer is false.
    EXPECT_FALSE(ArrayUtils::addToArray(a, "2"));
    EXPECT_TRUE(ArrayUtils::addToArray(a, 3));
    EXPECT_FALSE(ArrayUtils::addToStart(a, 1));
    EXPECT_TRUE(ArrayUtils::addToStart(a, 0));
    EXPECT_EQ(text(a), "0,1,2,3");

    Value removed = ArrayUtils::removeFromArray(a, "2");
    EXPECT_EQ(removed, Value(2));
    EXPECT_TRUE(ArrayUtils::removeFromArray(a, 9).isNull());
    EXPECT_EQ(text(a), "0,1,3");
    // Unlike removeFromArray, this takes a place, not a value; here place 0 happens to hold the
    // value 0. Two elements remain, so place 2 is one past the end and gives null, as does -1.
    EXPECT_EQ(ArrayUtils::remove(a, 0), Value(0));
    EXPECT_TRUE(ArrayUtils::remove(a, 2).isNull());
    EXPECT_TRUE(ArrayUtils::remove(a, -1).isNull());
    EXPECT_EQ(text(a), "1,3");

    // A null array is accepted throughout: adding reports false, removing gives null, and clear
    // does nothing.
    Ref<Array> none;
    EXPECT_FALSE(ArrayUtils::addToArray(none, 1));
    EXPECT_TRUE(ArrayUtils::removeFromArray(none, 1).isNull());
    EXPECT_TRUE(ArrayUtils::remove(none, 0).isNull());
    ArrayUtils::clear(none);

    auto copy = ArrayUtils::clone(a);
    EXPECT_NE(copy.get(), a.get());
    EXPECT_EQ(text(copy), "1,3");
    // Emptying the source must leave the copy at its two elements, which shows that the two do not
    // share storage.
    ArrayUtils::clear(a);
    EXPECT_EQ(a->length(), 0u);
    EXPECT_EQ(copy->length(), 2u);
    EXPECT_FALSE(ArrayUtils::clone(none));
}

TEST(ArrayUtils, CloneSharesTheElements) {
    auto inner = list({1});
    auto copy = ArrayUtils::clone(list({inner}));
    // The copy is shallow: a change to the inner list made through the copy also shows in the
    // source.
    EXPECT_EQ(copy->at(0).asArray().get(), inner.get());
}

TEST(ArrayUtils, Compare) {
    auto shared = list({2});
    struct Case {
        const char* what;
        Ref<Array> a, b;
        // flat compares inner lists as handles, so equal contents in two objects differ. deep goes
        // into them, but only where both sides are lists: an inner list holding 2 never equals a
        // plain 2.
        bool flat, deep;
    } cases[] = {
        {"both null", nullptr, nullptr, true, true},
        {"one null", list({}), nullptr, false, false},
        {"other null", nullptr, list({}), false, false},
        {"lengths differ", list({1}), list({1, 2}), false, false},
        {"loosely equal", list({1, "2"}), list({"1", 2}), true, true},
        {"inner lists are other objects", list({1, list({2})}), list({1, list({2})}), false, true},
        {"the same inner list", list({1, shared}), list({1, shared}), true, true},
        {"inner lists differ", list({list({2})}), list({list({3})}), false, false},
        {"deeper", list({list({list({"a"})})}), list({list({list({"a"})})}), false, true},
        {"list and number", list({list({2})}), list({2}), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayUtils::compare(c.a, c.b), c.flat) << c.what;
        EXPECT_EQ(ArrayUtils::compare(c.a, c.b, true), c.deep) << c.what;
    }
}

TEST(ArrayUtils, SortsByNumberEitherWay) {
    const double nan = std::nan("");
    struct Case {
        // Values that are no number go behind the numbers: NaN ends up last, and "b", 2, "a", 1
        // becomes 1, 2, a, b, with the texts in order among themselves.
        std::initializer_list<Value> in;
        int param;
        const char* out;
    } cases[] = {
        {{3, 1, 2}, ArrayUtils::SORT_NUMERIC, "1,2,3"},
        {{3, 1, 2}, ArrayUtils::SORT_DESCENDING, "3,2,1"},
        {{3, 1, 2}, 5, "3,2,1"},
        {{10, 9, -1, 100}, ArrayUtils::SORT_NUMERIC, "-1,9,10,100"},
        {{2.5, nan, 1}, ArrayUtils::SORT_NUMERIC, "1,2.5,NaN"},
        {{"b", 2, "a", 1}, ArrayUtils::SORT_NUMERIC, "1,2,a,b"},
        {{}, ArrayUtils::SORT_NUMERIC, ""},
    };
    for (const auto& c : cases) {
        auto a = list(c.in);
        ArrayUtils::sort(a, c.param);
        EXPECT_EQ(text(a), c.out);
    }
}

TEST(ArrayUtils, EqualElementsKeepTheirOrder) {
    // x and y share the key 1, and their second elements tell them apart in the output.
    auto x = list({1, "x"}), y = list({1, "y"}), z = list({0, "z"});
    auto a = list({x, y, z});
    ArrayUtils::sortOn(a, 0);
    EXPECT_EQ(text(a), "0,z,1,x,1,y");
    // Descending order must be stable as well. Simply reversing the ascending result would put y
    // before x.
    ArrayUtils::sortOn(a, 0, ArrayUtils::SORT_DESCENDING);
    EXPECT_EQ(text(a), "1,x,1,y,0,z");
}

TEST(ArrayUtils, SortOnFieldOfListsAndObjects) {
    auto rows = list({list({2, "b"}), list({5, "e"}), list({1, "a"})});
    ArrayUtils::sortOn(rows, 0, ArrayUtils::SORT_DESCENDING);
    EXPECT_EQ(text(rows), "5,e,2,b,1,a");

    // The key "1" is a text but sorts as a number before 3. The third object has no "n" at all.
    auto objs = list({Object::of({"n", 3}), Object::of({"n", "1"}), Object::of({"m", 0})});
    ArrayUtils::sortOn(objs, "n");
    std::string order;
    for (const auto& v : objs->items) order += v.asObject()->get("n", "-").toText() + ";";
    // A missing field sorts last.
    EXPECT_EQ(order, "1;3;-;");
}

}  // namespace
