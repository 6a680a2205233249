/*
 * Turns source text into builders, items and keyframes in the caller's Book, one line at a time.
 * split cuts a line into words, Statement holds them with their position and converts texts to
 * checked values, and Parser picks a handler by the first word. Order matters: labels, items and
 * keyframes go to the last builder of the same source, and keyframe statements go to the item held
 * in item_. A failure throws at once, so what earlier lines added stays in the Book. The counts a
 * source expects are stored here, not compared.
 */
#include "tools/timelines/SourceParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace tools::timelines {

namespace {

// Quotes and escapes are already removed from text, so quoteAt is an offset into text, not into
// the line. npos means that no part was quoted.
struct Word {
    std::string text;
    std::size_t quoteAt = std::string::npos;  // where the first quoted part starts
};

// key=value of a word; the key is empty for a plain word.
struct Pair {
    std::string key;
    std::string value;
};

// Rounds num / den (den > 0) to the nearest whole number, halves up.
std::int64_t roundRatio(std::int64_t num, std::int64_t den) {
    const std::int64_t twice = 2 * num + den;
    const std::int64_t d = 2 * den;
    std::int64_t q = twice / d;
    // Division cuts toward zero, so a negative quotient with a remainder is lowered by one to get
    // the floor. For -5/3, twice is -7 and d is 6: the quotient -1 becomes -2. For -3/2, -4/4
    // divides evenly and stays -1, which is the half rounded up.
    if (twice % d != 0 && twice < 0) --q;
    return q;
}

// Must be built from at least one word, because the message in word() reads words_.front();
// Parser::line drops blank lines first. The converters take the text to convert and report a bad
// one with this statement's file and line.
class Statement {
public:
    Statement(std::vector<Word> words, Origin origin) : words_(std::move(words)), origin_(std::move(origin)) {}

    [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error(origin_.where() + ": " + what); }

    const Origin& origin() const { return origin_; }
    std::size_t size() const { return words_.size(); }
    const std::string& word(std::size_t i) const {
        if (i >= words_.size()) fail("too few words after " + words_.front().text);
        return words_[i].text;
    }
    // An equals sign splits the word only when it stands before any quoted part. text="a=b" has
    // quoteAt 5 and its first = at 4, so the key is text and the value a=b; a fully quoted "a=b"
    // has quoteAt 0 and stays a plain word. So does a word that begins with =.
    Pair pair(std::size_t i) const {
        const Word& w = words_.at(i);
        const std::size_t eq = w.text.find('=');
        if (eq == std::string::npos || eq >= w.quoteAt || eq == 0) return {"", w.text};
        return {w.text.substr(0, eq), w.text.substr(eq + 1)};
    }

    double number(const std::string& text) const {
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        // Empty text needs its own test, since strtod then stops at the terminator and looks
        // successful. A stop before the end means trailing characters, and isfinite turns away inf
        // and nan, which strtod accepts.
        if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) fail("not a number: " + text);
        return v;
    }
    int integer(const std::string& text) const {
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        // The limit of a thousand million either way keeps the value inside a 32-bit int, so the
        // cast below loses nothing.
        if (text.empty() || *end != '\0' || errno != 0 || v < -1000000000L || v > 1000000000L)
            fail("not a whole number: " + text);
        return static_cast<int>(v);
    }
    // A value on the grid 1/steps: the number of steps.
    std::int64_t grid(const std::string& text, int steps, const char* what) const {
        const double v = number(text) * steps;
        // The product may miss a whole number by a tiny binary error, hence rounding with a
        // tolerance. With 20 steps, 0.15 gives 3, while 0.03 gives 0.6 and fails.
        const double n = std::round(v);
        if (std::fabs(v - n) > 1e-6)
            fail(std::string(what) + " " + text + " is not a multiple of 1/" + std::to_string(steps));
        return static_cast<std::int64_t>(n);
    }
    bool boolean(const std::string& text) const {
        if (text == "true") return true;
        if (text == "false") return false;
        fail("not true or false: " + text);
    }
    // "5" or "5-9".
    std::pair<int, int> range(const std::string& text) const {
        // The search starts at the second character so that a leading minus stays with the first
        // number: "-5" is read as -5 and refused as a bad range, not split into an empty text and
        // 5.
        const std::size_t dash = text.find('-', 1);
        const int first = integer(text.substr(0, dash));
        const int last = dash == std::string::npos ? first : integer(text.substr(dash + 1));
        if (first < 0 || last < first) fail("bad frame range: " + text);
        return {first, last};
    }
    std::vector<std::string> list(const std::string& text) const {
        std::vector<std::string> out;
        std::stringstream ss(text);
        std::string part;
        while (std::getline(ss, part, ',')) out.push_back(part);
        // getline yields no last part after a trailing comma, so "1,2," would pass as two values
        // without this test. An empty part in the middle, as in "1,,2", is kept. Testing out first
        // keeps back() from being called on empty text.
        if (out.empty() || text.back() == ',') fail("bad list: " + text);
        return out;
    }

private:
    std::vector<Word> words_;
    Origin origin_;
};

