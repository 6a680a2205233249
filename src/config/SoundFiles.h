#pragma once
// The sound registry: every sound the game plays, by the file name its
// callers use. `sound` holds the effects, `background` the music tracks;
// each row's value is the asset's class (a `core::utils::Class` named after
// the asset), whose instances are `platform::Sound` objects of the asset's
// embedded bytes (`SoundAssets`). Both tables are filled before the
// program's main entry and never change.

#include "core/types/Object.h"

namespace config {

class SoundFiles {
public:
    static core::types::Ref<core::types::Object> sound;
    static core::types::Ref<core::types::Object> background;
};

}  // namespace config
