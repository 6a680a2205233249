/*
 * Checks how records are turned into text and back: the writer jsonEncoding, the reader
 * jsonDecode, and convert, which escapes or unescapes a single text. Most tests walk a table of
 * inputs and expected texts; the others compare against a slower second unescape, or build very
 * deep, very wide or seeded random records. Scalars are written as quoted text, so numbers and
 * flags come back as texts, and results from damaged input are compared by writing them out again.
 */
#include "core/types/Point.h"
#include "core/utils/JsonUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/types/Array.h"
#include "core/types/Object.h"
#include "core/utils/RecordTree.h"
#include "core/utils/TraceCapture.h"

namespace {

using core::types::Array;
using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::JsonUtils;
using testing_support::SameTree;

std::string encode(const Ref<Object>& o) { return JsonUtils::jsonEncoding(o); }
std::string escape(const std::string& s) { return JsonUtils::convert(s, true); }
std::string unescape(const std::string& s) { return JsonUtils::convert(s, false); }

// The type is lost in writing: 2 becomes "2" and false becomes "false". The text of a number is
// escaped too, so 1e-7 ends as "1e%22u20137", where "%22u2013" is the minus and the last 7 is the
// exponent.
TEST(JsonUtilsWriter, WritesEveryScalarAsQuotedText) {
    struct Case {
        const char* name;
        Ref<Object> record;
        const char* text;
    } cases[] = {
        {"tuning values",
         Object::of({"v", "6", "LOBBY_INDEX", 2, "CHANCE_PIECES", Array::of({15, 0}),
                     "AI_1_ENABLED", false, "AI_1_STEP_DELAY_MIN", 1.5}),
         R"({"v":"6","LOBBY_INDEX":"2","CHANCE_PIECES":["15","0"],"AI_1_ENABLED":"false","AI_1_STEP_DELAY_MIN":"1%265"})"},
        {"number forms",
         Object::of({"big", 1e21, "small", 1e-7, "nan", std::nan(""), "milli", 0.001, "neg", -2.5,
                     "null", nullptr, "yes", true}),
         R"({"big":"1e+21","small":"1e%22u20137","nan":"NaN","milli":"0%26001","neg":"%22u20132%265","null":"null","yes":"true"})"},
        {"empty containers",
         Object::of({"a", make<Array>(), "b", make<Object>(), "c",
                     Array::of({make<Array>(), make<Object>(), ""})}),
         R"({"a":[],"b":{},"c":[[],{},""]})"},
        {"escaped keys", Object::of({"coins_0.99_3", "x y", "Да", "-"}),
         R"({"coins_0%2699_3":"x%29y","%22u0414%22u0430":"%22u2013"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(encode(c.record), c.text) << c.name;
    EXPECT_EQ(encode(nullptr), "");
    // Passing false turns stored forms back into characters, in keys and values alike: %26 in the
    // key becomes "." and %150 becomes "%".
    EXPECT_EQ(JsonUtils::jsonEncoding(Object::of({"k%26", "50%150"}), false), R"({"k.":"50%"})");
    // Any other object as its text form.
    EXPECT_EQ(encode(Object::of({"p", make<core::types::Point>(1.5, -2)})),
              "{\"p\":\"" + escape("{ x= 1.5, y= -2 }") + "\"}");
    EXPECT_EQ(JsonUtils::jsonEncoding(Object::of({"p", make<core::types::Point>(1.5, -2)}), false),
              R"({"p":"{ x= 1.5, y= -2 }"})");
}

// Every character the escape step changes, and what it is stored as.
TEST(JsonUtilsEscape, StoredFormsReadBackUnchanged) {
    // The number after "%" is a place in a table of 30 characters, replaced from the highest down.
    // Place 15 is "%" itself, which gives the first fifteen characters a form in two steps:
    // "%1510" turns into "%10", and that into "!". Russian letters and the minus go through %22,
    // the backslash, followed by "u" and four hexadecimal digits.
    struct Case {
        const char* text;
        const char* stored;
    } cases[] = {
        {"%", "%150"},   {"\"", "%151"},  {"\r", "%152"},  {"\n", "%153"},  {"[", "%154"},
        {"]", "%155"},   {"{", "%156"},   {"}", "%157"},   {"(", "%158"},   {")", "%159"},
        {"!", "%1510"},  {"?", "%1511"},  {"@", "%1512"},  {"#", "%1513"},  {"$", "%1514"},
        {"^", "%16"},    {"&", "%17"},    {"*", "%18"},    {"-", "%22u2013"}, {"=", "%20"},
        {"/", "%21"},    {"\\", "%22"},   {">", "%23"},    {"<", "%24"},    {",", "%25"},
        {".", "%26"},    {";", "%27"},    {":", "%28"},    {" ", "%29"},    {"\t", "\t"},
        {"Д", "%22u0414"}, {"Ё", "%22u0401"}, {"ё", "%22u0451"}, {"А", "%22u0410"},
        {"я", "%22u044f"}, {"і", "і"},     {"é", "é"},      {"–", "–"},
        {"coins_0.99_3", "coins_0%2699_3"}, {"50%", "50%150"}, {"(1)", "%1581%159"},
        {"-5", "%22u20135"}, {"–5", "–5"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape(c.text), c.stored) << c.text;
        EXPECT_EQ(unescape(c.stored), c.text) << c.stored;
    }
    // Every letter of the Russian alphabet, capital and small.
    std::string all = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    std::string stored = escape(all);
    // 33 letters in two cases make 66, each stored in eight bytes, such as "%22u0410".
    EXPECT_EQ(stored.size(), 66u * 8);
    EXPECT_EQ(unescape(stored), all);
}

TEST(JsonUtilsEscape, FormsThatDoNotSurviveAWriteAndRead) {
    // A double quote is stored as "%151", so a quote and a 0 give "%1510", the same text as "!".
    // With 5 to 9 nothing clashes: in "%1515" the first "%15" becomes "%", leaving "%15"; that
    // pass does not look at its own output again, so "%1" later becomes the quote and the 5 stays.
    struct Case {
        const char* text;
        const char* readBack;
    } cases[] = {
        // A double quote followed by 0 to 4 is stored like "!" to "$".
        {"\"0", "!"}, {"\"1", "?"}, {"\"2", "@"}, {"\"3", "#"}, {"\"4", "$"},
        {"\"5", "\"5"}, {"\"9", "\"9"},
        // A backslash and "u" start a code form of four characters (fewer at
        // the end), read as the hexadecimal number they begin with.
        {"\\u0041", "A"}, {"x\\u00e9y", "xéy"}, {"\\u12", "\x12"},
        {"\\u4e2dq", "中q"},
        {"\\ud83d\\ude00", "😀"}, {"\\u005cu0041", "A"}, {"\\\\u00750041", "A"},
        // The en dash's code form is how "-" is stored, so it reads as "-".
        {"\\u2013", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(unescape(escape(c.text)), std::string(c.readBack)) << c.text;
    // Neither "z" is a hexadecimal digit, so the code is 0 and the result is one NUL byte. It
    // stands outside the table because a const char* would end at that byte.
    EXPECT_EQ(unescape(escape("\\uzz")), std::string(1, '\0'));
}

// The unescape step as it reads, one replacement at a time from the start of
// the text, for texts of ASCII characters without surrogate codes.
std::string unescapeOneAtATime(std::string s) {
    // The position in the table is the number in the code. "%" stands at both 0 and 15, which the
    // forms in two steps need.
    static const char* table[30] = {"%",  "\"", "\r", "\n", "[", "]", "{", "}", "(", ")",
                                    "!",  "?",  "@",  "#",  "$", "%", "^", "&", "*", "-",
                                    "=",  "/",  "\\", ">",  "<", ",", ".", ";", ":", " "};
    // Counting down takes a two-digit code before the one-digit code it starts with: "%26" must
    // become "." before "%2" could make a carriage return of it. It also lets the "%" made from
    // %15 join the digits after it into a lower code.
    for (int k = 29; k >= 0; --k) {
        std::string code = "%" + std::to_string(k), out;
        size_t pos = 0, hit;
        while ((hit = s.find(code, pos)) != std::string::npos) {
            out += s.substr(pos, hit - pos) + table[k];
            pos = hit + code.size();
        }
        s = out + s.substr(pos);
    }
    // Searching from the start each time lets a decoded character complete a new code, as when a
    // decoded "u" lands behind a backslash. Each round puts fewer bytes in than it takes out, so
    // the loop ends.
    for (size_t at; (at = s.find("\\u")) != std::string::npos;) {
        size_t n = std::min<size_t>(4, s.size() - at - 2);
        unsigned code = 0;
        for (size_t k = 0; k < n; ++k) {
            char c = s[at + 2 + k];
            int d = isxdigit(static_cast<unsigned char>(c)) ? std::stoi(std::string(1, c), nullptr, 16) : -1;
            // Digits after the first wrong character do not count, yet the replacement below still
            // removes up to four characters: "12zz" gives 0x12 and the "zz" goes with it.
            if (d < 0) break;
            code = code * 16 + d;
        }
        std::string ch;
        if (code == 0x2013) ch = "-";
        else if (code < 0x80) ch = std::string(1, static_cast<char>(code));
        else if (code < 0x800) ch = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
        else ch = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (code & 0x3F))};
        s.replace(at, 2 + n, ch);
    }
    return s;
}

TEST(JsonUtilsEscape, UnescapeAgreesWithOneReplacementAtATime) {
    // Backslash, "u" and "%" are repeated to make codes frequent. The letter d is left out because
    // surrogate codes (D800 to DFFF) need it, and the reference above does not join surrogate
    // pairs.
    const std::string alphabet = "\\\\\\uuu012357cefx%%";
    // The fixed seed gives the same texts in each run, 0 to 23 characters long; the first mismatch
    // ends the test and prints its text.
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        std::string s;
        size_t len = rng() % 24;
        for (size_t i = 0; i < len; ++i) s += alphabet[rng() % alphabet.size()];
        ASSERT_EQ(unescape(s), unescapeOneAtATime(s)) << s;
    }
}

TEST(JsonUtilsReader, ReadsTheTuningExampleAsTexts) {
    auto r = JsonUtils::jsonDecode(
        R"({"v":"6","LOBBY_INDEX":"2","CHANCE_PIECES":["15","0"],"AI_1_ENABLED":"false","AI_1_STEP_DELAY_MIN":"1%265"})");
    auto expected = Object::of({"v", "6", "LOBBY_INDEX", "2", "CHANCE_PIECES", Array::of({"15", "0"}),
                                "AI_1_ENABLED", "false", "AI_1_STEP_DELAY_MIN", "1.5"});
    EXPECT_TRUE(SameTree(r, expected));
    // A negative number reads back as a number.
    auto n = JsonUtils::jsonDecode(encode(Object::of({"n", -5})));
    // The value is held as the text "-5" after its minus travelled as "%22u2013", and toNumber
    // must still get -5 from it.
    EXPECT_EQ(n->get("n").asText(), "-5");
    EXPECT_EQ(n->get("n").toNumber(), -5);
}

// Damaged and unusual texts: the reader never fails, and gives what the
// rules make of them. Results are shown written back as record text.
TEST(JsonUtilsReader, ForgivingOnDamagedText) {
    // An entry is stored only when a comma or a closing bracket follows its value, so an unclosed
    // {"a":"b" gives an empty record. In a list, a comma before the first element adds nothing,
    // while one with nothing behind it adds an empty text. White space between a closing quote and
    // the next comma or brace costs the value, but after a colon it does no harm. A repeated key
    // takes the last value and keeps its first place. Reading ends when the first record closes.
    struct Case {
        const char* text;
        const char* result;  // null: no record
    } cases[] = {
        {"", nullptr},
        {"   \n ", nullptr},
        {"no record here", nullptr},
        {R"(["1","2"])", nullptr},
        {R"(junk{"a":"b"})", R"({"a":"b"})"},
        {R"({"l":[]})", R"({"l":[]})"},
        {R"({"a":{},"b":[{},[]]})", R"({"a":{},"b":[{},[]]})"},
        {R"({"l":["a",,"b"]})", R"({"l":["a","","b"]})"},
        {R"({"l":["a",]})", R"({"l":["a",""]})"},
        {R"({"l":[,"a"]})", R"({"l":["a"]})"},
        {R"({"a": "x"})", R"({"a":"x"})"},
        {"{\"a\":\"x\" ,\"b\":\"y\"}", R"({"a":"","b":"y"})"},
        {"{\"a\":\"x\"\n}", R"({"a":""})"},
        {R"({"a" :"x"})", R"({"":"x"})"},
        {R"({"n":12,"t":true})", R"({"n":"12","t":"true"})"},
        {R"({"r":"{\"a\":\"1\"}"})", R"({"r":{"a":"1"}})"},
        {R"({"a":"1","b":"2","a":"3"})", R"({"a":"3","b":"2"})"},
        {R"({"a","b":"c"})", R"({"b":"c"})"},
        {R"({"x"})", R"({})"},
        {R"({"a":"b")", R"({})"},
        {R"({"a":"b","c":{"d":"e")", R"({"a":"b"})"},
        {R"({"a":"b"])", R"({"a":"b"})"},
        {R"({"a":"1"}}})", R"({"a":"1"})"},
        {R"({"a":"1"}{"b":"2"})", R"({"a":"1"})"},
        {R"({{"a":"1"},"b":"2"})", R"({"b":"2"})"},
        {R"({"l":[["a"],[]],"m":"%22u0414"})", R"({"l":[["a"],[]],"m":"%22u0414"})"},
        {"{\"k\":\"a\tb\"}", "{\"k\":\"a\tb\"}"},
        {R"({"a":"%1510%150"})", R"({"a":"%1510%150"})"},
    };
    for (const auto& c : cases) {
        auto r = JsonUtils::jsonDecode(c.text);
        // No record and an empty record are different results: text without an opening brace gives
        // null, while {"x"} gives a record with no entries.
        if (!c.result) {
            EXPECT_FALSE(r) << c.text;
        } else {
            ASSERT_TRUE(r) << c.text;
            EXPECT_EQ(encode(r), c.result) << c.text;
        }
    }
}

TEST(JsonUtilsReader, NestingPastTheLimitEndsTheReading) {
    testing_support::TraceCapture trace;
    std::string deep;
    for (size_t i = 0; i < 100000; ++i) deep += "{\"a\":";
    deep += "\"x\"";
    for (size_t i = 0; i < 100000; ++i) deep += "}";
    auto r = JsonUtils::jsonDecode(deep);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->length(), 0u);  // nothing inside it was closed before the cut
    EXPECT_EQ(trace.count("nested deeper"), 1u);

    // Exactly MAX_DEPTH objects, the outermost included, must still be read in full.
    std::string ok;
    for (size_t i = 0; i < JsonUtils::MAX_DEPTH; ++i) ok += "{\"a\":";
    ok += "\"x\"";
    for (size_t i = 0; i < JsonUtils::MAX_DEPTH; ++i) ok += "}";
    r = JsonUtils::jsonDecode(ok);
    // Starts at 1 for the outermost record; each step down to another object adds one, and the
    // text "x" ends the walk.
    size_t depth = 1;
    for (Value v = r->get("a"); v.isObject(); v = v.asObject()->get("a")) ++depth;
    EXPECT_EQ(depth, JsonUtils::MAX_DEPTH);
}

// A record of 100,000 keys (1.3 MB of text) is read whole, every key once
// and in order; with a key search per insert it took half a minute. The
// timings are in the record benchmark.
TEST(JsonUtilsReader, HundredThousandKeysReadWhole) {
    std::string text = "{";
    for (int i = 0; i < 100000; ++i) {
        if (i) text += ',';
        text += "\"key" + std::to_string(i) + "\":\"" + std::to_string(i) + "\"";
    }
    text += "}";
    auto r = JsonUtils::jsonDecode(text);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->length(), 100000u);
    // Keys are numbered from 0 in the order written, so position 12345 holds key12345 only if no
    // earlier key was lost or moved.
    EXPECT_EQ(r->keys()[12345], Value("key12345"));
    EXPECT_EQ(r->get("key99999"), Value("99999"));
}

