// timeline_gen HEADER_DIR SOURCE_DIR [--catalogue FILE] SOURCE.txt...
//
// Reads the timeline sources, expands them, checks every invariant and the
// first-use walk of the image table (with the picture catalogue's atlases
// when one is given), and writes
//   HEADER_DIR/config/Structure.h, HEADER_DIR/config/StandIns.h,
//   SOURCE_DIR/Structure.cpp, SOURCE_DIR/ImageFilesData.cpp.
// A file whose text has not changed is left untouched. Exits with status 1,
// writing nothing, when any check fails; every failure is listed.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/embed/ByteLiteral.h"
#include "tools/timelines/Checks.h"
#include "tools/timelines/CodeWriter.h"
#include "tools/timelines/ImageWalk.h"
#include "tools/timelines/SourceParser.h"

using namespace tools::timelines;
using tools::embed::ByteLiteral;

namespace {

std::string readText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ByteLiteral::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void update(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && readText(path.string()) == text) return;
    ByteLiteral::writeFile(path, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: timeline_gen HEADER_DIR SOURCE_DIR [--catalogue FILE] SOURCE.txt...\n");
        return 2;
    }
    try {
        const std::filesystem::path headers = argv[1], sources = argv[2];
        Book book;
        std::string catalogue;
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--catalogue" && i + 1 < argc) catalogue = argv[++i];
            else SourceParser::parseFile(book, arg);
        }

        std::vector<std::string> errors = Checks::run(book);
        std::map<int, int> atlasOf;
        if (!catalogue.empty()) {
            atlasOf = ImageWalk::readCatalogue(readText(catalogue));
            for (std::string& e : ImageWalk::checkCatalogue(book, atlasOf)) errors.push_back(catalogue + ": " + e);
        }
        const ImageWalk::Result walk = ImageWalk::run(book, atlasOf);
        errors.insert(errors.end(), walk.errors.begin(), walk.errors.end());
        if (!errors.empty()) {
            for (const std::string& e : errors) std::fprintf(stderr, "timeline_gen: %s\n", e.c_str());
            std::fprintf(stderr, "timeline_gen: %zu check(s) failed\n", errors.size());
            return 1;
        }

        const CodeWriter::Files files = CodeWriter::write(book);
        update(headers / "config" / "Structure.h", files.structureHeader);
        update(headers / "config" / "StandIns.h", files.standInsHeader);
        update(sources / "Structure.cpp", files.structureSource);
        update(sources / "ImageFilesData.cpp", files.imageFilesSource);

        const Totals t = Checks::count(book);
        std::printf("timeline_gen: %d builders (%d items, %d keyframes, %d labels); image walk %s%s\n", t.builders,
                    t.items, t.keyframes, t.labels, walk.complete ? "complete" : "partial",
                    catalogue.empty() ? ", no picture catalogue" : "");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timeline_gen: %s\n", e.what());
        return 1;
    }
}
