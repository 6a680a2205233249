#include "tools/embed/ByteLiteral.h"

#include <fstream>
#include <iterator>
#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace tools::embed {

namespace {

// Bytes per line of the literal; adjacent literals are joined by the compiler.
constexpr std::size_t kLine = 64;

void escapeInto(std::string& line, std::uint8_t b) {
    // Printable ASCII goes out as itself; everything else as a three-digit
    // octal escape, which never swallows a following digit. '?' is escaped
    // too, so that no pair of them can read as the start of a trigraph.
    if (b >= 0x20 && b < 0x7f && b != '\\' && b != '"' && b != '?') {
        line.push_back(static_cast<char>(b));
        return;
    }
    line.push_back('\\');
    line.push_back(static_cast<char>('0' + ((b >> 6) & 7)));
    line.push_back(static_cast<char>('0' + ((b >> 3) & 7)));
    line.push_back(static_cast<char>('0' + (b & 7)));
}

}  // namespace

void ByteLiteral::write(std::ostream& out, std::string_view symbol,
                        const std::vector<std::uint8_t>& bytes) {
    out << "alignas(8) const char " << symbol << '[' << bytes.size() + 1 << "] =";
    if (bytes.empty()) out << " \"\"";
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); i += kLine) {
        line.clear();
        const std::size_t end = std::min(bytes.size(), i + kLine);
        for (std::size_t j = i; j < end; ++j) escapeInto(line, bytes[j]);
        out << "\n    \"" << line << '"';
    }
    out << ";\n";
}

std::string ByteLiteral::quote(std::string_view text) {
    std::string s = "\"";
    for (char c : text) escapeInto(s, static_cast<std::uint8_t>(c));
    s.push_back('"');
    return s;
}

std::vector<std::uint8_t> ByteLiteral::readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("error while reading " + path.string());
    return bytes;
}

void ByteLiteral::writeFile(const std::filesystem::path& path, std::string_view bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, path);
}

}  // namespace tools::embed
