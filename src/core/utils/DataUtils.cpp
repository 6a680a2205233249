#include "core/utils/DataUtils.h"

#include <optional>
#include <utility>

#include "config/Options.h"
#include "core/utils/Trace.h"
#include "platform/Store.h"

namespace core::utils {

namespace {

// The program's one store: the options' shared store name.
const std::string& storeName() { return config::Options::DIR_SHARED; }

platform::Store* store() {
    platform::Store* s = platform::Store::current();
    static bool traced = false;
    if (!s && !traced) {
        traced = true;
        TRACE("DataUtils: no local store installed; nothing is kept");
    }
    return s;
}

// What `is` read, kept for the `get` of the same key that follows it, so a
// load that asks both reads (and traces a damaged file) once. Any other call
// drops it.
struct Remembered {
    std::string key;
    std::optional<std::string> text;
};
std::optional<Remembered>& remembered() {
    static std::optional<Remembered> r;
    return r;
}

}  // namespace

void DataUtils::set(const std::string& key, const std::string& text) {
    remembered().reset();
    if (auto* s = store()) s->write(storeName(), key, text);
}

std::string DataUtils::get(const std::string& key, const std::string& fallback) {
    std::optional<Remembered> r = std::move(remembered());
    remembered().reset();
    auto* s = store();
    if (!s) return fallback;
    auto text = r && r->key == key ? std::move(r->text) : s->read(storeName(), key);
    return text ? *text : fallback;
}

bool DataUtils::is(const std::string& key) {
    remembered().reset();
    auto* s = store();
    if (!s) return false;
    auto text = s->read(storeName(), key);
    const bool found = text.has_value();
    remembered() = Remembered{key, std::move(text)};
    return found;
}

void DataUtils::remove(const std::string&) {}

}  // namespace core::utils
