#pragma once

namespace core::utils {

// Declares nothing.
class NativeUtils {};

}  // namespace core::utils
