#pragma once
// Writes a block of bytes into a generated C++ source as one constant array,
// so that an asset travels inside the executable. The bytes go out as a
// string literal (fast to compile even for megabytes), escaped where needed.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tools::embed {

class ByteLiteral {
public:
    // Emits `alignas(8) const char <symbol>[N + 1] = "...";` (the literal's
    // closing zero is the one byte past the data; use N as the size).
    static void write(std::ostream& out, std::string_view symbol,
                      const std::vector<std::uint8_t>& bytes);

    // A C++ string literal for a plain text (names, keys).
    static std::string quote(std::string_view text);

    // The whole of a file; throws std::runtime_error when it cannot be read.
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

    // Replaces `path` (through a temporary file, so that a failed run leaves
    // no half-written output behind). Throws std::runtime_error on failure.
    static void writeFile(const std::filesystem::path& path, std::string_view bytes);
};

}  // namespace tools::embed
