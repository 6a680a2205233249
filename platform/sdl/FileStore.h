#pragma once
// The desktop local store: one folder per store name under the XDG data
// directory, one file per key.
//
// Every write is a durable atomic replace: the text goes to a temporary file
// in the same folder, is flushed to disk, and is renamed over the old file;
// the folder is flushed too. The previous good text is kept beside it as
// "<key>.bak", and a read falls back to it when the current file is missing
// or damaged (each file carries its length and a checksum; a file larger
// than MAX_FILE_BYTES counts as damaged and is not read), so a write cut
// off at any moment leaves either the old text or the new one. Traces name
// the store and the key, never the folder (it holds the user's home). A store that
// cannot be written is traced once (until a write succeeds again) and the
// program goes on.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/Store.h"

namespace platform::sdl {

class FileStore : public platform::Store {
public:
    // Largest stored file that is read. Records are a few KB.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t(4) << 20;

    std::optional<std::string> read(const std::string& store, const std::string& key) override;
    bool write(const std::string& store, const std::string& key, const std::string& text) override;

    // The data directory: $XDG_DATA_HOME when it holds an absolute path, else
    // $HOME/.local/share; empty when neither is usable. Unset and empty
    // values are the same.
    static std::string dataHome();

    // The bytes of a stored file for a text, and the text back from those
    // bytes (nothing when they are damaged or not exactly the form `pack`
    // writes).
    static std::string pack(const std::string& text);
    static std::optional<std::string> unpack(const std::string& bytes);

private:
    void failure(const std::string& what);

    bool failure_traced_ = false;
};

}  // namespace platform::sdl
