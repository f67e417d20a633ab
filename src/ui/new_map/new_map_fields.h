#pragma once

#include <cstddef>
#include <string_view>

namespace veltrane {

// The New Map dialog's four texts, NUL-terminated, 62 bytes each (at most 61
// characters), in the order of the dialog's edit boxes, and after them the state
// of its "Read pages as HTML5" and "Check offsite links (uses the network)" boxes. All empty and
// cleared at start-up; changed only by Draw Map and kept for the run.
struct NewMapFieldsRecord {
  static constexpr std::size_t kFieldSize = 62;
  char HomePageFileName[kFieldSize];
  char BaseDirectory[kFieldSize];
  char SiteAddress[kFieldSize];
  char ServerType[kFieldSize];
  // The crawl finds links with the HTML5 link source instead of the classic scanner.
  bool ReadPagesAsHtml5;
  // The crawl is followed by the check of the offsite addresses.
  bool CheckOffsiteLinks;
};

// The fields of the last Draw Map, which the next New Map dialog shows (and reads
// alone); zero at program start, where the command line may fill two.
extern NewMapFieldsRecord NewMapFields;

// Copies `text` into `field`, cut to 61 bytes (never inside a UTF-8 sequence)
// and NUL-terminated.
void SetField(char (&field)[NewMapFieldsRecord::kFieldSize], std::string_view text);

// The text of `field`, up to its NUL (at most 61 bytes, even if the NUL is missing).
std::string_view FieldText(const char (&field)[NewMapFieldsRecord::kFieldSize]);

}  // namespace veltrane
