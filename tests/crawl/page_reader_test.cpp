#include "crawl/page_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "crawl_test_support.h"

namespace veltrane {
namespace {

using testing::MemoryPage;

std::string ReadToEnd(PageReader& reader) {
  std::string bytes;
  while (!reader.AtEnd()) {
    bytes.append(reader.Buffered());
    reader.Skip(reader.Buffered().size());
  }
  return bytes;
}

// A file whose size is told when it is attached is read the same as one whose size is
// not, unless a read ends exactly at the size told: only the request that would find the
// end is saved.
TEST(PageReader, AKnownSizeDeliversTheSameBytes) {
  const std::string large(PageReader::kBufferSize * 2 + 5, 'x');
  struct Case {
    std::string content;
    std::size_t size;
  };
  const Case cases[] = {
      {"<A \"a.htm\">", 11},                 // exact
      {"<A \"a.htm\">", 0},                  // not known
      {"<A \"a.htm\">", 4},                  // the file grew since its size was taken
      {"<A \"a.htm\">", 500},                // the file shrank
      {large, large.size()},                 // several buffers, exact
      {large, PageReader::kBufferSize + 1},  // grew, seen within the first buffer
      {"", 0},
  };
  for (const Case& c : cases) {
    PageReader reader;
    reader.Attach(MemoryPage(c.content), c.size);
    EXPECT_TRUE(ReadToEnd(reader) == c.content) << c.content.size() << " told as " << c.size;
  }
}

// Once the told number of bytes is read the reader ends without asking the file: bytes
// added after that are not read. Without a size they are.
TEST(PageReader, EndsAfterTheKnownSizeWithoutAskingForMore) {
  for (const bool told : {true, false}) {
    const int fd = MemoryPage("abc");
    const int writer = ::dup(fd);
    PageReader reader;
    if (told) {
      reader.Attach(fd, 3);
    } else {
      reader.Attach(fd);
    }
    ASSERT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.Buffered(), "abc");
    reader.Skip(3);
    ASSERT_EQ(::pwrite(writer, "def", 3, 3), 3);
    ::close(writer);
    EXPECT_EQ(ReadToEnd(reader), told ? "" : "def") << told;
  }
}

}  // namespace
}  // namespace veltrane
