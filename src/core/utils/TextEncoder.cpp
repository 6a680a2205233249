/*
 * Packs a text into dictionary indexes and unpacks it, and converts between texts and plain lists
 * of character codes. Both directions begin with the same one-character entries, for the range
 * given by the list's first two elements, and then add entries by the same rule, so the list need
 * not carry the dictionary. The decoder's entries lag one behind the encoder's, which is why it
 * accepts an index equal to its dictionary's size.
 */
#include "core/utils/TextEncoder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/utils/Trace.h"
#include "core/utils/Utf8.h"

namespace core::utils {

using types::Array;
using types::make;
using types::Ref;
using types::Value;

namespace {

constexpr int kMaxCode = 0xFFFF;

// A list element read as a whole number; false when it is not one.
bool wholeNumber(const Value& v, int& out) {
    const double d = v.toNumber();
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    out = static_cast<int>(d);
    return true;
}

}  // namespace

Ref<Array> TextEncoder::encode(const std::string& text) {
    auto out = make<Array>();
    const std::u16string s = Utf8::toUtf16(text);
    if (s.empty()) return out;

    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    const int first = *lo, last = *hi;
    // Entries are unique, so a map finds "the first such entry".
    std::unordered_map<std::u16string, int> dictionary;
    dictionary.reserve(static_cast<std::size_t>(last - first + 1) + s.size());
    // The counter is an int so that the loop can end when last is 65535; a 16-bit counter would
    // wrap to 0.
    for (int c = first; c <= last; ++c) dictionary.emplace(std::u16string(1, char16_t(c)), c - first);
    // New entries are numbered from here. For "abab" the range is 97 to 98, so size starts at 2,
    // "ab" becomes 2 and "ba" becomes 3, and the list is 97, 98, 0, 1, 2.
    int size = last - first + 1;

    out->push(first);
    out->push(last);
    std::u16string w(1, s[0]);
    for (std::size_t i = 1; i < s.size(); ++i) {
        std::u16string wc = w + s[i];
        if (dictionary.count(wc)) {
            w = std::move(wc);
        } else {
            out->push(dictionary.at(w));
            dictionary.emplace(std::move(wc), size++);
            w = std::u16string(1, s[i]);
        }
    }
    // The loop pushes w only when it cannot be extended, so the last match is still pending here.
    out->push(dictionary.at(w));
    return out;
}

std::string TextEncoder::decode(const Ref<Array>& list) {
    if (!list) return "";
    std::vector<Value> items;
    items.swap(list->items);  // the list is consumed whatever it holds
    if (items.empty()) return "";

    int first = 0, last = 0;
    if (items.size() < 3 || !wholeNumber(items[0], first) || !wholeNumber(items[1], last) ||
        first < 0 || last > kMaxCode || first > last) {
        TRACE("TextEncoder.decode: not a packed list (", items.size(), " elements)");
        return "";
    }
    std::vector<std::u16string> dictionary;
    dictionary.reserve(static_cast<std::size_t>(last - first + 1) + items.size());
    for (int c = first; c <= last; ++c) dictionary.emplace_back(1, char16_t(c));

    int k = 0;
    if (!wholeNumber(items[2], k) || k < 0 || static_cast<std::size_t>(k) >= dictionary.size()) {
        TRACE("TextEncoder.decode: bad first index ", items[2].toText());
        return "";
    }
    std::u16string w = dictionary[k];
    std::u16string result = w;
    for (std::size_t i = 3; i < items.size(); ++i) {
        if (!wholeNumber(items[i], k) || k < 0) {
            TRACE("TextEncoder.decode: bad index ", items[i].toText(), " at ", i);
            return "";
        }
        // The index one past the dictionary's end stands for the entry that
        // is being built: w followed by its own first character. Any later
        // index names no entry: no text packs to it.
        if (static_cast<std::size_t>(k) > dictionary.size()) {
            TRACE("TextEncoder.decode: index ", k, " at ", i, " is past the dictionary (", dictionary.size(),
                  " entries)");
            return "";
        }
        // For "aaa" the list is 97, 97, 0, 1: index 1 equals the dictionary's size of 1, so the
        // entry is "a" plus "a".
        std::u16string entry =
            static_cast<std::size_t>(k) < dictionary.size() ? dictionary[k] : w + w[0];
        if (result.size() + entry.size() > MAX_TEXT_UNITS) {
            TRACE("TextEncoder.decode: the text would pass ", MAX_TEXT_UNITS, " characters");
            return "";
        }
        result += entry;
        // w must still be the previous match here, because the encoder's entry was that match plus
        // the first character of the current one.
        dictionary.push_back(w + entry[0]);
        w = std::move(entry);
    }
    return Utf8::fromUtf16(result);
}

Ref<Array> TextEncoder::strToIndexes(const std::string& text) {
    auto out = make<Array>();
    for (char16_t u : Utf8::toUtf16(text)) out->items.emplace_back(static_cast<double>(u));
    return out;
}

std::string TextEncoder::indexesToStr(const Ref<Array>& list) {
    if (!list) return "";
    std::u16string units;
    units.reserve(list->items.size());
    for (const Value& v : list->items) units += static_cast<char16_t>(static_cast<uint32_t>(v.toInt()) & 0xFFFF);
    return Utf8::fromUtf16(units);
}

}  // namespace core::utils
