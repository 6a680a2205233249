#include "platform/sdl/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/utils/Trace.h"
#include "platform/sdl/XdgDirectory.h"

namespace platform::sdl {

namespace {

// First line of every stored file: "tolstore 1 <length> <crc32, 8 hex digits>\n".
constexpr std::string_view kMagic = "tolstore 1 ";

constexpr std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}
constexpr auto kCrcTable = makeCrcTable();

uint32_t crc32(std::string_view s) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string errorText() { return std::strerror(errno); }

enum class FileState { Missing, Damaged, Good };

struct FileRead {
    FileState state = FileState::Missing;
    std::string text;
};

FileRead readFile(const std::string& path) {
    FileRead r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.state = (errno == ENOENT || errno == ENOTDIR) ? FileState::Missing : FileState::Damaged;
        return r;
    }
    // A file larger than any record is damage: it is not read at all (and
    // one that grows while it is read stops at the limit).
    struct stat st;
    const size_t limit = FileStore::MAX_FILE_BYTES;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        r.state = FileState::Damaged;
        return r;
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    auto text = ok ? FileStore::unpack(bytes) : std::nullopt;
    if (!text) {
        r.state = FileState::Damaged;
        return r;
    }
    r.state = FileState::Good;
    r.text = std::move(*text);
    return r;
}

bool writeAll(int fd, std::string_view s) {
    while (!s.empty()) {
        ssize_t n = ::write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        s.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Creates the folder and any missing parents (mode 0700, as for data folders).
bool makeFolders(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        std::string part = dir.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string FileStore::dataHome() { return xdgDirectory("XDG_DATA_HOME", "/.local/share"); }

std::string FileStore::pack(const std::string& text) {
    char head[64];
    std::snprintf(head, sizeof head, "%zu %08x\n", text.size(), crc32(text));
    return std::string(kMagic) + head + text;
}

// Only the form `pack` writes: the magic, the length in decimal digits
// without a leading zero, one blank, eight lower-case hexadecimal digits and
// a line break, then exactly that many bytes.
std::optional<std::string> FileStore::unpack(const std::string& bytes) {
    std::string_view b(bytes);
    if (b.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    b.remove_prefix(kMagic.size());
    size_t i = 0;
    uint64_t length = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') {
        if (i == 20 || (i == 1 && b[0] == '0')) return std::nullopt;
        const uint64_t d = static_cast<uint64_t>(b[i] - '0');
        if (length > (UINT64_MAX - d) / 10) return std::nullopt;
        length = length * 10 + d;
        ++i;
    }
    if (i == 0 || i >= b.size() || b[i] != ' ') return std::nullopt;
    ++i;
    uint32_t crc = 0;
    for (size_t k = 0; k < 8; ++k, ++i) {
        if (i >= b.size()) return std::nullopt;
        const char c = b[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return std::nullopt;
        crc = crc << 4 | static_cast<uint32_t>(d);
    }
    if (i >= b.size() || b[i] != '\n') return std::nullopt;
    std::string_view body = b.substr(i + 1);
    if (length != body.size() || crc != crc32(body)) return std::nullopt;
    return std::string(body);
}

void FileStore::failure(const std::string& what) {
    if (failure_traced_) return;
    failure_traced_ = true;
    TRACE("store: ", what, "; changes are not kept");
}

std::optional<std::string> FileStore::read(const std::string& store, const std::string& key) {
    if (!isValidName(store) || !isValidName(key)) {
        TRACE("store: refused name \"", store, "/", key, "\"");
        return std::nullopt;
    }
    std::string home = dataHome();
    if (home.empty()) return std::nullopt;
    std::string path = home + "/" + store + "/" + key;
    FileRead cur = readFile(path);
    if (cur.state == FileState::Good) return std::move(cur.text);
    FileRead bak = readFile(path + ".bak");
    // The trace names the record, never the folder: the path holds the
    // user's home.
    if (cur.state == FileState::Damaged)
        TRACE("store: ", store, "/", key, " is damaged; ",
              bak.state == FileState::Good ? "reading the last good copy" : "no good copy left");
    if (bak.state == FileState::Good) return std::move(bak.text);
    return std::nullopt;
}

bool FileStore::write(const std::string& store, const std::string& key, const std::string& text) {
    if (!isValidName(store) || !isValidName(key)) {
        TRACE("store: refused name \"", store, "/", key, "\"");
        return false;
    }
    std::string home = dataHome();
    if (home.empty()) {
        failure("no data folder (neither XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    // Traces name the store and the key, not the folder under the home.
    const std::string name = store + "/" + key;
    std::string dir = home + "/" + store;
    if (!makeFolders(dir)) {
        failure("cannot make the folder of " + store + ": " + errorText());
        return false;
    }
    std::string path = dir + "/" + key;
    std::string temp = path + ".tmp";

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure("cannot write " + name + ": " + errorText());
        return false;
    }
    bool ok = writeAll(fd, pack(text)) && ::fsync(fd) == 0;
    std::string err = ok ? std::string() : errorText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errorText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        failure("cannot write " + name + ": " + err);
        return false;
    }

    // The current text becomes the last good copy, unless it is damaged (the
    // copy already there is then the better one) or missing (a write cut off
    // between the two renames: the copy already holds the previous text).
    if (readFile(path).state == FileState::Good) {
        if (::rename(path.c_str(), (path + ".bak").c_str()) != 0 || !syncFolder(dir)) {
            failure("cannot keep the last good copy of " + name + ": " + errorText());
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        failure("cannot replace " + name + ": " + errorText());
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(dir)) {
        failure("cannot flush the folder of " + store + ": " + errorText());
        return false;
    }
    failure_traced_ = false;
    return true;
}

}  // namespace platform::sdl
