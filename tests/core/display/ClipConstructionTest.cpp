// The node factory and the construction chain: builder, base, own body.

#include "SceneTestSupport.h"
#include "core/utils/ClassUtils.h"

using namespace scene_test;
using core::types::Value;
using core::utils::ClassUtils;

namespace {

std::vector<std::string> steps;

void buildA(Clip*) {
    steps.push_back("build A");
}
void buildB(Clip*) {
    steps.push_back("build B");
}
void buildD(Clip*) {
    steps.push_back("build D");
}

class A : public Clip {
    TOL_NODE(A, Clip, buildA)
public:
    double asked = -1;
    int defaults = 42;  // set before any construct() runs

protected:
    void constructor() { steps.push_back("A body"); }

public:
    double set_scaleX(double v) override {
        steps.push_back("A scaleX sees " + std::to_string(defaults));
        asked = v;
        return Clip::set_scaleX(v);
    }
};

class B : public A {
    TOL_NODE(B, A, buildB)
protected:
    void constructor() { steps.push_back("B body"); }
};

class C : public B {  // a body, no builder
    TOL_NODE(C, B)
protected:
    void constructor() { steps.push_back("C body"); }
};

class D : public C {  // a builder, no body: C's body must not run twice
    TOL_NODE(D, C, buildD)
};

// Constructor arguments are stored by the C++ constructor and used by the
// body.
class Labelled : public Clip {
    TOL_NODE(Labelled, Clip)
protected:
    Labelled(std::string text, double at) : text_(std::move(text)), at_(at) {}
    void constructor() {
        set_name(text_);
        set_x(at_);
    }

private:
    std::string text_;
    double at_;
};

class Plain : public Clip {
    TOL_NODE(Plain, Clip)
};

}  // namespace

using ClipConstruction = SceneTest;

TEST_F(ClipConstruction, EachClassRunsItsBuilderThenItsBaseThenItsBody) {
    struct Case {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> steps;
    } cases[] = {
        // set_scaleX runs twice inside the base: directly, then from set_width.
        {"A",
         [] { Clip::create<A>(); },
         {"build A", "A scaleX sees 42", "A scaleX sees 42", "A body"}},
        {"B",
         [] { Clip::create<B>(); },
         {"build B", "build A", "A scaleX sees 42", "A scaleX sees 42", "A body", "B body"}},
        {"D",
         [] { Clip::create<D>(); },
         {"build D", "build B", "build A", "A scaleX sees 42", "A scaleX sees 42", "A body",
          "B body", "C body"}},
    };
    for (const auto& c : cases) {
        steps.clear();
        c.make();
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST_F(ClipConstruction, OverriddenSettersRunInsideTheBaseConstructionAndTheNodeEndsUpDirty) {
    auto b = Clip::create<B>();
    EXPECT_EQ(b->asked, 1);
    EXPECT_EQ(b->get_scaleX(), 1);
    EXPECT_EQ(b->get_params_recalc(), Clip::UPDATE_ALL);
    ASSERT_NE(b->get_container(), nullptr);
}

TEST_F(ClipConstruction, ArgumentsReachTheBody) {
    auto l = Clip::create<Labelled>("hello", 12.5);
    EXPECT_EQ(*l->get_name(), "hello");
    EXPECT_EQ(l->get_x(), 12.5);
}

TEST_F(ClipConstruction, NodeClassesAreRegisteredForReflection) {
    auto cls = Clip::classOf<Plain>();
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->name, "Plain");
    EXPECT_EQ(ClassUtils::forName("Plain"), cls);

    // An instance made by its class is fully constructed.
    Value made = ClassUtils::createInstance(cls);
    auto p = made.as<Plain>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->get_scaleX(), 1);
    EXPECT_EQ(p->get_params_recalc(), Clip::UPDATE_ALL);

    // The class of an object is its most derived one, usable to make more.
    steps.clear();
    Value d = Value(Clip::create<D>());
    auto dcls = ClassUtils::getClass(d);
    ASSERT_TRUE(dcls);
    EXPECT_EQ(dcls->name, "D");
    steps.clear();
    auto again = ClassUtils::createInstance(dcls).as<D>();
    ASSERT_TRUE(again);
    EXPECT_EQ(steps.back(), "C body");
    EXPECT_TRUE(ClassUtils::as(d, Clip::classOf<B>()).isHandle());
    EXPECT_TRUE(ClassUtils::as(Value(Clip::create<Plain>()), Clip::classOf<B>()).isNull());

    // A class that needs arguments has no default factory.
    EXPECT_TRUE(ClassUtils::createInstance(Clip::classOf<Labelled>()).isNull());
}
