#pragma once

#include <string>
#include <vector>

namespace veltrane {

// The pages that stand for a directory a link names when pages are read as HTML5,
// tried in this order, as a web server serves them.
inline std::vector<std::string> Html5IndexFiles() { return {"index.html", "index.htm"}; }

}  // namespace veltrane
