/*
 * Walks the display tree from the root builder, S_Model, and derives the order in which pictures
 * are first met and the atlases each root frame needs. Walker::run takes the root's frames in
 * turn, visit descends into the builders of class items, and meet records each picture and tests
 * its index against the numbering. Findings are compared with the tables in the Book, as far as
 * absent builders allow. ImageWalk::checkCatalogue compares the picture catalogue with the Book
 * separately, and readCatalogue parses text into the map that both entry points take.
 */
#include "tools/timelines/ImageWalk.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace tools::timelines {

namespace {

int depthAtStart(const Item& it) {
    const Keyframe* k = it.keyframeAt(it.first);
    return k ? k->depth : 0;
}

// Holds references to the book, the atlas map and the result, so it must not outlive them. What
// has been met carries over from frame to frame; only frame_ starts anew.
class Walker {
public:
    Walker(const Book& book, const std::map<int, int>& atlasOf, ImageWalk::Result& out)
        : book_(book), atlasOf_(atlasOf), out_(out) {}

    void run() {
        const Builder* root = book_.find("S_Model");
        if (!root) return;
        bool gapless = true;
        for (int f = 0; f < root->frameCount(); ++f) {
            std::vector<const Item*> starting;
            for (const Item& it : root->items)
                if (it.first == f) starting.push_back(&it);
            // Items are visited from low depth to high, and the stable sort keeps equal depths in
            // the order of the data.
            std::stable_sort(starting.begin(), starting.end(),
                             [](const Item* a, const Item* b) { return depthAtStart(*a) < depthAtStart(*b); });
            frame_ = {};
            for (const Item* it : starting) visit(*it);
            // One gap makes the whole walk incomplete, but later frames without a gap of their own
            // are still compared.
            gapless = gapless && !frame_.gap;
            if (!frame_.gap && frame_.atlasesKnown) compare(f);
        }
        out_.complete = gapless;
        // With every builder present the walk must meet each row of the table.
        if (gapless && book_.pictureCount > 0 && int(indexed_.size()) != book_.pictureCount)
            out_.errors.push_back("the walk meets " + std::to_string(indexed_.size()) + " pictures, the image table has " +
                                  std::to_string(book_.pictureCount));
    }

private:
    struct Frame {
        std::vector<int> atlases;
        bool gap = false;
        bool atlasesKnown = true;
    };

