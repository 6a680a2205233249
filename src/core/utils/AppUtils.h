#pragma once

namespace core::utils {

// Declares nothing.
class AppUtils {};

}  // namespace core::utils
