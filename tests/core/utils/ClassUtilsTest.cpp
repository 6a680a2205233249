/*
 * Checks a run-time registry in which a class is found by name, by C++ type or from a value, and
 * is then used to create instances and to test types. The suite registers three classes once, and
 * the registry is shared by its tests, so a test that changes an entry has to restore it. Object,
 * Array, Function and String are found without being registered here. A last test covers calling a
 * function with its arguments in an array.
 */
#include "core/utils/ClassUtils.h"

#include <gtest/gtest.h>

#include "core/types/Object.h"
#include "core/utils/Trace.h"

namespace {

using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::RefCounted;
using core::types::Value;
using core::utils::Class;
using core::utils::ClassUtils;

class Shape : public RefCounted {
public:
    virtual ~Shape() = default;
    int sides = 0;
};
class Square : public Shape {
public:
    // Sides is set here and not by the caller, so a 4 on a created object shows that this
    // constructor ran.
    Square() { sides = 4; }
};
// Has no default constructor, so it can be created by name only through a factory given at
// registration.
class Tile : public RefCounted {
public:
    Tile(int index, double x, double y, std::string name) : index(index), x(x), y(y), name(std::move(name)) {}
    int index;
    double x, y;
    std::string name;
};
class Unregistered : public RefCounted {};

class ClassUtilsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ClassUtils::registerClass<Shape>("Shape");
        ClassUtils::registerClass<Square>("Square");
        ClassUtils::registerClass<Tile>("Tile", [](const std::vector<Value>& a) {
            // The arguments are read by place below; with fewer than four, the factory gives null
            // instead of reading past the end.
            if (a.size() < 4) return Value();
            return Value(make<Tile>(a[0].toInt(), a[1].toNumber(), a[2].toNumber(), a[3].toText()));
        });
    }
};

TEST_F(ClassUtilsTest, ClassOfAnObjectIsItsMostDerivedType) {
    // Held through a base handle on purpose: the lookup must go by the type of the object, not by
    // that of the handle.
    Ref<Shape> s = make<Square>();
    auto cls = ClassUtils::getClass(Value(s));
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->name, "Square");
    // The lookups by type and by name must return the very same class object, so classes can be
    // compared by pointer.
    EXPECT_EQ(cls.get(), ClassUtils::classOf<Square>().get());
    EXPECT_EQ(cls.get(), ClassUtils::forName("Square").get());

    // A new one of the same class, as the number display makes more digits.
    Value again = ClassUtils::createInstance(cls);
    ASSERT_TRUE(again.as<Square>());
    EXPECT_NE(again.as<Square>().get(), s.get());
    EXPECT_EQ(again.as<Square>()->sides, 4);
}

TEST_F(ClassUtilsTest, CreateInstancePassesTheArgumentsInOrder) {
    Value t = ClassUtils::createInstance(ClassUtils::forName("Tile"), {3, 10.5, 20, "atlas"});
    auto tile = t.as<Tile>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->index, 3);
    EXPECT_EQ(tile->x, 10.5);
    EXPECT_EQ(tile->y, 20);
    EXPECT_EQ(tile->name, "atlas");
}

TEST_F(ClassUtilsTest, ClassesOfValues) {
    struct Case {
        Value v;
        // Null, numbers and Booleans have no class, while texts and objects do.
        const char* cls;  // nullptr: none
    } cases[] = {
        {Value(), nullptr},
        {1.5, nullptr},
        {Value(true), nullptr},
        {"text", "String"},
        {Value(make<Object>()), "Object"},
        {Value(make<Array>()), "Array"},
        {Value(Function::of(nullptr)), "Function"},
    };
    for (const auto& c : cases) {
        auto cls = ClassUtils::getClass(c.v);
        if (!c.cls) {
            EXPECT_FALSE(cls) << c.v.toText();
        } else {
            // Stops the test on a null class, because the next lines dereference it.
            ASSERT_TRUE(cls) << c.cls;
            EXPECT_EQ(cls->name, c.cls);
            EXPECT_TRUE(cls->isInstance(c.v)) << c.cls;
        }
    }
    EXPECT_EQ(ClassUtils::createInstance(ClassUtils::forName("String"), {12}), Value("12"));
    EXPECT_TRUE(ClassUtils::createInstance(ClassUtils::forName("Array"), {1, 2}).asArray());
}

