/*
 * Treats lists as sets, removes by value or place, compares lists and sorts them in place. The
 * work is done on plain vectors, which the handle versions reach after a test for null.
 * Membership, adding and removal by value rest on one linear search with loose equality, so they
 * agree on what counts as a duplicate. Sorting uses a separate ordering that ranks texts after the
 * other kinds.
 */
#include "core/utils/ArrayUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/types/Object.h"

namespace core::utils {

using core::types::Array;
using core::types::make;
using core::types::Object;
using core::types::Value;

namespace {

// Numbers by value, NaN last.
bool lessNumber(double x, double y) {
    // Two NaNs tie, as neither is less. With a plain x < y, NaN would tie with every number and
    // break the ordering the sort requires.
    if (std::isnan(x)) return false;
    if (std::isnan(y)) return true;
    return x < y;
}

// A total order, so that sorting is well defined whatever the list holds.
bool lessThan(const Value& a, const Value& b) {
    bool ta = a.isText(), tb = b.isText();
    if (ta != tb) return !ta;
    if (ta) return a.asText() < b.asText();
    // Handles convert to NaN here, so objects come after the numbers and keep their order among
    // themselves.
    return lessNumber(a.toNumber(), b.toNumber());
}

double fieldOf(const Value& element, const Value& field) {
    constexpr double missing = std::numeric_limits<double>::quiet_NaN();
    if (auto list = element.asArray()) {
        double place = field.toNumber();
        // The negated test also rejects NaN. The range is checked before the cast because casting
        // an out-of-range double is undefined; in a list of two, a place of 1.7 passes and reads
        // element 1.
        if (!(place >= 0) || place >= static_cast<double>(list->length())) return missing;
        return list->items[static_cast<size_t>(place)].toNumber();
    }
    if (auto obj = element.asObject()) return obj->hasOwnProperty(field) ? obj->get(field).toNumber() : missing;
    return missing;
}

}  // namespace

int ArrayUtils::indexOf(const Values& list, const Value& value) {
    // NaN does not equal itself, so it is never found and addToArray appends it each time.
    for (size_t i = 0; i < list.size(); ++i)
        if (Value::looseEquals(list[i], value)) return static_cast<int>(i);
    return -1;
}
int ArrayUtils::indexOf(const List& list, const Value& value) { return list ? indexOf(list->items, value) : -1; }

bool ArrayUtils::isArray(const Values& list, const Value& value) { return indexOf(list, value) >= 0; }
bool ArrayUtils::isArray(const List& list, const Value& value) { return indexOf(list, value) >= 0; }

bool ArrayUtils::addToArray(Values& list, const Value& value) {
    if (isArray(list, value)) return false;
    list.push_back(value);
    return true;
}
bool ArrayUtils::addToArray(const List& list, const Value& value) { return list && addToArray(list->items, value); }

bool ArrayUtils::addToStart(Values& list, const Value& value) {
    if (isArray(list, value)) return false;
    list.insert(list.begin(), value);
    return true;
}
bool ArrayUtils::addToStart(const List& list, const Value& value) { return list && addToStart(list->items, value); }

Value ArrayUtils::removeFromArray(Values& list, const Value& value) { return remove(list, indexOf(list, value)); }
Value ArrayUtils::removeFromArray(const List& list, const Value& value) {
    return list ? removeFromArray(list->items, value) : Value();
}

Value ArrayUtils::remove(Values& list, int place) {
    if (place < 0 || static_cast<size_t>(place) >= list.size()) return Value();
    Value v = std::move(list[static_cast<size_t>(place)]);
    list.erase(list.begin() + place);
    return v;
}
Value ArrayUtils::remove(const List& list, int place) { return list ? remove(list->items, place) : Value(); }

void ArrayUtils::clear(const List& list) {
    if (list) list->items.clear();
}

ArrayUtils::List ArrayUtils::clone(const List& list) { return list ? make<Array>(list->items) : List(); }

bool ArrayUtils::compare(const Values& a, const Values& b, bool deep) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Value::looseEquals(a[i], b[i])) continue;
        // Distinct lists differ by identity above, so only here are their contents compared,
        // recursively.
        if (deep && a[i].isArray() && b[i].isArray() && compare(a[i].asArray(), b[i].asArray(), true)) continue;
        return false;
    }
    return true;
}
bool ArrayUtils::compare(const List& a, const List& b, bool deep) {
    if (!a || !b) return !a && !b;
    return compare(a->items, b->items, deep);
}

void ArrayUtils::sort(Values& list, int sort_param) {
    // Descending swaps the arguments rather than negating the result, which would call ties less
    // than each other. It reverses the whole order: texts, then NaN, then numbers from high to
    // low.
    if (sort_param == SORT_NUMERIC)
        std::stable_sort(list.begin(), list.end(), lessThan);
    else
        std::stable_sort(list.begin(), list.end(), [](const Value& a, const Value& b) { return lessThan(b, a); });
}
void ArrayUtils::sort(const List& list, int sort_param) {
    if (list) sort(list->items, sort_param);
}

void ArrayUtils::sortOn(Values& list, const Value& field, int sort_param) {
    std::vector<std::pair<double, Value>> keyed;
    keyed.reserve(list.size());
    // Each key is read once, before its element is moved out: std::move is only a cast, and the
    // move happens inside emplace_back. Missing fields get NaN, so they end up last ascending and
    // first descending.
    for (auto& v : list) keyed.emplace_back(fieldOf(v, field), std::move(v));
    bool up = sort_param == SORT_NUMERIC;
    std::stable_sort(keyed.begin(), keyed.end(), [up](const auto& a, const auto& b) {
        return up ? lessNumber(a.first, b.first) : lessNumber(b.first, a.first);
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
}
void ArrayUtils::sortOn(const List& list, const Value& field, int sort_param) {
    if (list) sortOn(list->items, field, sort_param);
}

}  // namespace core::utils
