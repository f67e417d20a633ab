#pragma once

#include "str255.h"

namespace veltrane {

// Where one link points: host, scheme and path. For a target on the site's own
// host, Path is relative to the site's base directory with "\" as separator.
struct LinkAddress {
  Str255 Host;
  Str255 Scheme;
  Str255 Path;
};

// Empties all three texts.
inline void ClearAddress(LinkAddress& address) {
  address.Host.Clear();
  address.Scheme.Clear();
  address.Path.Clear();
}

}  // namespace veltrane
