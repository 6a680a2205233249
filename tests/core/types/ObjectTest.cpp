#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "core/types/Array.h"
#include "core/types/Object.h"

using core::types::Array;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

namespace {
std::string keysOf(const Object& o) {
    std::string s;
    for (const Value& k : o.keys()) s += k.toText() + ";";
    return s;
}
}  // namespace

// Each case builds a map, applies an edit and checks the whole map's text,
// which shows both the order of the entries and their values.
TEST(Object, EditsKeepInsertionOrder) {
    struct Case {
        const char* what;
        std::function<void(Object&)> edit;
        const char* text;
    } cases[] = {
        {"flat list, later pair replaces in place",
         [](Object& o) { o = Object{"a", 1, "b", 2, "a", 3}; }, "a=3,b=2"},
        {"odd flat list ends with null",
         [](Object& o) {
             o = Object{"a", 1, "b"};
         },
         "a=1,b=null"},
        {"set appends new keys", [](Object& o) { o.set("z", 0); }, "x=1,y=2,w=3,z=0"},
        {"set replaces in place", [](Object& o) { o.set("x", "new"); }, "x=new,y=2,w=3"},
        {"remove the first", [](Object& o) { o.remove("x"); }, "y=2,w=3"},
        {"remove the middle", [](Object& o) { o.remove("y"); }, "x=1,w=3"},
        {"remove an absent key", [](Object& o) { o.remove("q"); }, "x=1,y=2,w=3"},
        {"swap", [](Object& o) { o.swap(0, 2); }, "w=3,y=2,x=1"},
        {"swap in place and out of range", [](Object& o) { o.swap(1, 1), o.swap(0, 9); },
         "x=1,y=2,w=3"},
        {"clear", [](Object& o) { o.clear(); }, ""},
        {"the number 1 and the text 1 are one key",
         [](Object& o) { o.clear(), o.set(1, "n"), o.set("1", "t"); }, "1=t"},
        {"sortKeys", [](Object& o) { o.sortKeys(); }, "w=3,x=1,y=2"},
        {"sortKeys inverted", [](Object& o) { o.sortKeys(true); }, "y=2,x=1,w=3"},
        {"nested values",
         [](Object& o) {
             o = Object{"m", Object::of({"k", true}), "l", Array::of({1, "b"})};
         },
         "m=k=true,l=1,b"},
    };
    for (const auto& c : cases) {
        Object o{"x", 1, "y", 2, "w", 3};
        c.edit(o);
        EXPECT_EQ(o.toString(), c.text) << c.what;
        EXPECT_EQ(o.keys().size(), o.items().size()) << c.what;
        EXPECT_EQ(o.length(), o.keys().size()) << c.what;
    }
}

TEST(Object, LookupsAndFallbacks) {
    Object o{"x", nullptr, "n", 7, 2, "two"};
    struct Case {
        const char* what;
        Value got;
        Value expected;
    } cases[] = {
        {"stored null, not the fallback", o.get("x", 5), Value()},
        {"absent without fallback", o.get("q"), Value()},
        {"absent with empty-text fallback", o.get("q", ""), Value("")},
        {"text key found by number", o.get(2), Value("two")},
        {"number key found by text", o.get("2"), Value("two")},
        {"search by value", o.searchKey(7), Value("n")},
        {"search by loosely equal value", o.searchKey("7"), Value("n")},
        {"search for null finds the null entry", o.searchKey(Value()), Value("x")},
        {"search misses", o.searchKey(8), Value()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(o.hasOwnProperty("x"));
    EXPECT_FALSE(o.hasOwnProperty("q"));
    EXPECT_EQ(o.indexOfKey("n"), 1);
    EXPECT_EQ(o.indexOfKey("q"), -1);
}

// Keys compare by character codes up to the shorter key; numbers by their
// text. A key that begins another keeps a settled place (the shorter first).
TEST(Object, SortKeysByCharacterCodes) {
    struct Case {
        std::vector<Value> keys;
        bool invert;
        const char* order;
    } cases[] = {
        {{"b", "a", "C", "_"}, false, "C;_;a;b;"},
        {{"b", "a", "C", "_"}, true, "b;a;_;C;"},
        {{10, 9, 100, 1}, false, "1;10;100;9;"},
        {{"ab", "a", "abc", "b"}, false, "a;ab;abc;b;"},
        {{"\xc3\xa9", "z", "a"}, false, "a;z;\xc3\xa9;"},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        Object o;
        for (size_t i = 0; i < c.keys.size(); ++i) o.set(c.keys[i], static_cast<int>(i));
        o.sortKeys(c.invert);
        EXPECT_EQ(keysOf(o), c.order);
        // Every value still travels with its key.
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(o.get(c.keys[i]), Value(static_cast<int>(i))) << c.order;
    }
}

// A map held by handle is shared: edits through one handle show in the other.
TEST(Object, SharedThroughHandles) {
    Ref<Object> a = Object::of({"k", 1});
    Value v = a;
    v.asObject()->set("k", 2);
    EXPECT_EQ(a->get("k"), Value(2));
    EXPECT_EQ(Value(make<Object>()).toText(), "");
}

// The index of a large map answers exactly as the linear search from the
// first entry does, for keys whose loose equality is not transitive ("1",
// "1.0" and 1), negative zero, NaN, Booleans, null and handles, under random
// sets, removals, swaps, sorts and clears.
TEST(Object, IndexAgreesWithTheLinearSearch) {
    Ref<Array> h1 = make<Array>(), h2 = make<Array>();
    const std::vector<Value> pool = {
        "1", "1.0", "01", 1, 1.0000001, 0, -0.0, "0", "-0", "", " ", true, false, "true", Value(),
        std::nan(""), "NaN", "a", "b", "key", "Key", 2, "2", "0x10", 16, "1e1", 10, Value(h1), Value(h2),
    };
    auto linear = [](const Object& o, const Value& k) {
        for (size_t i = 0; i < o.length(); ++i)
            if (Value::looseEquals(o.keys()[i], k)) return static_cast<int>(i);
        return -1;
    };
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        Object o;
        // Fillers make the map large enough to be indexed.
        for (int i = 0, n = int(next(40)); i < n; ++i) o.set("filler" + std::to_string(next(30)), i);
        for (int step = 0; step < 200; ++step) {
            const Value& k = pool[next(uint32_t(pool.size()))];
            switch (next(10)) {
                case 0: o.remove(k); break;
                case 1: o.swap(next(uint32_t(o.length() + 1)), next(uint32_t(o.length() + 1))); break;
                case 2: if (next(10) == 0) o.sortKeys(next(2) == 1); break;
                case 3: if (next(50) == 0) o.clear(); break;
                default: o.set(k, step); break;
            }
            for (const Value& q : pool)
                if (o.indexOfKey(q) != linear(o, q)) ++failures;
            ASSERT_EQ(o.keys().size(), o.items().size());
        }
    }
    EXPECT_EQ(failures, 0);
}

// Filling a map of 100,000 distinct keys finishes (it is linear: the timing
// is in the record benchmark) and keeps every key once, in insertion order.
TEST(Object, HundredThousandKeys) {
    Object o;
    for (int i = 0; i < 100000; ++i) o.set("k" + std::to_string(i), i);
    for (int i = 0; i < 100000; i += 997) o.set("k" + std::to_string(i), -i);
    ASSERT_EQ(o.length(), 100000u);
    EXPECT_EQ(o.keys()[99999], Value("k99999"));
    EXPECT_EQ(o.get("k997"), Value(-997));
    EXPECT_EQ(o.indexOfKey("k50000"), 50000);
}
