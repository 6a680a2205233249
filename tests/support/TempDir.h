#pragma once
// A fresh folder under the system's temporary directory for the life of the
// object, removed with everything in it at the end (made writable first, for
// tests that take rights away).

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace support {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tol_test") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace support
