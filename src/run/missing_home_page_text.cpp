/*
 * Builds the message by appending directory and page with nothing between them, so base_dir must
 * bring its own trailing separator.
 */
#include "run/missing_home_page_text.h"

namespace veltrane {

Str255 MissingHomePageText(const Str255& base_dir, const Str255& home_page) {
  Str255 text("The file ");
  text.Append('"');
  text.Append(base_dir.View());
  text.Append(home_page.View());
  text.Append('"');
  text.Append(" does not exist or has no links.");
  return text;
}

}  // namespace veltrane