// Quotes may open and close anywhere in a word, and blanks inside them do not end it. A pair of
// quotes with nothing inside still makes a word, or an empty value after key=.
std::vector<Word> split(const std::string& line, const Origin& origin) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Tested just at the start of a word, so a # further in, as in color=#fff, belongs to the
        // value.
        if (i >= line.size() || line[i] == '#') break;
        Word w;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char c = line[i];
            if (quoted) {
                // The backslash takes the next character as it is, which keeps \" from closing the
                // quote. Outside quotes a backslash is an ordinary character.
                if (c == '\\' && i + 1 < line.size()) w.text += line[++i];
                else if (c == '"') quoted = false;
                else w.text += c;
            } else if (c == '"') {
                quoted = true;
                if (w.quoteAt == std::string::npos) w.quoteAt = w.text.size();
            } else if (c == ' ' || c == '\t' || c == '\r') {
                break;
            } else {
                w.text += c;
            }
        }
        if (quoted) throw std::runtime_error(origin.where() + ": unclosed quote");
        words.push_back(std::move(w));
    }
    return words;
}

// Sets one keyframe value from a text.
void setKey(const Statement& s, Keyframe& k, const std::string& key, const std::string& v) {
    if (key == "x") k.x20 = s.grid(v, 20, "x");
    else if (key == "y") k.y20 = s.grid(v, 20, "y");
    else if (key == "rotation") k.rotation = s.number(v);
    else if (key == "scale_x") k.scaleX = s.number(v);
    else if (key == "scale_y") k.scaleY = s.number(v);
    else if (key == "alpha") k.alpha256 = static_cast<int>(s.grid(v, 256, "alpha"));
    else if (key == "depth") k.depth = s.integer(v);
    else s.fail("unknown key " + key);
}

// Must name the same keys as setKey. Callers use it to refuse a word before setKey is reached, so
// a key added to just one of the two is either rejected early or fails later.
bool isKey(const std::string& key) {
    static const std::set<std::string> keys = {"x", "y", "rotation", "scale_x", "scale_y", "alpha", "depth"};
    return keys.count(key) != 0;
}

// One Parser serves one source. It carries the open item from line to line, so lines must be fed
// in file order.
class Parser {
public:
    Parser(Book& book, std::string source) : book_(book), source_(std::move(source)) {}

    void line(const std::string& text, int number) {
        const Origin origin{source_, number};
        std::vector<Word> words = split(text, origin);
        if (words.empty()) return;
        const Statement s(std::move(words), origin);
        const std::string& what = s.word(0);
        if (what == "group") group(s);
        else if (what == "totals") totals(s);
        else if (what == "stand_in") standIn(s);
        else if (what == "real") real(s);
        else if (what == "pictures") book_.pictureCount = s.integer(s.word(1));
        else if (what == "atlas") atlas(s);
        else if (what == "atlases") atlases(s);
        else if (what == "builder") builder(s);
        else if (what == "label") label(s);
        else if (what == "image" || what == "class" || what == "text") item(s);
        else if (what == "at") at(s);
        else if (what == "linear") linear(s);
        else if (what == "each") each(s);
        else if (what == "strip") strip(s);
        else if (what == "faces") faces(s);
        else if (what == "row") row(s);
        else s.fail("unknown statement " + what);
    }

private:
    void group(const Statement& s) {
        std::vector<std::string> names;
        for (std::size_t i = 2; i < s.size(); ++i) names.push_back(s.word(i));
        book_.groups.emplace_back(s.word(1), std::move(names));
    }