    void visit(const Item& it) {
        if (it.kind == Item::Kind::image) {
            meet(it);
            return;
        }
        // A class is entered only the first time it is met in the whole walk, so its pictures
        // count towards that root frame alone. Inserting the name before descending also ends the
        // recursion for a class that contains itself.
        if (it.kind != Item::Kind::klass || !met_.insert(it.className).second) return;
        const std::string name = "S_" + it.className;
        const Builder* b = book_.find(name);
        if (!b) {
            // A listed builder that is not present hides an unknown number of pictures, so the
            // next index can no longer be predicted. A class whose builder is not listed is passed
            // over without a gap.
            if (book_.listed(name)) {
                frame_.gap = true;
                next_.reset();
            }
            return;
        }
        std::vector<const Item*> items;
        for (const Item& i : b->items) items.push_back(&i);
        std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
            if (a->first != b->first) return a->first < b->first;
            return depthAtStart(*a) < depthAtStart(*b);
        });
        for (const Item* i : items) visit(*i);
    }

    void meet(const Item& it) {
        const int p = it.image;
        auto atlas = atlasOf_.find(p);
        if (atlas == atlasOf_.end()) frame_.atlasesKnown = false;
        else if (std::find(frame_.atlases.begin(), frame_.atlases.end(), atlas->second) == frame_.atlases.end())
            frame_.atlases.push_back(atlas->second);
        // The atlas is noted before this return, because a picture indexed earlier still needs its
        // atlas on the current frame.
        if (indexed_.count(p)) return;
        // While next_ is set the index must match it exactly; after a gap it need only exceed the
        // largest so far. After 0, 1 and a gap, image 5 is accepted and 6 is expected next.
        if (next_ && p != *next_)
            out_.errors.push_back(it.origin.where() + ": the walk meets image " + std::to_string(p) +
                                  " where the next free index is " + std::to_string(*next_));
        else if (!next_ && p <= maxIndex_)
            out_.errors.push_back(it.origin.where() + ": the walk meets image " + std::to_string(p) +
                                  " for the first time after image " + std::to_string(maxIndex_));
        indexed_.insert(p);
        out_.order.push_back(p);
        maxIndex_ = std::max(maxIndex_, p);
        // Counting resumes from the picture just met, so one skipped index gives one message, not
        // one for each picture after it.
        next_ = p + 1;
    }

    // The frame's list against the one the image tables give, atlas 0 apart.
    void compare(int f) {
        out_.frameAtlases[f] = frame_.atlases;
        auto without0 = [](std::vector<int> v) {
            v.erase(std::remove(v.begin(), v.end(), 0), v.end());
            return v;
        };
        auto declared = book_.frameAtlases.find(f);
        const std::vector<int> want = declared == book_.frameAtlases.end() ? std::vector<int>{} : declared->second;
        // The vectors are compared in order, so the lists 1 2 and 2 1 differ even though they name
        // the same atlases.
        if (without0(want) == without0(frame_.atlases)) return;
        std::ostringstream msg;
        if (declared != book_.frameAtlases.end()) msg << book_.frameAtlasOrigins.at(f).where() << ": ";
        msg << "root frame " << f << " needs atlases";
        for (int a : frame_.atlases) msg << ' ' << a;
        msg << " by the walk, the tables list";
        for (int a : want) msg << ' ' << a;
        if (want.empty()) msg << " none";
        out_.errors.push_back(msg.str());
    }

    const Book& book_;
    const std::map<int, int>& atlasOf_;
    ImageWalk::Result& out_;
    std::set<std::string> met_;
    std::set<int> indexed_;
    // Starting at 0 rather than empty requires the first picture met to be image 0, unless a gap
    // comes before it.
    std::optional<int> next_ = 0;
    int maxIndex_ = -1;
    Frame frame_;
};

}  // namespace

ImageWalk::Result ImageWalk::run(const Book& book, const std::map<int, int>& pictureAtlas) {
    Result r;
    Walker(book, pictureAtlas, r).run();
    return r;
}

std::vector<std::string> ImageWalk::checkCatalogue(const Book& book, const std::map<int, int>& pictureAtlas) {
    std::vector<std::string> errors;
    // With non-negative keys, the size and the last key together prove that the indices run
    // without holes: 0, 1, 3 has the right size for three pictures but ends on 3 instead of 2.
    if (int(pictureAtlas.size()) != book.pictureCount ||
        (!pictureAtlas.empty() && pictureAtlas.rbegin()->first != book.pictureCount - 1))
        errors.push_back("the picture catalogue has " + std::to_string(pictureAtlas.size()) +
                         " pictures, the image table " + std::to_string(book.pictureCount));
    for (const auto& [index, atlas] : pictureAtlas)
        if (atlas >= int(book.atlases.size()))
            errors.push_back("picture " + std::to_string(index) + " of the catalogue lies on atlas " +
                             std::to_string(atlas) + ", which does not exist");
    for (const Builder& b : book.builders)
        for (const Item& it : b.items)
            if (it.kind == Item::Kind::image && !pictureAtlas.count(it.image))
                errors.push_back(it.origin.where() + ": image " + std::to_string(it.image) +
                                 " is not in the picture catalogue");
    return errors;
}

// Reads the index from the first word of a line and the atlas from the fourth, so "7 64 32 2" maps
// picture 7 to atlas 2. Lines with fewer than four words, or with anything but digits in those
// four, are skipped; further words are ignored, and a repeated index keeps its last atlas.
std::map<int, int> ImageWalk::readCatalogue(const std::string& text) {
    std::map<int, int> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w[4];
        if (!(words >> w[0] >> w[1] >> w[2] >> w[3])) continue;
        bool numbers = true;
        for (const std::string& s : w)
            numbers = numbers && !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
        if (numbers) out[std::stoi(w[0])] = std::stoi(w[3]);
    }
    return out;
}

}  // namespace tools::timelines
