#pragma once
// The picture catalogue: every picture of the game with its size, its atlas
// and the recipe that draws it, plus the atlas sizes, the per-frame walks
// that the atlas lists are checked against, and pinned places.

#include <map>
#include <string>
#include <vector>

namespace tools::art {

struct AtlasSpec {
    int index = 0;
    int width = 0;
    int height = 0;
    int regions = 0;  // how many pictures the atlas must hold
};

struct FrameWalk {
    int frame = 0;
    std::vector<int> walk;    // picture indices in the order the frame meets them
    std::vector<int> expect;  // atlas indices that order must give (atlas 0 anywhere)
    int line = 0;
};

struct Pin {
    int index = 0;
    int x = 0;
    int y = 0;
    int line = 0;
};

struct Picture {
    int index = 0;
    int width = 0;
    int height = 0;
    int atlas = 0;
    std::string recipe;
    std::map<std::string, std::string> params;
    std::string description;
    int line = 0;

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback = 0) const;
};

class Catalogue {
public:
    std::vector<AtlasSpec> atlases;  // in index order once parsed
    std::vector<FrameWalk> frames;
    std::vector<Pin> pins;
    std::vector<Picture> pictures;  // in the order of the lines
    std::vector<std::string> errors;

    static Catalogue parse(const std::string& text, const std::string& source = "catalogue");
    static Catalogue load(const std::string& path);

private:
    void parseLine(const std::string& line, int number, const std::string& source);
    void fail(const std::string& source, int number, const std::string& what);
};

}  // namespace tools::art
