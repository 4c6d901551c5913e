/*
 * Builds a lookup failure's message from path and reason, keeping both and the code.
 */
#include "LookupError.h"

namespace torvane {

// The base is initialized first, so path is read before it is moved.
LookupError::LookupError(LookupErrorCode code, std::filesystem::path path, const std::string& reason)
    : std::runtime_error(reinterpret_cast<const char*>(path.u8string().c_str()) + std::string(": ") + reason),
      code_(code), path_(std::move(path)), reason_(reason) {}

}  // namespace torvane
