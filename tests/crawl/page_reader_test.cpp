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
      {"<A \"a.htm\">", 11},   // exact
      {"<A \"a.htm\">", 0},    // not known
      {"<A \"a.htm\">", 4},    // the file grew since its size was taken
      {"<A \"a.htm\">", 500},  // the file shrank
      {large, large.size()},  // several buffers, exact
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

// Line() counts the line ends among the bytes read so far, as a browser counts them:
// CR LF is one, and so are LF and CR alone, also when a buffer ends between CR and LF.
TEST(PageReader, LineCountsTheLineEndsReadSoFar) {
  const std::string before_boundary(PageReader::kBufferSize - 1, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::size_t read;  // bytes read before Line() is asked
    std::uint32_t line;
  };
  const Case cases[] = {
      {"nothing-read", "a\nb", 0, 1},
      {"before-the-lf", "a\nb", 1, 1},
      {"after-the-lf", "a\nb", 2, 2},
      {"crlf-is-one", "a\r\nb\r\nc", 6, 3},
      {"cr-alone", "a\rb\rc", 4, 3},
      {"lf-cr-is-two", "a\n\rb", 3, 3},
      {"between-cr-and-lf", "a\r\nb", 2, 2},
      {"after-cr-and-lf", "a\r\nb", 3, 2},
      {"cr-lf-across-buffers", before_boundary + "\r\nb", before_boundary.size() + 2, 2},
      {"lines-across-buffers", std::string(PageReader::kBufferSize * 2, '\n'),
       PageReader::kBufferSize * 2 - 3, PageReader::kBufferSize * 2 - 2},
  };
  for (const Case& c : cases) {
    // Asking after every byte on the way must not count one twice, nor miss one.
    for (const bool ask_on_the_way : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (ask_on_the_way ? ", asked on the way" : ""));
      PageReader reader(MemoryPage(c.content));
      for (std::size_t read = 0; read < c.read && !reader.AtEnd(); ++read) {
        reader.Read();
        if (ask_on_the_way) reader.Line();
      }
      EXPECT_EQ(reader.Line(), c.line);
    }
  }
}

}  // namespace
}  // namespace veltrane
