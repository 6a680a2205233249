#pragma once
// Shared by the timeline generator's tests: a book read from a list of
// builders and registries plus a data source, and messages joined for
// searching.

#include <string>
#include <vector>

#include "tools/timelines/SourceParser.h"

namespace tools::timelines {

inline Book readBook(const std::string& list, const std::string& data) {
    Book book;
    SourceParser::parse(book, list, "list.txt");
    SourceParser::parse(book, data, "data.txt");
    return book;
}

inline std::string joined(const std::vector<std::string>& messages) {
    std::string s;
    for (const std::string& e : messages) s += e + "\n";
    return s;
}

}  // namespace tools::timelines
