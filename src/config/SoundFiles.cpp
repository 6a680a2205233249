/*
 * Turns the embedded sound list into the two registry tables during static initialisation. Each
 * row holds a class rather than a sound, so a `platform::Sound` comes into being only when a
 * caller makes an instance.
 */
#include "config/SoundFiles.h"

#include <vector>

#include "config/SoundAssets.h"
#include "core/utils/Class.h"
#include "platform/Sound.h"

namespace config {

using core::types::make;
using core::types::Object;
using core::types::Ref;
using core::types::Value;
using core::utils::Class;

namespace {

bool isSound(const Value& v) { return v.as<platform::Sound>() != nullptr; }

// The rows of one table, in registration order.
Ref<Object> table(SoundAsset::Table which) {
    auto t = make<Object>();
    for (const SoundAsset& a : SoundAssets::all()) {
        if (a.table != which) continue;
        const std::span<const unsigned char> bytes = a.bytes();
        // The factory captures the span, not the bytes, so the asset data must outlive the class.
        // Its arguments are ignored.
        t->set(a.fileName, make<Class>(a.className, typeid(platform::Sound), &isSound,
                                       [bytes](const std::vector<Value>&) { return Value(make<platform::Sound>(bytes)); }));
    }
    return t;
}

}  // namespace

Ref<Object> SoundFiles::sound = table(SoundAsset::Table::effect);
Ref<Object> SoundFiles::background = table(SoundAsset::Table::background);

}  // namespace config
