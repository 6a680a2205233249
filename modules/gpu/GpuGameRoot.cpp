/*
 * Publishes the newly built root sprite globally.
 */
#include "modules/gpu/GpuGameRoot.h"

namespace modules::gpu {

// Constructing another instance replaces this handle.
GpuGameRoot::GpuGameRoot() { game_root = core::types::Ref<GpuGameRoot>(this); }

}  // namespace modules::gpu