    // Totals not named stay 0, and a later totals statement replaces the whole set instead of
    // adding to it.
    void totals(const Statement& s) {
        Totals t;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            const int v = s.integer(p.value);
            if (p.key == "builders") t.builders = v;
            else if (p.key == "items") t.items = v;
            else if (p.key == "image") t.imageItems = v;
            else if (p.key == "class") t.classItems = v;
            else if (p.key == "text") t.textItems = v;
            else if (p.key == "keyframes") t.keyframes = v;
            else if (p.key == "labels") t.labels = v;
            else if (p.key == "labelled") t.labelledBuilders = v;
            else if (p.key == "one_frame") t.oneFrameBuilders = v;
            else if (p.key == "empty") t.emptyBuilders = v;
            else if (p.key == "max_frames") t.maxFrames = v;
            else if (p.key == "add") t.addBlends = v;
            else s.fail("unknown total " + p.key);
        }
        book_.totals = t;
    }

    void standIn(const Statement& s) {
        std::string base, builder;
        std::vector<std::string> names;
        for (std::size_t i = 1; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            if (p.key == "base") base = p.value;
            else if (p.key == "builder") builder = p.value;
            else if (p.key.empty()) names.push_back(p.value);
            else s.fail("unknown option " + p.key);
        }
        if (names.empty()) s.fail("stand_in names no class");
        // The options were gathered over the whole line first, so they apply to every class on it
        // wherever they stand: "stand_in A B base=C" gives both A and B the base C.
        for (const std::string& n : names) book_.standIns.push_back({n, base, builder, s.origin()});
    }

    void real(const Statement& s) {
        for (std::size_t i = 1; i < s.size(); ++i) book_.realClasses.push_back(s.word(i));
    }

    void atlas(const Statement& s) {
        book_.atlases.push_back({s.integer(s.word(1)), s.integer(s.word(2)), s.integer(s.word(3)), s.origin()});
        // word() has already failed on too few words, so this catches the extra ones.
        if (s.size() != 4) s.fail("atlas takes an index, a width and a height");
    }

    void atlases(const Statement& s) {
        const int frame = s.integer(s.word(1));
        // Must come before the [] below, which creates the entry. A frame given without atlases
        // still gets an entry with an empty list.
        if (book_.frameAtlases.count(frame)) s.fail("atlases of root frame " + std::to_string(frame) + " given twice");
        std::vector<int>& list = book_.frameAtlases[frame];
        for (std::size_t i = 2; i < s.size(); ++i) list.push_back(s.integer(s.word(i)));
        book_.frameAtlasOrigins[frame] = s.origin();
    }

    void builder(const Statement& s) {
        Builder b;
        b.name = s.word(1);
        b.origin = s.origin();
        // Builder::className cuts off the first two characters, so the prefix must be there and
        // something must follow it.
        if (b.name.rfind("S_", 0) != 0 || b.name.size() < 3) s.fail("a builder's name starts with S_: " + b.name);
        // A separate flag, because frames=0 is a valid statement and cannot be told from the
        // default expectFrames of 0.
        bool frames = false;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            const int v = s.integer(p.value);
            if (p.key == "frames") b.expectFrames = v, frames = true;
            else if (p.key == "items") b.expectItems = v;
            else if (p.key == "labels") b.expectLabels = v;
            else s.fail("unknown builder option " + p.key);
        }
        if (!frames) s.fail("builder " + b.name + " does not say how many frames it has");
        book_.builders.push_back(std::move(b));
        // Without this, a keyframe statement right after the builder line would go to the last
        // item of the previous builder.
        item_ = nullptr;
    }

    // The Book may already hold builders from earlier sources. Comparing the file keeps a source
    // from adding to a builder that another one opened.
    Builder& current(const Statement& s) {
        if (book_.builders.empty() || book_.builders.back().origin.file != source_)
            s.fail(s.word(0) + " outside a builder");
        return book_.builders.back();
    }

    Item& currentItem(const Statement& s) {
        if (!item_) s.fail(s.word(0) + " without an item before it");
        return *item_;
    }

    void label(const Statement& s) {
        Builder& b = current(s);
        if (!b.items.empty()) s.fail("labels come before the items");
        if (s.size() != 3) s.fail("label takes a frame and a text");
        b.labels.push_back({s.integer(s.word(1)), s.word(2), s.origin()});
    }

    // The options every item takes; false for a keyframe key or other word.
    bool itemOption(const Statement& s, Item& it, const Pair& p) {
        if (p.key == "name") it.name = p.value;
        else if (p.key == "blend") it.blend = p.value;
        else return false;
        if (p.key == "name" && p.value.empty()) s.fail("an empty name; leave the name out instead");
        return true;
    }

    // Tried for text items alone, so width= on an image or class item ends as an unknown option.
    bool textOption(const Statement& s, Item& it, const Pair& p) {
        if (p.key == "width") it.width = s.integer(p.value);
        else if (p.key == "height") it.height = s.integer(p.value);
        else if (p.key == "text") it.text = p.value;
        else if (p.key == "size") it.size = s.integer(p.value);
        else if (p.key == "color") it.color = p.value;
        else if (p.key == "align") it.align = p.value;
        else if (p.key == "font") it.font = p.value;
        else if (p.key == "input") it.input = s.boolean(p.value);
        else if (p.key == "multiline") it.multiline = s.boolean(p.value);
        else if (p.key == "max_chars") it.maxChars = s.integer(p.value);
        else return false;
        return true;
    }

    // Options are tried in turn: those of every item, those of text, then keyframe keys. For
    // example "image 12 3-9 x=1.5" makes an item on frames 3 to 9 with one keyframe on frame 3
    // whose x20 is 30.
    void item(const Statement& s) {
        Builder& b = current(s);
        Item it;
        it.origin = s.origin();
        std::size_t next = 1;
        const std::string& kind = s.word(0);
        if (kind == "image") {
            it.kind = Item::Kind::image;
            it.image = s.integer(s.word(1));
            next = 2;
        } else if (kind == "class") {
            it.kind = Item::Kind::klass;
            it.className = s.word(1);
            next = 2;
        } else {
            it.kind = Item::Kind::text;
        }
        std::tie(it.first, it.last) = s.range(s.word(next));
        Keyframe k;
        bool keyed = false;
        for (std::size_t i = next + 1; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            if (itemOption(s, it, p)) continue;
            if (it.kind == Item::Kind::text && textOption(s, it, p)) continue;
            if (!isKey(p.key)) s.fail("unknown item option " + (p.key.empty() ? p.value : p.key));
            setKey(s, k, p.key, p.value);
            keyed = true;
        }
        // An item line without keyframe keys adds no keyframe, so the first at, linear or each may
        // start on any frame and begins from the defaults.
        if (keyed) {
            k.frame = it.first;
            k.origin = s.origin();
            it.keyframes.push_back(k);
        }
        b.items.push_back(std::move(it));
        // The pointer goes stale once items grows again, so each handler that appends an item must
        // set or clear item_.
        item_ = &b.items.back();
    }

    // Appends a keyframe to the item, after its last one.
    static void append(const Statement& s, Item& it, Keyframe k) {
        // Frames must strictly rise: Item::keyframeAt stops at the first later frame and relies on
        // this order. It also refuses a second keyframe on the same frame.
        if (!it.keyframes.empty() && it.keyframes.back().frame >= k.frame)
            s.fail("keyframe on frame " + std::to_string(k.frame) + " does not come after the item's frame " +
                   std::to_string(it.keyframes.back().frame));
        // A carried copy still has the position of the keyframe it came from, so it is replaced
        // here.
        k.origin = s.origin();
        it.keyframes.push_back(k);
    }

    static Keyframe carried(const Item& it) { return it.keyframes.empty() ? Keyframe{} : it.keyframes.back(); }

    void at(const Statement& s) {
        Item& it = currentItem(s);
        Keyframe k = carried(it);
        k.frame = s.integer(s.word(1));
        for (std::size_t i = 2; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            setKey(s, k, p.key, p.value);
        }
        append(s, it, k);
    }

    // Writes out one keyframe for each frame of the run, both ends included. A key without ".."
    // becomes a ramp with equal ends, so it holds its value through the same arithmetic.
    void linear(const Statement& s) {
        Item& it = currentItem(s);
        const auto [first, last] = s.range(s.word(1));
        if (last == first) s.fail("a linear run needs two frames at least");
        struct Ramp {
            std::string key;
            std::string from, to;
        };
        std::vector<Ramp> ramps;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            if (!isKey(p.key)) s.fail("unknown key " + p.key);
            const std::size_t dots = p.value.find("..");
            if (dots == std::string::npos) ramps.push_back({p.key, p.value, p.value});
            else ramps.push_back({p.key, p.value.substr(0, dots), p.value.substr(dots + 2)});
        }
        // At least 1 after the check above, as roundRatio needs a positive divisor.
        const std::int64_t span = last - first;
        for (int f = first; f <= last; ++f) {
            // From the second frame on this copies the keyframe just appended. Ramped keys are
            // overwritten below, and the others keep the value from before the run.
            Keyframe k = carried(it);
            k.frame = f;
            const std::int64_t step = f - first;
            for (const Ramp& r : ramps) {
                // Two scratch copies let setKey parse and check both ends. x, y and alpha are then
                // interpolated in whole grid steps: x=0..1 over frames 0-3 gives x20 values 0, 7,
                // 13 and 20.
                Keyframe a = k, b = k;
                setKey(s, a, r.key, r.from);
                setKey(s, b, r.key, r.to);
                if (r.key == "x") k.x20 = a.x20 + roundRatio((b.x20 - a.x20) * step, span);
                else if (r.key == "y") k.y20 = a.y20 + roundRatio((b.y20 - a.y20) * step, span);
                else if (r.key == "alpha")
                    k.alpha256 = static_cast<int>(a.alpha256 + roundRatio(std::int64_t(b.alpha256 - a.alpha256) * step, span));
                else if (r.key == "depth") {
                    if (a.depth != b.depth) s.fail("a depth does not run linearly");
                    k.depth = a.depth;
                } else {
                    // isKey passed and the other keys were handled above, so what remains is
                    // rotation, scale_x or scale_y.
                    const double from = r.key == "rotation" ? a.rotation : r.key == "scale_x" ? a.scaleX : a.scaleY;
                    const double to = r.key == "rotation" ? b.rotation : r.key == "scale_x" ? b.scaleX : b.scaleY;
                    // The last frame takes the end value itself, since the floating-point formula
                    // might miss it by a rounding error.
                    const double v = f == last ? to : from + (to - from) * double(step) / double(span);
                    (r.key == "rotation" ? k.rotation : r.key == "scale_x" ? k.scaleX : k.scaleY) = v;
                }
            }
            append(s, it, k);
        }
    }

    // KEY=V1,V2,... over `count` frames: the list, or one value for all.
    std::vector<std::pair<std::string, std::vector<std::string>>> lists(const Statement& s, std::size_t from,
                                                                        int count, Item* options) {
        // Pairs are returned in the order written, with values still as text. Passing options lets
        // name and blend through into that item; with null they are refused as unknown keys.
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        for (std::size_t i = from; i < s.size(); ++i) {
            const Pair p = s.pair(i);
            if (options && itemOption(s, *options, p)) continue;
            if (!isKey(p.key) && p.key != "image") s.fail("unknown key " + (p.key.empty() ? p.value : p.key));
            std::vector<std::string> values = s.list(p.value);
            if (values.size() != 1 && values.size() != std::size_t(count))
                s.fail(p.key + " lists " + std::to_string(values.size()) + " values for " + std::to_string(count) +
                       " frames");
            out.emplace_back(p.key, std::move(values));
        }
        return out;
    }

    static const std::string& valueAt(const std::vector<std::string>& values, int i) {
        return values.size() == 1 ? values.front() : values[std::size_t(i)];
    }

    // Each frame starts from the one before, so keys not listed are held. lists also lets image
    // through, but setKey then refuses it here.
    void each(const Statement& s) {
        Item& it = currentItem(s);
        const auto [first, last] = s.range(s.word(1));
        const auto keys = lists(s, 2, last - first + 1, nullptr);
        for (int f = first; f <= last; ++f) {
            Keyframe k = carried(it);
            k.frame = f;
            for (const auto& [key, values] : keys) setKey(s, k, key, valueAt(values, f - first));
            append(s, it, k);
        }
    }

    void strip(const Statement& s) {
        Builder& b = current(s);
        const auto [first, last] = s.range(s.word(1));
        const int count = last - first + 1;
        // Collects name and blend once; every item of the strip starts as a copy of it.
        Item shape;
        const auto keys = lists(s, 2, count, &shape);
        // Points into keys, which must stay alive and unchanged until the loop below ends.
        const std::vector<std::string>* images = nullptr;
        for (const auto& [key, values] : keys)
            if (key == "image") images = &values;
        if (!images) s.fail("a strip names its images");
        for (int i = 0; i < count; ++i) {
            Item it = shape;
            it.kind = Item::Kind::image;
            it.first = it.last = first + i;
            it.origin = s.origin();
            // A single image number counts up, unlike other single values, which repeat: image=40
            // on frames 3-5 gives 40, 41 and 42. A list is used as given.
            it.image = images->size() == 1 ? s.integer(images->front()) + i : s.integer((*images)[std::size_t(i)]);
            Keyframe k;
            k.frame = it.first;
            k.origin = s.origin();
            for (const auto& [key, values] : keys)
                if (key != "image") setKey(s, k, key, valueAt(values, i));
            it.keyframes.push_back(k);
            b.items.push_back(std::move(it));
        }
        item_ = nullptr;
    }

    // Word i goes on frame i - 1: "faces 7 8 9" puts image 7 on frame 0, 8 on frame 1 and 9 on
    // frame 2. Unlike a bare image line, each item gets a keyframe, holding the defaults.
    void faces(const Statement& s) {
        Builder& b = current(s);
        if (s.size() < 2) s.fail("faces names no image");
        for (std::size_t i = 1; i < s.size(); ++i) {
            Item it;
            it.kind = Item::Kind::image;
            it.image = s.integer(s.word(i));
            it.first = it.last = static_cast<int>(i - 1);
            it.origin = s.origin();
            Keyframe k;
            k.frame = it.first;
            k.origin = s.origin();
            it.keyframes.push_back(k);
            b.items.push_back(std::move(it));
        }
        item_ = nullptr;
    }

    // The colon must be a word of its own, since options are read until a word equal to ":" is
    // met. Without dx the classes share one x.
    void row(const Statement& s) {
        Builder& b = current(s);
        const int frame = s.integer(s.word(1));
        Keyframe start;
        std::int64_t dx = 0;
        std::size_t i = 2;
        for (; i < s.size() && s.word(i) != ":"; ++i) {
            const Pair p = s.pair(i);
            if (p.key == "dx") dx = s.grid(p.value, 20, "dx");
            else if (p.key == "x" || p.key == "y") setKey(s, start, p.key, p.value);
            else s.fail("unknown row option " + p.key);
        }
        // Covers both a missing colon, where i has reached the end, and a colon with nothing after
        // it.
        if (i + 1 >= s.size()) s.fail("a row lists its classes after \":\"");
        int depth = 0;
        for (++i; i < s.size(); ++i, ++depth) {
            Item it;
            it.kind = Item::Kind::klass;
            it.className = s.word(i);
            it.first = it.last = frame;
            it.origin = s.origin();
            Keyframe k = start;
            k.frame = frame;
            // depth doubles as the column number, and each x is worked out from the start. "row 2
            // x=10 dx=30 : A B C" gives x20 values 200, 800 and 1400, that is x 10, 40 and 70, at
            // depths 0, 1 and 2.
            k.x20 = start.x20 + dx * depth;
            k.depth = depth;
            k.origin = s.origin();
            it.keyframes.push_back(k);
            b.items.push_back(std::move(it));
        }
        item_ = nullptr;
    }

    Book& book_;
    std::string source_;
    // The item that keyframe statements add to: always the last item of the
    // last builder (cleared by anything that appends another).
    Item* item_ = nullptr;
};

}  // namespace

// A new Parser for each call means no item stays open from one source to the next, while the Book
// gathers them all. Lines are numbered from 1.
void SourceParser::parse(Book& book, const std::string& text, const std::string& sourceName) {
    Parser parser(book, sourceName);
    std::stringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) parser.line(line, ++number);
}

void SourceParser::parseFile(Book& book, const std::string& path) {
    // Binary mode may leave a carriage return at the end of a line; split treats it as a blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    // The path becomes the source name, so it appears in error messages and marks which builders
    // belong to this file.
    parse(book, ss.str(), path);
}

}  // namespace tools::timelines
