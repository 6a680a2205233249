#pragma once
// The one entry of a bridge module. A module defines its root with
//
//     TOL_MODULE_ROOT() { auto root = make<Object>(); ...; return root; }
//
// The loader calls it once and adopts the root (an `Object` of operations).
// Modules are built with hidden symbols, so this function is all they show.

#include "core/types/Object.h"

#define TOL_MODULE_ROOT()                                                                        \
    static ::core::types::Ref<::core::types::Object> tol_module_make_root();                     \
    extern "C" __attribute__((visibility("default"))) ::core::types::RefCounted* tol_module_root() { \
        ::core::types::Ref<::core::types::Object> root = tol_module_make_root();                 \
        return root.detach();                                                                    \
    }                                                                                            \
    static ::core::types::Ref<::core::types::Object> tol_module_make_root()