// Random trees over every character the escape step deals with.
class TreeMaker {
public:
    // Each entry is one character, held as a string because some take several bytes. Digits and
    // "u" are left out on purpose: with them a text could hold a quote followed by 0 to 4, or a
    // backslash code, and those do not read back as written.
    explicit TreeMaker(unsigned seed) : rng_(seed) {
        const char* table = "%\"\r\n[]{}()!?@#$^&*-=/\\><,.;: ";
        for (const char* p = table; *p; ++p) chars_.emplace_back(1, *p);
        for (const char* s : {"\t", "–", "a", "b", "Z", "_", "é"}) chars_.emplace_back(s);
        // The range holds the 32 capitals and 32 small letters that lie in one run; Ё and ё are
        // outside it and are added on their own.
        for (char32_t cp = 0x410; cp <= 0x44F; ++cp) chars_.push_back(utf8(cp));
        chars_.push_back(utf8(0x401));
        chars_.push_back(utf8(0x451));
    }

    std::string text() {
        std::string s;
        for (size_t n = rng_() % 7; n-- > 0;) s += chars_[rng_() % chars_.size()];
        return s;
    }

    Value value(int depth) {
        // From depth 3 on only texts are made, which bounds the recursion. Before that, draws of 0
        // to 2 give a text, 3 a list and 4 an object.
        unsigned pick = depth >= 3 ? 0 : rng_() % 5;
        if (pick == 3) return list(depth + 1);
        if (pick == 4) return object(depth + 1);
        return text();
    }

