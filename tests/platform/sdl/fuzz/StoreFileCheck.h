#pragma once
// One run of the store's file reading on arbitrary bytes, shared by the fuzz
// target and by the plain test that replays its corpus: the bytes as a
// stored file read back (only the writer's exact form is accepted), then
// as the current file of a key whose last good copy is sound (a refused
// file reads as the copy), then the record reader on what was read. Any
// crash, sanitizer report or abort is a failure.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "core/utils/JsonUtils.h"
#include "platform/sdl/FileStore.h"

namespace testing_support {

inline void checkStoreFile(const uint8_t* data, size_t size) {
    using platform::sdl::FileStore;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto text = FileStore::unpack(bytes);
    if (text && FileStore::pack(*text) != bytes) std::abort();

    // One folder for the whole run (in memory where the machine has it),
    // with a sound last good copy; it is the data home for this call only,
    // and goes when the run ends.
    struct Home {
        Home() {
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            std::string t = (base / "tol_store_fuzz_XXXXXX").string();
            if (!::mkdtemp(t.data())) std::abort();
            path = t;
            std::filesystem::create_directories(path / "tol_vane");
            std::ofstream(path / "tol_vane" / "save.bak", std::ios::binary) << FileStore::pack("{\"v\":\"1\"}");
        }
        ~Home() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Home made;
    const std::filesystem::path& home = made.path;
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::ofstream(home / "tol_vane" / "save", std::ios::binary | std::ios::trunc) << bytes;
    FileStore store;
    const auto read = store.read("tol_vane", "save");
    if (!read || *read != (text ? *text : std::string("{\"v\":\"1\"}"))) std::abort();
    if (previous) {
        ::setenv("XDG_DATA_HOME", previous->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    core::utils::JsonUtils::jsonDecode(*read);
}

}  // namespace testing_support
