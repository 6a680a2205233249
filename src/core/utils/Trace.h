#pragma once
// The runtime's trace output: one line with the source position. There are
// no levels and no log file. Tests may swap the sink to read the lines.

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace core::utils {

class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    static Sink& sink() {
        static Sink s = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        return s;
    }

    template <class... A>
    static void write(const char* file, int line, const A&... parts) {
        std::ostringstream os;
        const char* base = file;
        for (const char* p = file; *p; ++p)
            if (*p == '/') base = p + 1;
        os << base << ':' << line << ": ";
        (os << ... << parts);
        sink()(os.str());
    }
};

}  // namespace core::utils

#define TRACE(...) ::core::utils::Trace::write(__FILE__, __LINE__, __VA_ARGS__)
