#include "core/utils/JsonUtils.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/types/Array.h"
#include "core/utils/Trace.h"
#include "core/utils/Utf8.h"

namespace core::utils {

using core::types::Array;
using core::types::Object;
using core::types::Ref;
using core::types::Value;

namespace {

// The escape table: entry i is written as "%" followed by i. "%" stands in
// it twice (0 and 15), so entries 0 to 14 end up as "%15" plus their index.
constexpr std::array<std::string_view, 30> kTable = {
    "%", "\"", "\r", "\n", "[", "]", "{", "}", "(", ")", "!", "?", "@", "#", "$",
    "%", "^", "&", "*", "-", "=", "/", "\\", ">", "<", ",", ".", ";", ":", " ",
};

// Every occurrence of `from`, left to right without overlaps, becomes `to`.
std::string replaceAll(const std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    for (;;) {
        size_t hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

// Length of the character (UTF-8 sequence) starting at s[i]; a byte that does
// not start a well-formed sequence counts as one character.
size_t charLength(std::string_view s, size_t i) {
    unsigned char b = s[i];
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of a \u form whose four characters (fewer at the end of the text)
// start at s[i]: the hexadecimal number they begin with, 0 when none. The
// characters are consumed.
uint32_t readCode(std::string_view s, size_t& i) {
    uint32_t code = 0;
    bool digits = true;
    for (int k = 0; k < 4 && i < s.size(); ++k) {
        int d = hexDigit(s[i]);
        if (d < 0) digits = false;
        if (digits) code = code * 16 + static_cast<uint32_t>(d);
        i += charLength(s, i);
    }
    return code;
}

// The character that a \u form stands for, with its four characters starting
// at s[i].
std::string decodeEscape(std::string_view s, size_t& i) {
    uint32_t code = readCode(s, i);
    // The writer stores "-" in the en dash's code form (an en dash itself is
    // stored as it is), so this form reads back as "-".
    if (code == 0x2013) return "-";
    std::u16string units(1, static_cast<char16_t>(code));
    // A high surrogate joins a low surrogate form right after it; a surrogate
    // left alone reads as U+FFFD.
    if (code >= 0xD800 && code <= 0xDBFF && s.substr(i, 2) == "\\u" && i + 6 <= s.size()) {
        uint32_t low = 0;
        for (size_t k = 2; k < 6; ++k) {
            int d = hexDigit(s[i + k]);
            low = d < 0 ? 0 : low * 16 + static_cast<uint32_t>(d);
            if (d < 0) break;
        }
        if (low >= 0xDC00 && low <= 0xDFFF) {
            units += static_cast<char16_t>(low);
            i += 6;
        }
    }
    return Utf8::fromUtf16(units);
}

std::string escape(const std::string& text) {
    // Step 1: Russian letters (U+0410 to U+044F, Ё U+0401, ё U+0451) and "-"
    // become \u code forms; "-" takes the en dash's code.
    std::string s;
    s.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char b = text[i];
        if (b == '-') {
            s += "\\u2013";
            continue;
        }
        if ((b == 0xD0 || b == 0xD1) && i + 1 < text.size()) {
            unsigned char c = text[i + 1];
            uint32_t cp = ((b & 0x1F) << 6) | (c & 0x3F);
            bool cont = (c & 0xC0) == 0x80;
            if (cont && ((cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451)) {
                static const char* hex = "0123456789abcdef";
                s += "\\u0";
                s += hex[(cp >> 8) & 0xF];
                s += hex[(cp >> 4) & 0xF];
                s += hex[cp & 0xF];
                ++i;
                continue;
            }
        }
        s += static_cast<char>(b);
    }
    // Step 2: the table in index order, each entry over the text the
    // previous ones left.
    for (size_t k = 0; k < kTable.size(); ++k)
        s = replaceAll(s, kTable[k], "%" + std::to_string(k));
    return s;
}

std::string unescape(const std::string& text) {
    // Without a "%" or a "\" neither step changes anything.
    if (text.find_first_of("%\\") == std::string::npos) return text;
    // Step 1: the table codes from %29 down to %0.
    std::string s = text;
    for (size_t k = kTable.size(); k-- > 0;) s = replaceAll(s, "%" + std::to_string(k), kTable[k]);
    // Step 2: \u code forms, always the first one left in the text. Nothing
    // before it can form one, so a left-to-right pass does it, as long as a
    // character that a form turns into is looked at again with what
    // precedes it (a "\" before a form that gives "u" starts a new form).
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        std::string ch(1, s[i++]);
        while (ch == "u" && !out.empty() && out.back() == '\\') {
            out.pop_back();
            ch = decodeEscape(s, i);
        }
        out += ch;
    }
    return out;
}

void write(std::string& out, const Value& v, bool coding) {
    if (auto a = v.asArray()) {
        out += '[';
        for (size_t i = 0; i < a->items.size(); ++i) {
            if (i) out += ',';
            write(out, a->items[i], coding);
        }
        out += ']';
    } else if (auto o = v.asObject()) {
        out += '{';
        for (size_t i = 0; i < o->keys().size(); ++i) {
            if (i) out += ',';
            out += '"';
            out += JsonUtils::convert(o->keys()[i].toText(), coding);
            out += "\":";
            write(out, o->items()[i], coding);
        }
        out += '}';
    } else {
        out += '"';
        out += JsonUtils::convert(v.toText(), coding);
        out += '"';
    }
}

// The reader's state machine.
class Reader {
public:
    Ref<Object> run(const std::string& text) {
        for (char c : text) {
            if (!step(c)) break;
        }
        return first_;
    }

private:
    struct Open {
        Value container;
        std::optional<std::string> lastKey;
    };

    // False once nothing more can change the result.
    bool step(char c) {
        if (quoted_ && c != '"') {
            if (value_) {
                *value_ += c;
            } else {
                value_ = std::string(1, c);
            }
            return true;
        }
        switch (c) {
            case '"':
                quoted_ = !quoted_;
                if (!quoted_ && !value_) value_ = std::string();
                break;
            case ':':
                if (value_) {
                    key_ = unescape(*value_);
                    value_.reset();
                }
                if (!open_.empty()) open_.back().lastKey = key_;
                break;
            case ',':
                emptyElement();
                commit();
                break;
            case '{':
            case '[': {
                key_.reset();
                if (open_.size() >= JsonUtils::MAX_DEPTH) {
                    TRACE("JsonUtils: record nested deeper than ", JsonUtils::MAX_DEPTH,
                          " levels; the rest is not read");
                    return false;
                }
                Value container;
                if (c == '{') {
                    container = core::types::make<Object>();
                } else {
                    container = core::types::make<Array>();
                }
                if (!first_) first_ = container.asObject();
                open_.push_back({container, std::nullopt});
                break;
            }
            case '}':
                if (key_ && !value_) value_ = std::string();
                commit();
                if (!close()) return false;
                break;
            case ']':
                emptyElement();
                commit();
                if (!close()) return false;
                break;
            case ' ':
            case '\n':
                value_ = std::string();
                return true;  // not a significant character
            default:
                if (value_) {
                    *value_ += c;
                } else {
                    value_ = std::string(1, c);
                }
                break;
        }
        prev_ = c;
        return true;
    }

    void emptyElement() {
        if (prev_ == ',' && !open_.empty() && open_.back().container.isArray() && !value_)
            value_ = std::string();
    }

    void commit() {
        if (!value_) return;
        if (!open_.empty()) {
            const Value& top = open_.back().container;
            if (auto a = top.asArray()) {
                a->push(unescape(*value_));
            } else if (auto o = top.asObject(); o && key_) {
                o->set(*key_, unescape(*value_));
            }
        }
        key_.reset();
        value_.reset();
    }

    // False when the outermost container has closed: the text after it is
    // not read.
    bool close() {
        if (open_.empty()) return true;
        Value done = std::move(open_.back().container);
        open_.pop_back();
        if (open_.empty()) return false;
        Open& parent = open_.back();
        if (auto a = parent.container.asArray()) {
            a->push(std::move(done));
        } else if (auto o = parent.container.asObject(); o && parent.lastKey) {
            o->set(*parent.lastKey, std::move(done));
        }
        return true;
    }

    Ref<Object> first_;
    std::vector<Open> open_;
    std::optional<std::string> value_;
    std::optional<std::string> key_;
    bool quoted_ = false;
    int prev_ = -1;
};

}  // namespace

std::string JsonUtils::convert(const std::string& text, bool coding) {
    return coding ? escape(text) : unescape(text);
}

std::string JsonUtils::jsonEncoding(const Ref<Object>& record, bool coding) {
    if (!record) return {};
    std::string out;
    write(out, Value(record), coding);
    return out;
}

Ref<Object> JsonUtils::jsonDecode(const std::string& text) {
    std::string s = replaceAll(text, "\\\"", "\"");
    s = replaceAll(s, "\"{", "{");
    s = replaceAll(s, "}\"", "}");
    size_t start = s.find('{');
    if (start == std::string::npos) return nullptr;
    return Reader().run(s.substr(start));
}

}  // namespace core::utils
