/*
 * Checks how Callback keeps functions by event type and calls them, and how runFunction turns an
 * Array into the arguments of a call. In the first test two closures share a log and one removes
 * the other during the dispatch; the second counts calls and arguments for each array length.
 */
#include "core/events/Callback.h"

#include <gtest/gtest.h>

namespace {

using core::events::Callback;
using core::events::Event;
using core::types::Array;
using core::types::Function;
using core::types::make;
using core::types::Ref;
using core::types::Value;

TEST(Callback, CallsEachFunctionOnceInOrderAndSkipsRemovedOnes) {
    auto cb = make<Callback>();
    std::vector<std::string> log;
    // Declared ahead of `a`, whose closure refers to it and reads it only when invoked, after it
    // has been assigned.
    Ref<Function> b;
    auto a = Function::of([&](const std::vector<Value>& args) {
        log.push_back("a:" + args.at(0).as<Event>()->type);
        cb->removeCallback("e", b);
        return Value();
    });
    b = Function::of([&](const std::vector<Value>&) {
        log.push_back("b");
        return Value();
    });
    cb->addCallback("e", a);
    // The repeat is ignored, and `a` removes `b` before its turn, so one invoke logs just "a:e".
    cb->addCallback("e", a);
    cb->addCallback("e", b);
    cb->invoke(make<Event>("e"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:e"}));
    cb->invoke(make<Event>("other"));
    cb->clear();
    cb->invoke(make<Event>("e"));
    EXPECT_EQ(log.size(), 1u);
    b = nullptr;  // the closure of `a` refers to it
}

TEST(Callback, RunFunctionPassesUpToSixArguments) {
    int calls = 0;
    size_t got = 99;
    auto fn = Function::of([&](const std::vector<Value>& args) {
        ++calls;
        got = args.size();
        return Value(static_cast<double>(args.size()));
    });
    // Lengths 0 to 6 are passed on; at 7 the function is not called and the result is null.
    for (size_t n = 0; n <= 7; ++n) {
        auto args = make<Array>();
        for (size_t i = 0; i < n; ++i) args->items.emplace_back(static_cast<double>(i));
        calls = 0;
        Value r = Callback::runFunction(fn, args);
        EXPECT_EQ(calls, n <= 6 ? 1 : 0) << n;
        if (n <= 6) {
            EXPECT_EQ(got, n);
        }
        EXPECT_EQ(r.isNull(), n > 6) << n;
    }
    calls = 0;
    Callback::runFunction(fn, nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(Callback::runFunction(nullptr, nullptr).isNull());
}

}  // namespace
