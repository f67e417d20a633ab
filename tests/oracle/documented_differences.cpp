#include "documented_differences.h"

#include <cstring>

namespace veltrane {

const std::vector<DocumentedDifference>& DocumentedDifferences() {
  static const std::vector<DocumentedDifference> differences = {
      {"attributes-after-a-repeated-name",
       "<div class=a class=b id=kept>x</div><a href=one.htm HREF=two.htm name=named>y</a>",
       "A name that comes again in a tag is a parse error and the later one is dropped "
       "(HTML 13.2.5.33); gumbo drops every attribute that follows it too.",
       Departs::Gumbo,
       {}},
      {"a-later-body-tag",
       "<p>text</p>\n<body background=late.png id=late>",
       "A <body> start tag in the body adds its attributes to the body element that is "
       "already open (HTML 13.2.6.4.7, \"in body\", a start tag \"body\"): in the tree they "
       "stand before the page's content, on the line of the first tag.",
       Departs::BothTrees,
       {"fuzz/corpus/html_links/misnested-and-unclosed"}},
  };
  return differences;
}

const DocumentedDifference* DifferenceShownOn(const char* path) {
  for (const DocumentedDifference& difference : DocumentedDifferences()) {
    for (const char* page : difference.ShownOn) {
      if (std::strcmp(page, path) == 0) return &difference;
    }
  }
  return nullptr;
}

}  // namespace veltrane
