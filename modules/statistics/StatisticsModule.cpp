// The entry of the analytics bridge module: its root object is a Root.

#include "modules/ModuleEntry.h"
#include "modules/statistics/Root.h"

TOL_MODULE_ROOT() { return core::types::make<modules::statistics::Root>(); }
