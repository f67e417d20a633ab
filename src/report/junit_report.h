#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/site_map.h"
#include "report/problem_list.h"

namespace veltrane {

// A JUnit XML report of a crawl, as CI servers show test results: one test suite
// named `suite`, one test case for each page that holds a link (named by its name
// below the base directory, in walk order), and in it one <failure> for each of
// its problems, whose message is the problem's line (ProblemLine). Text that is
// not valid UTF-8, and control characters that XML 1.0 cannot hold, are written as
// U+FFFD.
std::string JunitReportText(const SiteMap& map, const std::vector<Problem>& problems,
                            std::string_view suite);

}  // namespace veltrane
