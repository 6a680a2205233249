#pragma once
// Reads the line-oriented timeline sources (content/timelines/*.txt) into a
// Book, expanding the shorthands. One statement per line; blanks separate
// words; a word starting with "#" starts a comment; "..." quotes a value
// with blanks (\" and \\ inside).
//
// The list of builders and the registries:
//   group NAME S_A S_B ...           builders of one group (all of the program's)
//   totals key=N ...                 what all builders hold together: builders,
//                                    items, image, class, text, keyframes, labels,
//                                    labelled, one_frame, empty, max_frames, add
//   stand_in CLASS... [base=CLASS] [builder=S_X|-]
//                                    classes the program does not have yet
//   real CLASS...                    placed classes the program has
//   pictures N                       rows of the packed image table
//   atlas INDEX WIDTH HEIGHT         one texture atlas
//   atlases FRAME A...               atlases that a root frame needs
//
// Builders:
//   builder S_NAME frames=N [items=N] [labels=N]
//   label FRAME TEXT
//   image INDEX FRAMES [name=T] [blend=add] [KEY=V ...]
//   class CLASS FRAMES [name=T] [blend=add] [KEY=V ...]
//   text FRAMES width=N height=N text=T size=N color=T align=T font=T
//        [input=false] [multiline=true] [max_chars=0] [name=T] [KEY=V ...]
// FRAMES is one frame or FIRST-LAST (inclusive). KEY=V on an item line is
// the item's keyframe on its first frame. Keyframes of the last item:
//   at FRAME KEY=V ...               one keyframe
//   linear FIRST-LAST KEY=A..B ...   one keyframe per frame on a straight line
//                                    (KEY=V holds a value over the run)
//   each FIRST-LAST KEY=V1,V2,...    one keyframe per frame with listed values
// A keyframe keeps the values of the item's previous keyframe that it does
// not give; the first starts from x 0, y 0, rotation 0, scale 1, alpha 1,
// depth 0. KEY: x, y (1/20 grid), rotation, scale_x, scale_y, alpha (1/256
// grid), depth.
// Shorthands that make several items, each with one keyframe:
//   strip FIRST-LAST image=N|N1,N2,... [name=T] [KEY=V|V1,V2,...]
//                                    one image per frame (N: N, N+1, ...)
//   faces N0 N1 ...                  one image per frame from frame 0, at the
//                                    origin, depth 0 (button faces)
//   row FRAME x=X dx=DX [y=Y] : CLASS...
//                                    class items side by side on one frame,
//                                    depths 0, 1, ...
//
// Any mistake throws std::runtime_error naming the file and line.

#include <string>

#include "tools/timelines/Timeline.h"

namespace tools::timelines {

class SourceParser {
public:
    // Adds the statements of one source to the book.
    static void parse(Book& book, const std::string& text, const std::string& sourceName);
    static void parseFile(Book& book, const std::string& path);
};

}  // namespace tools::timelines