    Ref<Array> list(int depth) {
        auto a = make<Array>();
        for (size_t n = rng_() % 4; n-- > 0;) a->push(value(depth));
        return a;
    }

    Ref<Object> object(int depth) {
        auto o = make<Object>();
        for (size_t n = rng_() % 5; n-- > 0;) o->set(text(), value(depth));
        return o;
    }

private:
    // Two bytes are enough only for 0x80 to 0x7FF, which covers the letters passed in: 0x410
    // becomes D0 90.
    static std::string utf8(char32_t cp) {
        return {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    }

    std::mt19937 rng_;
    std::vector<std::string> chars_;
};

TEST(JsonUtilsRoundTrip, RandomTreesReadBackAsWritten) {
    for (unsigned seed = 1; seed <= 400; ++seed) {
        // A fresh maker per seed lets the seed in a failure message rebuild that tree without the
        // ones before it.
        TreeMaker maker(seed);
        auto tree = maker.object(0);
        // A tab may remain in this text, since the escape step leaves it as it is; so it is not
        // among the characters looked for below.
        std::string text = encode(tree);
        // Inside keys and scalars nothing is left that the reader stops at.
        for (char c : {'\\', ' ', '\n', '\r'}) ASSERT_EQ(text.find(c), std::string::npos) << text;
        auto back = JsonUtils::jsonDecode(text);
        ASSERT_TRUE(back) << text;
        ASSERT_TRUE(SameTree(back, tree)) << "seed " << seed << ": " << text;
    }
}

}  // namespace
