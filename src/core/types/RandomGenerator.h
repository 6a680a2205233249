#pragma once
// The one source of reproducible randomness: a multiplicative congruential
// generator on 32-bit integers. Two generators built from one seed give the
// same sequence on every build; writing a saved `seed` back resumes it.

#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/types/Numbers.h"
#include "core/types/RefCounted.h"

namespace core::types {

class RandomGenerator : public RefCounted {
public:
    // A seed of 0 becomes 1; from 2^31 up the same 32 bits are kept as a
    // signed number.
    explicit RandomGenerator(uint32_t seed = 1)
        : seed(seed == 0 ? 1 : static_cast<int32_t>(seed)) {}

    // Advances the state and returns it: 0 to 2147483646.
    int32_t nextInt();
    // nextInt() / 2147483647, in [0, 1).
    double nextFloat() { return nextInt() / 2147483647.0; }
    // a when a >= b (no draw), else a + (b - a) * nextFloat().
    double getRangeFloat(double a, double b) {
        return rangeFloat(a, b, [this] { return nextFloat(); });
    }
    // a when a >= b (no draw), else a whole number from a to b - 1; the two
    // ends come up half as often as the inner values. Draws also when
    // b - a is 1.
    int32_t getRange(int32_t a, int32_t b) {
        return range(a, b, [this] { return nextFloat(); });
    }
    // An element at getRange(0, size); an empty list gives the empty element
    // (null) without drawing.
    template <class List>
    auto getRandomArray(const List& list) {
        return pick(list, [this] { return nextFloat(); });
    }

    // The range rules, for any source of uniform draws in [0, 1).
    template <class Draw>
    static double rangeFloat(double a, double b, Draw&& draw) {
        if (a >= b) return a;
        return a + (b - a) * draw();
    }
    template <class Draw>
    static int32_t range(int32_t a, int32_t b, Draw&& draw) {
        if (a >= b) return a;
        double span = static_cast<double>(int64_t(b) - int64_t(a) - 1);
        double r = Numbers::roundHalfUp(span * draw());
        // A draw outside [0, 1) (only a faulty source gives one) still lands
        // in the range.
        if (!(r >= 0)) r = 0;
        if (r > span) r = span;
        return static_cast<int32_t>(a + static_cast<int64_t>(r));
    }
    template <class List, class Draw>
    static auto pick(const List& list, Draw&& draw) {
        using T = std::decay_t<decltype(list[0])>;
        if (list.size() == 0) return T();
        auto n = static_cast<int64_t>(list.size());
        int32_t i = range(0, static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : n), draw);
        return T(list[static_cast<size_t>(i)]);
    }

    // The current state, also the last value nextInt returned.
    int32_t seed;
};

}  // namespace core::types
