#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "model/link_node.h"
#include "ui/shared/map_line_index.h"

namespace veltrane {

// What Find looks for: a text in a line's shown name, with or without regard to
// letter case.
struct MapSearch {
  QString Text;
  bool MatchCase = false;
};

// The last search of the find box, which Find Next and Find Previous repeat;
// empty until the first one. Kept for the run.
extern MapSearch LastSearch;

enum class SearchDirection { Forward, Backward };

// What a search of the map came to: a line after (going backward, before) the
// mark; a line found only by going on once from the other end of the map; or none.
enum class SearchOutcome { Found, FoundPastTheEnd, NotFound };

// Whether a node's shown name (its DisplayText cut to 255 bytes, as the view
// shows it) holds the search's text; letter case ignored unless asked for, by
// Unicode case folding. An empty text is held by every name. Names and texts in
// ASCII, the common case, are compared without making a string of the name.
class NameMatcher {
 public:
  explicit NameMatcher(const MapSearch& search);
  bool Matches(const LinkNode& node) const;

 private:
  bool MatchesAscii(const std::string& name) const;

  QString text_;
  Qt::CaseSensitivity case_;
  bool ascii_text_;
  // The text holds a character that no ASCII character matches, so that no
  // name in ASCII holds it.
  bool beyond_ascii_ = false;
  std::string ascii_;  // the text in ASCII, in lower case when case is ignored
};

// The first line after `from` (Forward) or before it (Backward) whose node
// `matches` accepts; 0 when there is none. A `from` of 0 starts before the first
// line going forward and after the last one going backward.
template <typename Predicate>
std::int64_t FindLine(const MapLineIndex& lines, std::int64_t from, SearchDirection direction,
                      const Predicate& matches) {
  if (direction == SearchDirection::Forward) {
    for (std::int64_t line = from + 1; line <= lines.Count(); ++line)
      if (matches(lines.Node(line))) return line;
    return 0;
  }
  for (std::int64_t line = (from == 0 ? lines.Count() : from - 1); line >= 1; --line)
    if (matches(lines.Node(line))) return line;
  return 0;
}

}  // namespace veltrane
