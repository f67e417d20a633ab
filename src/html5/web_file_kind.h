#pragma once

#include <string_view>

namespace veltrane {

// What a browser takes a file of the site for, by its name.
enum class WebFileKind { Page, Stylesheet, Other };

// The kind of the file that `path` names (a link's Path, "\" or "/" between
// directories): the text after the last "." of its last component, with the query
// and fragment cut off and percent escapes decoded, read in any letter case: htm,
// html, xhtml or shtml make a page, css a stylesheet. A name without a dot in its
// last component, or with a dot only in a directory's name, is neither.
WebFileKind WebFileKindOf(std::string_view path);

}  // namespace veltrane
