/*
 * Tests a parsed Book against its own declared numbers and cross-references, collecting messages
 * instead of stopping at the first. Checks::run passes one Report through the checks, first over
 * the list, then builder by builder, then over the book as a whole, so the messages come out in
 * that order. Except for the counting in Checks::count, which the totals check relies on, the
 * checks share no state and each builds its own lookup sets. The Book is only read.
 */
#include "tools/timelines/Checks.h"

#include <algorithm>
#include <map>
#include <set>

namespace tools::timelines {

namespace {

// Keeps a reference to the caller's vector, which must outlive it. The overload with an Origin
// puts the source position in front of the message; the other serves findings that belong to no
// single line.
class Report {
public:
    explicit Report(std::vector<std::string>& out) : out_(out) {}
    void add(const Origin& at, const std::string& what) { out_.push_back(at.where() + ": " + what); }
    void add(const std::string& what) { out_.push_back(what); }

private:
    std::vector<std::string>& out_;
};

std::string frameText(int f) { return "frame " + std::to_string(f); }

void checkList(const Book& book, Report& r) {
    // The set spans all groups, so a name repeated in another group is caught as well as one
    // repeated in its own.
    std::set<std::string> listed;
    for (const auto& [group, names] : book.groups)
        for (const std::string& n : names) {
            if (n.rfind("S_", 0) != 0) r.add("group " + group + ": " + n + " is not a builder's name");
            if (!listed.insert(n).second) r.add("group " + group + ": " + n + " is listed twice");
        }
    // This counts distinct names, so a name listed twice does not make up for one that is left
    // out.
    if (book.totals && int(listed.size()) != book.totals->builders)
        r.add("the groups list " + std::to_string(listed.size()) + " builders, the totals " +
              std::to_string(book.totals->builders));
    std::set<std::string> seen;
    for (const Builder& b : book.builders) {
        if (!listed.count(b.name)) r.add(b.origin, b.name + " is not one of the program's builders");
        if (!seen.insert(b.name).second) r.add(b.origin, b.name + " is defined twice");
    }
}

// The frame count is always compared, while items and labels are compared only where the data
// states a number for them.
void checkCounts(const Builder& b, Report& r) {
    if (b.frameCount() != b.expectFrames)
        r.add(b.origin, b.name + " has " + std::to_string(b.frameCount()) + " frames, not " +
                            std::to_string(b.expectFrames));
    if (b.expectItems && int(b.items.size()) != *b.expectItems)
        r.add(b.origin, b.name + " has " + std::to_string(b.items.size()) + " items, not " +
                            std::to_string(*b.expectItems));
    if (b.expectLabels && int(b.labels.size()) != *b.expectLabels)
        r.add(b.origin, b.name + " has " + std::to_string(b.labels.size()) + " labels, not " +
                            std::to_string(*b.expectLabels));
}

void checkLabels(const Builder& b, Report& r) {
    std::set<int> frames;
    std::set<std::string> texts;
    for (const Label& l : b.labels) {
        if (l.frame < 0) r.add(l.origin, "label on a negative frame");
        if (l.text.empty()) r.add(l.origin, "an empty label");
        // insert reports false in second when the value is already there, so the first label on a
        // frame passes and each later one is reported.
        if (!frames.insert(l.frame).second) r.add(l.origin, "a second label on " + frameText(l.frame));
        if (!texts.insert(l.text).second) r.add(l.origin, "label \"" + l.text + "\" given twice");
    }
}

bool isColour(const std::string& c) {
    // The order matters: std::stol throws on text without digits, so such text must be turned away
    // first. The limit of 8 digits fits the largest colour, 16777215, and keeps the number within
    // the range of long; 16777216 also has 8 digits and fails the comparison below.
    if (c.empty() || c.size() > 8 || c.find_first_not_of("0123456789") != std::string::npos) return false;
    return std::stol(c) <= 0xFFFFFF;
}

void checkItem(const Book& book, const Item& it, Report& r) {
    // Only the front of the list is examined, so a keyframe on the first frame that stands later
    // in the list does not satisfy this rule.
    if (it.keyframes.empty() || it.keyframes.front().frame != it.first)
        r.add(it.origin, "item has no keyframe on its first frame, " + std::to_string(it.first));
    for (const Keyframe& k : it.keyframes) {
        if (k.frame < it.first || k.frame > it.last)
            r.add(k.origin, "keyframe on " + frameText(k.frame) + " outside the item's frames " +
                                std::to_string(it.first) + "-" + std::to_string(it.last));
        if (k.rotation != 0 && k.rotation != 180) r.add(k.origin, "rotation is neither 0 nor 180");
        // Alpha is held in 256ths, so 128 is one half and 256, not 255, is fully opaque.
        if (k.alpha256 < 0 || k.alpha256 > 256) r.add(k.origin, "alpha outside 0 to 1");
    }
    if (it.blend != "normal" && it.blend != "add") r.add(it.origin, "unknown blend mode " + it.blend);
    switch (it.kind) {
        case Item::Kind::image:
            // A picture count of 0 switches the upper bound off, and then only negative indices
            // are reported.
            if (it.image < 0 || (book.pictureCount > 0 && it.image >= book.pictureCount))
                r.add(it.origin, "image " + std::to_string(it.image) + " is not a row of the image table");
            break;
        case Item::Kind::klass:
            if (it.className.empty()) r.add(it.origin, "class item without a class");
            break;
        case Item::Kind::text:
            if (!isColour(it.color)) r.add(it.origin, "colour \"" + it.color + "\" is not a decimal RGB value");
            // An empty alignment is accepted as well as the three named ones.
            if (it.align != "" && it.align != "left" && it.align != "center" && it.align != "right")
                r.add(it.origin, "unknown alignment " + it.align);
            if (it.font.empty()) r.add(it.origin, "text item without a font");
            if (it.width <= 0 || it.height <= 0 || it.size <= 0) r.add(it.origin, "text item without a size");
            break;
    }
}

// Replays the builder frame by frame and maps each depth to the first item found there. Depth can
// change from keyframe to keyframe, so comparing the items' ranges alone would not be enough. A
// clash is reported once for each frame it lasts: two items sharing a depth on frames 3 to 7 give
// five messages.
void checkDepths(const Builder& b, Report& r) {
    const int frames = b.frameCount();
    for (int f = 0; f < frames; ++f) {
        std::map<int, const Item*> byDepth;
        for (const Item& it : b.items) {
            // Both ends of the range belong to the item.
            if (f < it.first || f > it.last) continue;
            const Keyframe* k = it.keyframeAt(f);
            // An item with no keyframe for this frame counts as depth 0, and so can clash with an
            // item really placed there.
            const int depth = k ? k->depth : 0;
            auto [at, fresh] = byDepth.emplace(depth, &it);
            if (!fresh)
                r.add(it.origin, b.name + ": depth " + std::to_string(depth) + " on " + frameText(f) +
                                     " is taken by the item of line " + std::to_string(at->second->origin.line));
        }
    }
}

// Compares in one of two ways. With as many builders as the totals state, each figure must match
// exactly; otherwise it may only not exceed its total. If 500 items are wanted, a partial book
// with 480 passes and one with 501 is reported, while a full book with 480 is reported too.
void checkTotals(const Book& book, Report& r) {
    if (!book.totals) return;
    const Totals& want = *book.totals;
    const Totals have = Checks::count(book);
    const bool all = have.builders == want.builders;
    auto check = [&](const char* what, int h, int w) {
        if (all ? h != w : h > w)
            r.add(std::string(all ? "all builders hold " : "the builders present hold ") + std::to_string(h) + " " +
                  what + (all ? ", not " : ", more than ") + std::to_string(w));
    };
    check("items", have.items, want.items);
    check("image items", have.imageItems, want.imageItems);
    check("class items", have.classItems, want.classItems);
    check("text items", have.textItems, want.textItems);
    check("keyframes", have.keyframes, want.keyframes);
    check("labels", have.labels, want.labels);
    check("labelled builders", have.labelledBuilders, want.labelledBuilders);
    check("one-frame builders", have.oneFrameBuilders, want.oneFrameBuilders);
    check("empty builders", have.emptyBuilders, want.emptyBuilders);
    check("\"add\" blends", have.addBlends, want.addBlends);
    // The largest frame count is only an upper bound, even when all builders are present.
    if (have.maxFrames > want.maxFrames)
        r.add("a builder has " + std::to_string(have.maxFrames) + " frames, more than " +
              std::to_string(want.maxFrames));
}

void checkClasses(const Book& book, Report& r) {
    std::map<std::string, const StandIn*> standIns;
    const std::set<std::string> real(book.realClasses.begin(), book.realClasses.end());
    for (const StandIn& s : book.standIns) {
        if (!standIns.emplace(s.name, &s).second) r.add(s.origin, "stand-in " + s.name + " given twice");
        if (real.count(s.name)) r.add(s.origin, s.name + " is both a stand-in and a class of the program");
        // An empty builder name or "-" means there is no builder to look up.
        if (!s.builder.empty() && s.builder != "-" && !book.listed(s.builder))
            r.add(s.origin, s.builder + " is not one of the program's builders");
    }
    for (const StandIn& s : book.standIns) {
        // The bases must lead to the plain node without a loop.
        std::set<std::string> chain{s.name};
        for (const StandIn* at = &s; !at->base.empty();) {
            auto next = standIns.find(at->base);
            if (next == standIns.end()) {
                r.add(s.origin, "base " + at->base + " of " + at->name + " is not a stand-in");
                break;
            }
            if (!chain.insert(next->first).second) {
                r.add(s.origin, "the bases of " + s.name + " run in a loop");
                break;
            }
            at = next->second;
        }
    }
    for (const Builder& b : book.builders)
        for (const Item& it : b.items)
            if (it.kind == Item::Kind::klass && !standIns.count(it.className) && !real.count(it.className))
                r.add(it.origin, "class " + it.className + " is neither a class of the program nor a stand-in");
}

void checkImageTables(const Book& book, Report& r) {
    for (std::size_t i = 0; i < book.atlases.size(); ++i) {
        const Atlas& a = book.atlases[i];
        if (a.index != int(i)) r.add(a.origin, "atlas " + std::to_string(a.index) + " out of order");
        if (a.width <= 0 || a.height <= 0) r.add(a.origin, "atlas without a size");
    }
    // The root may be absent from a partial book; then only negative frame numbers can be
    // reported.
    const Builder* root = book.find("S_Model");
    std::set<int> named;
    for (const auto& [frame, list] : book.frameAtlases) {
        // at throws if the key is missing, so each frame in frameAtlases needs an entry in
        // frameAtlasOrigins.
        const Origin& at = book.frameAtlasOrigins.at(frame);
        if (frame < 0 || (root && frame >= root->frameCount()))
            r.add(at, "root frame " + std::to_string(frame) + " does not exist");
        // This set starts afresh for each list, to find repeats within it, while named gathers the
        // atlases of all lists for the coverage test at the end.
        std::set<int> seen;
        for (int a : list) {
            if (a < 0 || a >= int(book.atlases.size())) r.add(at, "atlas " + std::to_string(a) + " does not exist");
            if (!seen.insert(a).second) r.add(at, "atlas " + std::to_string(a) + " listed twice");
            named.insert(a);
        }
        if (!list.empty() && !seen.count(0)) r.add(at, "the list of root frame " + std::to_string(frame) + " lacks atlas 0");
    }
    // With no lists at all the coverage test is skipped; otherwise each atlas would be reported.
    if (!book.frameAtlases.empty())
        for (std::size_t a = 0; a < book.atlases.size(); ++a)
            if (!named.count(int(a))) r.add("no root frame lists atlas " + std::to_string(a));
}

}  // namespace

// Sums over the builders present, except for maxFrames, which takes the largest. Since checkTotals
// compares these figures with the declared ones, a new field in Totals needs counting here and a
// comparison there.
Totals Checks::count(const Book& book) {
    Totals t;
    for (const Builder& b : book.builders) {
        ++t.builders;
        t.items += int(b.items.size());
        t.labels += int(b.labels.size());
        if (!b.labels.empty()) ++t.labelledBuilders;
        const int frames = b.frameCount();
        if (frames == 1) ++t.oneFrameBuilders;
        if (frames == 0) ++t.emptyBuilders;
        t.maxFrames = std::max(t.maxFrames, frames);
        for (const Item& it : b.items) {
            t.keyframes += int(it.keyframes.size());
            if (it.blend == "add") ++t.addBlends;
            switch (it.kind) {
                case Item::Kind::image: ++t.imageItems; break;
                case Item::Kind::klass: ++t.classItems; break;
                case Item::Kind::text: ++t.textItems; break;
            }
        }
    }
    return t;
}

// An empty result means that no rule was broken. Every check runs whatever the earlier ones found,
// so each must cope with data that another has already reported.
std::vector<std::string> Checks::run(const Book& book) {
    std::vector<std::string> out;
    Report r(out);
    checkList(book, r);
    for (const Builder& b : book.builders) {
        checkCounts(b, r);
        checkLabels(b, r);
        for (const Item& it : b.items) checkItem(book, it, r);
        checkDepths(b, r);
    }
    checkTotals(book, r);
    checkClasses(book, r);
    checkImageTables(book, r);
    return out;
}

}  // namespace tools::timelines
