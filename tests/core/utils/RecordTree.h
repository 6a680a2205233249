/*
 * Compares two values recursively, trying them as objects, then as lists, then as scalars. The
 * first difference ends the comparison and becomes a failure message with the path to it, so a
 * failing test points at the entry rather than printing two whole trees.
 */
#pragma once
// Helpers for tests of record trees: a deep comparison of two trees by shape
// and texts.

#include <gtest/gtest.h>

#include <string>

#include "core/types/Array.h"
#include "core/types/Object.h"

namespace testing_support {

// The path grows with each step down: {"l":["a","b"]} against {"l":["a","c"]} fails at
// record.l[1].
inline ::testing::AssertionResult SameTree(const core::types::Value& a,
                                           const core::types::Value& b,
                                           const std::string& at = "record") {
    using core::types::Value;
    if (auto oa = a.asObject()) {
        auto ob = b.asObject();
        if (!ob) return ::testing::AssertionFailure() << at << ": object against " << b.toText();
        // Equal lengths are settled first, so the loop can index both sides with i.
        if (oa->length() != ob->length())
            return ::testing::AssertionFailure()
                   << at << ": " << oa->length() << " entries against " << ob->length();
        for (size_t i = 0; i < oa->length(); ++i) {
            // Keys are compared by position, so the same entries in another order count as
            // different.
            if (!(oa->keys()[i] == ob->keys()[i]))
                return ::testing::AssertionFailure() << at << ": key \"" << oa->keys()[i].toText()
                                                     << "\" against \"" << ob->keys()[i].toText()
                                                     << "\"";
            auto r = SameTree(oa->items()[i], ob->items()[i], at + "." + oa->keys()[i].toText());
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (auto la = a.asArray()) {
        auto lb = b.asArray();
        if (!lb) return ::testing::AssertionFailure() << at << ": list against " << b.toText();
        if (la->length() != lb->length())
            return ::testing::AssertionFailure()
                   << at << ": " << la->length() << " elements against " << lb->length();
        for (size_t i = 0; i < la->length(); ++i) {
            auto r = SameTree(la->items[i], lb->items[i], at + "[" + std::to_string(i) + "]");
            if (!r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Reached when a is neither object nor list; b may still be one, and then the equality of
    // Value decides.
    if (!(a == b))
        return ::testing::AssertionFailure()
               << at << ": \"" << a.toText() << "\" against \"" << b.toText() << "\"";
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