TEST_F(ClassUtilsTest, UnknownClassesGiveNullAndATrace) {
    std::vector<std::string> traces;
    // A copy of the current sink, put back below. The replacement refers to the local traces and
    // must not stay installed after this test.
    auto saved = core::utils::Trace::sink();
    core::utils::Trace::sink() = [&](const std::string& line) { traces.push_back(line); };
    EXPECT_FALSE(ClassUtils::getClass(Value(make<Unregistered>())));
    EXPECT_TRUE(ClassUtils::createInstance(nullptr).isNull());
    // Registering Tile again with a null factory takes away the means to create one, so the class
    // is found but the result is null.
    EXPECT_TRUE(ClassUtils::createInstance(ClassUtils::registerClass<Tile>("Tile", nullptr)).isNull());
    core::utils::Trace::sink() = saved;
    // One line each for the unregistered object, the null class and the class without a factory.
    // The two lookups below run after the sink is restored and are not counted.
    EXPECT_EQ(traces.size(), 3u);
    EXPECT_FALSE(ClassUtils::forName("Nothing"));
    EXPECT_FALSE(ClassUtils::classOf<Unregistered>());
    SetUpTestSuite();  // puts the Tile factory back
}

TEST_F(ClassUtilsTest, RegisteringAgainKeepsTheHandle) {
    auto first = ClassUtils::classOf<Square>();
    auto second = ClassUtils::registerClass<Square>("Square");
    // A class handle kept by a caller stays the current one when the class is registered again.
    EXPECT_EQ(first.get(), second.get());
}

TEST_F(ClassUtilsTest, AsTestsTheTypeAndGetReturnsTheValue) {
    Value sq(make<Square>());
    Value tile(make<Tile>(0, 0, 0, ""));
    auto shape = ClassUtils::forName("Shape");
    // A derived object passes as its base and comes back as the same value; a mismatch, a null
    // value or a null class gives null.
    EXPECT_EQ(ClassUtils::as(sq, shape), sq);
    EXPECT_TRUE(ClassUtils::as(tile, shape).isNull());
    EXPECT_TRUE(ClassUtils::as(Value(), shape).isNull());
    EXPECT_TRUE(ClassUtils::as(sq, nullptr).isNull());
    EXPECT_TRUE(ClassUtils::as<Shape>(sq));
    EXPECT_FALSE(ClassUtils::as<Square>(tile));
    EXPECT_EQ(ClassUtils::get(tile), tile);
}

TEST(ClassUtilsCall, CallFunctionTakesZeroToSixArguments) {
    int calls = 0;
    std::vector<Value> got;
    auto fn = Function::of([&](const std::vector<Value>& a) {
        ++calls;
        got = a;
        return Value("done");
    });
    // Runs one past the limit: with seven arguments the function is not called at all, rather than
    // called with the first six.
    for (size_t n = 0; n <= 7; ++n) {
        auto args = make<Array>();
        for (size_t i = 0; i < n; ++i) args->items.emplace_back(static_cast<double>(i + 1));
        calls = 0;
        Value r = ClassUtils::callFunction(fn, args);
        EXPECT_EQ(calls, n <= 6 ? 1 : 0) << n;
        if (n <= 6) {
            EXPECT_EQ(got, args->items) << n;
            EXPECT_EQ(r, Value("done"));
        } else {
            EXPECT_TRUE(r.isNull());
        }
    }
    calls = 0;
    // A null array counts as no arguments. Until this call, got still holds the six values of the
    // last accepted round, so finding it empty proves that the call replaced them.
    ClassUtils::callFunction(fn, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(ClassUtils::callFunction(nullptr, make<Array>()).isNull());
}

}  // namespace
