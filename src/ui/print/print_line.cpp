/*
 * Copies a name into the line's own buffer and counts lines as they are made and destroyed.
 */
#include "ui/print/print_line.h"

#include <cstring>

namespace veltrane {
namespace {

std::int64_t live_lines = 0;

}  // namespace

// A null link is accepted and makes the line a last child.
PrintLine::PrintLine(std::int32_t level, const Str255& text, const LinkNode* link)
    : Level(level), IsLast(link == nullptr || link->Next == nullptr), Link(link) {
  std::memcpy(Text, text.Data(), text.Length());
  Text[text.Length()] = '\0';
  ++live_lines;
}

PrintLine::~PrintLine() { --live_lines; }

std::int64_t PrintLine::LiveCount() { return live_lines; }

}  // namespace veltrane
