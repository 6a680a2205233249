// Each invariant of the timeline data fails on a small source that breaks
// it, with a message that points at the offending line; sound data passes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimelineTestSupport.h"
#include "tools/timelines/Checks.h"

namespace tools::timelines {
namespace {

// The tables that the cases of EachBrokenInvariantIsReported are measured against. Several cases
// sit just past a limit set here: "pictures 10" allows rows 0 to 9, so image 10 is the first one
// refused; image=4 is exceeded by a fifth image item, and add=1 by a second "add" blend. Changing
// a total can therefore silence a case or make it report other numbers.
const std::string kList =
    "group demo S_Root S_Box S_Empty\n"
    "totals builders=3 items=6 image=4 class=2 text=0 keyframes=20 labels=2 labelled=1 one_frame=1 empty=1 "
    "max_frames=10 add=1\n"
    "stand_in Box\n"
    "pictures 10\n"
    "atlas 0 640 1136\n"
    "atlas 1 1024 1024\n"
    "atlases 1 0 1\n";

// One builder with three items whose ranges all meet on frame 2, which passes because their depths
// are 0, 1 and 2. It holds 3 items where the totals say 6, and that is accepted as long as some of
// the three builders are absent. The last case of the next table adds the other two, and then the
// same shortfall is an error.
const std::string kGood =
    "builder S_Root frames=3 items=3 labels=1\n"
    "label 1 first\n"
    "image 0 0-2 x=0 depth=0\n"
    "class Box 1-2 x=10 depth=1\n"
    "image 3 2 blend=add depth=2\n";

// List and source keep separate line counts, so "data.txt:2" in a message is the second line of
// the case's own source, however long kList is.
std::vector<std::string> check(const std::string& source) { return Checks::run(readBook(kList, source)); }

TEST(Checks, SoundDataPasses) { EXPECT_EQ(joined(check(kGood)), ""); }

TEST(Checks, EachBrokenInvariantIsReported) {
    // Each message is a fragment to be found in the whole report, so a case does not claim to be
    // the only finding. In the carried depth case the first item moves to depth 1 at frame 1 and
    // still holds it on frame 2, where the second item asks for it. The upper limits on totals
    // apply even to a single builder, as the five image items show; falling short of a total
    // counts only once all builders are there.
    struct Case {
        const char* what;
        std::string source;
        const char* message;
    } cases[] = {
        {"no keyframe on the first frame",
         "builder S_Root frames=3\nimage 0 0-2\n  at 1 x=5\n", "data.txt:2: item has no keyframe on its first frame, 0"},
        {"keyframe outside the range", "builder S_Root frames=4\nimage 0 0-2 x=0\n  at 3 x=5\n",
         "data.txt:3: keyframe on frame 3 outside the item's frames 0-2"},
        {"two items on one depth", "builder S_Root frames=3\nimage 0 0-2 depth=1\nimage 1 2 depth=1\n",
         "data.txt:3: S_Root: depth 1 on frame 2 is taken by the item of line 2"},
        {"a depth taken over from an earlier keyframe",
         "builder S_Root frames=3\nimage 0 0-2 depth=0\n  at 1 depth=1\nimage 1 2 depth=1\n",
         "depth 1 on frame 2 is taken"},
        {"item count", "builder S_Root frames=1 items=2\nimage 0 0 x=0\n", "S_Root has 1 items, not 2"},
        {"frame count", "builder S_Root frames=4\nimage 0 0-2 x=0\n", "S_Root has 3 frames, not 4"},
        {"label count", "builder S_Root frames=2 labels=2\nlabel 1 a\n", "S_Root has 1 labels, not 2"},
        {"two labels on one frame", "builder S_Root frames=2\nlabel 1 a\nlabel 1 b\n",
         "data.txt:3: a second label on frame 1"},
        {"one label twice", "builder S_Root frames=3\nlabel 1 a\nlabel 2 a\n", "label \"a\" given twice"},
        {"rotation", "builder S_Root frames=1\nimage 0 0 rotation=90\n", "rotation is neither 0 nor 180"},
        {"alpha above 1", "builder S_Root frames=1\nimage 0 0 alpha=1.5\n", "alpha outside 0 to 1"},
        {"blend mode", "builder S_Root frames=1\nimage 0 0 blend=screen x=0\n", "unknown blend mode screen"},
        {"image past the table", "builder S_Root frames=1\nimage 10 0 x=0\n",
         "image 10 is not a row of the image table"},
        {"unknown builder", "builder S_Other frames=1\nimage 0 0 x=0\n", "S_Other is not one of the program's builders"},
        {"builder twice", "builder S_Box frames=0\nbuilder S_Box frames=0\n", "S_Box is defined twice"},
        {"unknown class", "builder S_Root frames=1\nclass Ghost 0 x=0\n",
         "class Ghost is neither a class of the program nor a stand-in"},
        {"text colour", "builder S_Root frames=1\ntext 0 width=1 height=1 size=1 font=Arial color=white x=0\n",
         "colour \"white\" is not a decimal RGB value"},
        {"more items than all builders hold",
         "builder S_Root frames=1\nimage 0 0 x=0\nimage 1 0 depth=1\nimage 2 0 depth=2\nimage 3 0 depth=3\n"
         "image 4 0 depth=4\n",
         "the builders present hold 5 image items, more than 4"},
        {"a second add blend", "builder S_Root frames=1\nimage 0 0 blend=add\nimage 1 0 blend=add depth=1\n",
         "\"add\" blends, more than 1"},
        {"all builders present but short of the totals", kGood + "builder S_Box frames=1\nbuilder S_Empty frames=0\n",
         "all builders hold 3 items, not 6"},
    };
    for (const Case& c : cases) {
        // check builds a new book each time, so a builder defined in one case is not a duplicate
        // in the next.
        const std::string report = joined(check(c.source));
        EXPECT_NE(report.find(c.message), std::string::npos) << c.what << "\ngave:\n" << report;
    }
}

TEST(Checks, ClassAndImageTablesAreChecked) {
    // Each list must be well formed enough for the parser, which throws on a malformed line; the
    // faults here are left for Checks::run to find. The "lacks atlas 0" case gives frame 1 a
    // correct list, so that only frame 2 can be the one named.
    struct Case {
        const char* what;
        std::string list;
        const char* message;
    } cases[] = {
        {"stand-in twice", "group g S_A\nstand_in A\nstand_in A\n", "stand-in A given twice"},
        {"stand-in and real", "group g S_A\nstand_in A\nreal A\n", "A is both a stand-in and a class"},
        {"unknown base", "group g S_A\nstand_in A base=B\n", "base B of A is not a stand-in"},
        {"bases in a loop", "group g S_A\nstand_in A base=B\nstand_in B base=A\n", "run in a loop"},
        {"stand-in builder unknown", "group g S_A\nstand_in A builder=S_Z\n", "S_Z is not one of the program's builders"},
        {"atlas out of order", "group g S_A\natlas 1 10 10\n", "atlas 1 out of order"},
        {"list without atlas 0", "group g S_A\natlas 0 1 1\natlas 1 1 1\natlases 1 1 0\natlases 2 1\n",
         "the list of root frame 2 lacks atlas 0"},
        {"atlas listed twice", "group g S_A\natlas 0 1 1\natlases 1 0 0\n", "atlas 0 listed twice"},
        {"unknown atlas", "group g S_A\natlas 0 1 1\natlases 1 0 3\n", "atlas 3 does not exist"},
        {"an atlas no frame needs", "group g S_A\natlas 0 1 1\natlas 1 1 1\natlases 1 0\n",
         "no root frame lists atlas 1"},
    };
    for (const Case& c : cases) {
        Book book;
        SourceParser::parse(book, c.list, "list.txt");
        const std::string report = joined(Checks::run(book));
        EXPECT_NE(report.find(c.message), std::string::npos) << c.what << "\ngave:\n" << report;
    }
}

}  // namespace
}  // namespace tools::timelines
