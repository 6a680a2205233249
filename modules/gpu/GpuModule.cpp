// The entry of the GPU bridge module: its root object is a GpuRoot.

#include "modules/ModuleEntry.h"
#include "modules/gpu/GpuRoot.h"

TOL_MODULE_ROOT() { return core::types::make<modules::gpu::GpuRoot>(); }
