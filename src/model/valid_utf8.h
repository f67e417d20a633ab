#pragma once

#include <string_view>

namespace veltrane {

// True when `text` is well-formed UTF-8: no stray continuation byte, no cut or
// overlong sequence, no encoded surrogate, nothing above U+10FFFF. Empty is valid.
bool IsValidUtf8(std::string_view text);

}  // namespace veltrane
