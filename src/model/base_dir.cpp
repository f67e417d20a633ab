#include "model/base_dir.h"

namespace veltrane {

Str255 FormBaseDir(std::string_view dir) {
  Str255 base(dir);
  if (base.Empty() || base[base.Length() - 1] != '\\') base.Append('\\');
  return base;
}

}  // namespace veltrane
