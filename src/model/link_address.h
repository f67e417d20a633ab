#pragma once

#include <cstdint>
#include <utility>

#include "model/str255.h"

namespace veltrane {

// Where one link points: host, scheme and path. For a target on the site's own
// host, Path is relative to the site's base directory with "\" as separator.
// Line is the line of the page on which the link stands (the first is 1); 0 where
// it is not known, as for the home page.
struct LinkAddress {
  Str255 Host;
  Str255 Scheme;
  Str255 Path;
  std::uint32_t Line = 0;
};

// Exchanges the texts and lines of the two addresses, each text's room with it.
inline void SwapAddresses(LinkAddress& a, LinkAddress& b) noexcept {
  a.Host.Swap(b.Host);
  a.Scheme.Swap(b.Scheme);
  a.Path.Swap(b.Path);
  std::swap(a.Line, b.Line);
}

// Empties all three texts and forgets the line.
inline void ClearAddress(LinkAddress& address) {
  address.Host.Clear();
  address.Scheme.Clear();
  address.Path.Clear();
  address.Line = 0;
}

}  // namespace veltrane
