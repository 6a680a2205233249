#include "core/utils/DataUtils.h"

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

}  // namespace

void DataUtils::set(const std::string& key, const std::string& text) {
    if (auto* s = store()) s->write(storeName(), key, text);
}

std::string DataUtils::get(const std::string& key, const std::string& fallback) {
    auto* s = store();
    if (!s) return fallback;
    auto text = s->read(storeName(), key);
    return text ? *text : fallback;
}

bool DataUtils::is(const std::string& key) {
    auto* s = store();
    return s && s->read(storeName(), key).has_value();
}

void DataUtils::remove(const std::string&) {}

}  // namespace core::utils
