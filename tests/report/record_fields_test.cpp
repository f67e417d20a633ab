/*
 * Checks the fields that records are built from. Bound states the most bytes a field may need, and
 * Put writes it at a pointer and returns the end; since Put is told no size, a bound that is too
 * small would mean writing past the room. WriteRecord then joins fields through a RecordRoom, also
 * when the output's block is smaller than the record.
 */
#include "report/record_fields.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace veltrane {
namespace {

constexpr unsigned char kGuard = 0xAB;

// Puts `field` into room of exactly its bound followed by guard bytes; returns what
// it wrote and fails when it wrote past its bound.
template <typename Field>
std::string PutWithinBound(const Field& field, const char* name) {
  const std::size_t bound = field.Bound();
  // The 32 bytes after the bound still belong to the vector, so a small overrun changes a guard
  // byte, which the loop below finds, instead of other memory.
  std::vector<char> room(bound + 32, static_cast<char>(kGuard));
  char* const end = field.Put(room.data());
  const auto written = static_cast<std::size_t>(end - room.data());
  EXPECT_LE(written, bound) << name;
  for (std::size_t i = bound; i < room.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>(room[i]), kGuard) << name << ": byte " << i;
  }
  return std::string(room.data(), written);
}

TEST(RecordFields, TheWorstTextOfEachFieldStaysWithinItsBound) {
  const std::string controls(40, '\x01');
  const std::string not_utf8 = "\xFF" + controls;
  const std::string quotes(40, '"');
  EXPECT_EQ(PutWithinBound(Decimal{std::numeric_limits<std::int64_t>::min()}, "decimal-min"),
            "-9223372036854775808");
  // With false the number 7 is ignored and the given text is written; with true the number is
  // written.
  EXPECT_EQ(PutWithinBound(DecimalOr{false, 7, "null"}, "decimal-or-null"), "null");
  EXPECT_EQ(PutWithinBound(DecimalOr{true, -1, ""}, "decimal-or-number"), "-1");
  PutWithinBound(JsonText{controls}, "json-control-bytes");
  const std::string bytes_object = PutWithinBound(JsonText{not_utf8}, "json-not-utf8");
  EXPECT_EQ(bytes_object.size(), JsonTextBound(not_utf8.size())) << "the bound is reached";
  // Forty quotation marks doubled, plus the enclosing pair, make 82 bytes.
  EXPECT_EQ(PutWithinBound(CsvText{quotes}, "csv-quotes").size(), CsvFieldBound(quotes.size()));
  EXPECT_EQ(PutWithinBound(Literal{"abc"}, "literal"), "abc");
}

TEST(RecordFields, ARecordLongerThanTheBlockIsWrittenWhole) {
  // A block of 16 bytes: the record goes through the room's own scratch buffer.
  int fds[2];
  // The 114 bytes expected fit in the pipe, so one thread can write them first and read them
  // afterwards.
  ASSERT_EQ(::pipe(fds), 0);
  const std::string long_text(100, 'x');
  {
    OutputBuffer out(fds[1], 16);
    RecordRoom room(out);
    WriteRecord(room, Literal{"["}, Decimal{42}, Literal{","}, JsonText{long_text}, Literal{","},
                CsvText{"a,b"}, Literal{"]"});
    // A second record through the same room must follow directly, with nothing of the first
    // repeated or lost.
    WriteRecord(room, Literal{"!"});
    ASSERT_TRUE(out.Flush());
  }
  ::close(fds[1]);
  // The writing end is closed by now, so read returns 0 after the last byte. Were it open, the
  // loop would wait for more.
  std::string read;
  char buffer[256];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    read.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  EXPECT_EQ(read, "[42,\"" + long_text + "\",\"a,b\"]!");
}

}  // namespace
}  // namespace veltrane
