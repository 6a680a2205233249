#pragma once
// The expanded timeline data that the generator checks and writes out: the
// builders with their labels, items and keyframes, the list of all builders
// with the expected totals, the stand-in classes and the image registry's
// fixed tables.
//
// Positions are kept on the grids the data uses: x and y in twentieths of a
// unit, alpha in 256ths, so that a value is exact and a value off its grid
// cannot be stored at all.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tools::timelines {

// Where a line came from, for messages.
struct Origin {
    std::string file;
    int line = 0;
    std::string where() const { return file + ":" + std::to_string(line); }
};

struct Keyframe {
    int frame = 0;
    std::int64_t x20 = 0;  // x * 20
    std::int64_t y20 = 0;  // y * 20
    double rotation = 0;
    double scaleX = 1;
    double scaleY = 1;
    int alpha256 = 256;  // alpha * 256
    int depth = 0;
    Origin origin;
};

struct Item {
    enum class Kind { image, klass, text };
    Kind kind = Kind::image;
    std::string name;  // empty: the editor's default name is given on output
    std::string blend = "normal";
    int first = 0;
    int last = 0;
    // image
    int image = 0;
    // class
    std::string className;
    // text
    int width = 0;
    int height = 0;
    std::string text;
    int size = 0;
    std::string color;
    std::string align;
    std::string font;
    bool input = false;
    bool multiline = true;
    int maxChars = 0;

    std::vector<Keyframe> keyframes;  // in frame order
    Origin origin;

    // The keyframe in force on a frame: the nearest at or before it.
    const Keyframe* keyframeAt(int frame) const;
};

struct Label {
    int frame = 0;
    std::string text;
    Origin origin;
};

struct Builder {
    std::string name;  // "S_Model"
    std::vector<Label> labels;
    std::vector<Item> items;
    // What the data says the builder holds, checked against what it holds.
    int expectFrames = 0;
    std::optional<int> expectItems;
    std::optional<int> expectLabels;
    Origin origin;

    // One more than the highest frame that a label or an item reaches.
    int frameCount() const;
    // The class the builder backs: "S_Lobby" -> "Lobby".
    std::string className() const { return name.substr(2); }
};

// A class that the program does not have yet: a node that runs a builder.
struct StandIn {
    std::string name;
    std::string base;     // another stand-in, or empty for the plain node
    std::string builder;  // the builder its construction runs; empty: "S_" + name; "-": none
    Origin origin;
};

struct Totals {
    int builders = 0;
    int items = 0;
    int imageItems = 0;
    int classItems = 0;
    int textItems = 0;
    int keyframes = 0;
    int labels = 0;
    int labelledBuilders = 0;
    int oneFrameBuilders = 0;
    int emptyBuilders = 0;
    int maxFrames = 0;
    int addBlends = 0;
};

struct Atlas {
    int index = 0;
    int width = 0;
    int height = 0;
    Origin origin;
};

struct Book {
    std::vector<Builder> builders;  // in the order the sources give them
    // Every builder of the program by group, present in the data or not.
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
    std::optional<Totals> totals;
    std::vector<StandIn> standIns;
    std::vector<std::string> realClasses;
    // The image registry's fixed tables.
    int pictureCount = 0;
    std::vector<Atlas> atlases;
    std::map<int, std::vector<int>> frameAtlases;  // root frame -> atlas indices
    std::map<int, Origin> frameAtlasOrigins;

    const Builder* find(const std::string& name) const;
    // Whether the name is one of the program's builders.
    bool listed(const std::string& name) const;
};

}  // namespace tools::timelines
