#include "ui/new_map_command.h"

namespace veltrane {

Str255 BaseDirFor(std::string_view typed) {
  Str255 base_dir(typed);
  if (typed.empty() || typed.back() != '\\') base_dir.Append('\\');
  return base_dir;
}

Str255 MissingHomePageText(const Str255& base_dir, const Str255& home_page) {
  Str255 text("The file ");
  text.Append('"');
  text.Append(base_dir.View());
  text.Append(home_page.View());
  text.Append('"');
  text.Append(" does not");
  text.Append(" exist or has no links.");
  return text;
}

}  // namespace veltrane
