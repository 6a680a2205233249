/*
 * Reads the catalogue text one line at a time, each line being one record whose first word selects
 * atlas, pin, frame or, failing those, a picture. A record is stored only once its whole line has
 * been accepted; otherwise a message with source and line number is added and reading goes on with
 * the next line. load fetches a file's text for parse, which feeds parseLine and finally sorts the
 * atlases. Only single lines are judged here: whether numbers agree between records is left to
 * AtlasLayout.
 */
#include "tools/art/Catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tools::art {

namespace {

// Splits a line into words; a word in double quotes may hold blanks, and a
// key="quoted value" word keeps its key.
std::vector<std::string> words(const std::string& s, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) break;
        std::string w;
        // Quotes may open in the middle of a word and are dropped, so caption="NEW GAME" yields
        // the single word caption=NEW GAME.
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) {
            if (s[i] == '"') {
                size_t end = s.find('"', i + 1);
                if (end == std::string::npos) {
                    ok = false;
                    return out;
                }
                w += s.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                w += s[i++];
            }
        }
        out.push_back(w);
    }
    return out;
}

// Accepts only a complete decimal number within a million either side of zero, so "12px" and an
// empty string fail. The target keeps its value on failure.
bool toInt(const std::string& s, int& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || n < -1000000 || n > 1000000) return false;
    v = static_cast<int>(n);
    return true;
}

}  // namespace

std::string Picture::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// A missing key or trailing text such as "12px" gives the fallback, but a key with an empty value
// gives 0.
double Picture::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    return *end == '\0' ? v : fallback;
}

void Catalogue::fail(const std::string& source, int number, const std::string& what) {
    errors.push_back(source + ":" + std::to_string(number) + ": " + what);
}

void Catalogue::parseLine(const std::string& raw, int number, const std::string& source) {
    std::string line = raw;
    std::string description;
    // The description follows the first ';' outside quotes.
    bool quoted = false;
    // The description must come off before the words are split, since it may hold unpaired quotes.
    // In caption="A;B" ; note the first semicolon is kept and the second one cuts.
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (!quoted && line[i] == ';') {
            description = line.substr(i + 1);
            line = line.substr(0, i);
            break;
        }
    }
    size_t start = description.find_first_not_of(' ');
    description = start == std::string::npos ? "" : description.substr(start);

    bool ok = true;
    std::vector<std::string> w = words(line, ok);
    if (!ok) return fail(source, number, "unclosed quote");
    // Blank lines, and lines holding nothing but a description, leave no words and are skipped
    // like comments.
    if (w.empty() || w[0][0] == '#') return;

    if (w[0] == "atlas") {
        AtlasSpec a;
        // The word count is tested first, which keeps the later w[1] to w[4] within bounds.
        if (w.size() != 5 || !toInt(w[1], a.index) || !toInt(w[2], a.width) || !toInt(w[3], a.height) ||
            !toInt(w[4], a.regions) || a.width <= 0 || a.height <= 0 || a.regions < 0 || a.index < 0)
            return fail(source, number, "atlas wants: atlas <index> <width> <height> <regions>");
        atlases.push_back(a);
        return;
    }
    if (w[0] == "pin") {
        Pin p;
        p.line = number;
        if (w.size() != 4 || !toInt(w[1], p.index) || !toInt(w[2], p.x) || !toInt(w[3], p.y))
            return fail(source, number, "pin wants: pin <index> <x> <y>");
        pins.push_back(p);
        return;
    }
    if (w[0] == "frame") {
        FrameWalk f;
        f.line = number;
        if (w.size() < 2 || !toInt(w[1], f.frame)) return fail(source, number, "frame wants a root frame number");
        size_t i = 2;
        if (i >= w.size() || w[i] != "walk") return fail(source, number, "frame wants 'walk'");
        // Takes single indices and ranges up to the word "expect": "3-5 9" becomes 3, 4, 5, 9.
        for (++i; i < w.size() && w[i] != "expect"; ++i) {
            size_t dash = w[i].find('-');
            int a = 0, b = 0;
            if (dash == std::string::npos) {
                if (!toInt(w[i], a)) return fail(source, number, "bad picture index '" + w[i] + "'");
                f.walk.push_back(a);
            } else {
                // A negative index also lands here: "-1" has nothing before its dash, so it is
                // refused as a bad range.
                if (!toInt(w[i].substr(0, dash), a) || !toInt(w[i].substr(dash + 1), b) || b < a)
                    return fail(source, number, "bad range '" + w[i] + "'");
                for (int k = a; k <= b; ++k) f.walk.push_back(k);
            }
        }
        // The word is required, but the list after it may be empty, for a walk that meets atlas 0
        // only.
        if (i >= w.size()) return fail(source, number, "frame wants 'expect'");
        for (++i; i < w.size(); ++i) {
            int a = 0;
            if (!toInt(w[i], a)) return fail(source, number, "bad atlas '" + w[i] + "'");
            f.expect.push_back(a);
        }
        frames.push_back(f);
        return;
    }

    // Any other first word is taken for a picture number, so a misspelt keyword is answered with
    // the picture format.
    Picture p;
    p.line = number;
    if (w.size() < 5 || !toInt(w[0], p.index) || !toInt(w[1], p.width) || !toInt(w[2], p.height) ||
        !toInt(w[3], p.atlas))
        return fail(source, number, "picture wants: <index> <width> <height> <atlas> <recipe> [key=value...]");
    if (p.width <= 0 || p.height <= 0) return fail(source, number, "picture size must be positive");
    p.recipe = w[4];
    for (size_t i = 5; i < w.size(); ++i) {
        // The first equals sign splits the word, so a value may contain more of them. When a key
        // is repeated the last value stays.
        size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) return fail(source, number, "parameter '" + w[i] + "' is not key=value");
        p.params[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    p.description = description;
    pictures.push_back(p);
}

Catalogue Catalogue::parse(const std::string& text, const std::string& source) {
    Catalogue c;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) c.parseLine(line, ++number, source);
    // Atlas lines may come in any order; AtlasLayout needs them sorted to use an index as a
    // position. Pictures are left in line order, which it checks.
    std::sort(c.atlases.begin(), c.atlases.end(),
              [](const AtlasSpec& a, const AtlasSpec& b) { return a.index < b.index; });
    return c;
}

Catalogue Catalogue::load(const std::string& path) {
    std::ifstream in(path);
    // An unreadable file is reported through the errors list, the same way as a bad line.
    if (!in) {
        Catalogue c;
        c.errors.push_back(path + ": cannot read the catalogue");
        return c;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

}  // namespace tools::art
