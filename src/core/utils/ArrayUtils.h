#pragma once
// Lists treated as sets, and sorted by number. Elements compare with the
// loose equality of `Value` (texts by content, numbers by value, a number
// and a text as numbers, objects by identity); every search runs from the
// first element. Each operation takes a shared list handle (which may be
// null) or a plain vector of values.

#include <vector>

#include "core/types/Array.h"
#include "core/types/Value.h"

namespace core::utils {

class ArrayUtils {
public:
    static constexpr int SORT_NUMERIC = 0;
    static constexpr int SORT_DESCENDING = 1;

    using Values = std::vector<core::types::Value>;
    using List = core::types::Ref<core::types::Array>;

    // Place of the first equal element; -1 when none (or no list).
    static int indexOf(const Values& list, const core::types::Value& value);
    static int indexOf(const List& list, const core::types::Value& value);
    // Whether the list holds an equal element.
    static bool isArray(const Values& list, const core::types::Value& value);
    static bool isArray(const List& list, const core::types::Value& value);
    // Appends the value unless an equal one is there; true when it did.
    static bool addToArray(Values& list, const core::types::Value& value);
    static bool addToArray(const List& list, const core::types::Value& value);
    // Inserts the value at the front unless an equal one is there.
    static bool addToStart(Values& list, const core::types::Value& value);
    static bool addToStart(const List& list, const core::types::Value& value);
    // Removes the first equal element and returns it; null when none.
    static core::types::Value removeFromArray(Values& list, const core::types::Value& value);
    static core::types::Value removeFromArray(const List& list, const core::types::Value& value);
    // Removes the element at the place and returns it; null outside.
    static core::types::Value remove(Values& list, int place);
    static core::types::Value remove(const List& list, int place);
    static void clear(Values& list) { list.clear(); }
    static void clear(const List& list);
    // A new list with the same (shared) elements; null for null.
    static List clone(const List& list);
    // Same length and equal elements place by place; with `deep`, two
    // elements that are both lists may instead compare equal by this rule.
    // Two null lists are equal, one null list is not.
    static bool compare(const Values& a, const Values& b, bool deep = false);
    static bool compare(const List& a, const List& b, bool deep = false);
    // Sorts in place, ascending for SORT_NUMERIC, descending otherwise.
    // Numbers (and Booleans, null) by value with NaN last, texts by content,
    // numbers before texts. Equal elements keep their order.
    static void sort(Values& list, int sort_param = SORT_NUMERIC);
    static void sort(const List& list, int sort_param = SORT_NUMERIC);
    // The same, by the number each element holds under the field (a place of
    // a list element or a key of an `Object` element).
    static void sortOn(Values& list, const core::types::Value& field, int sort_param = SORT_NUMERIC);
    static void sortOn(const List& list, const core::types::Value& field, int sort_param = SORT_NUMERIC);
};

}  // namespace core::utils
