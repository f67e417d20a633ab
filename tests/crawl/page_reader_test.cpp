#include "crawl/page_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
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

std::string AppendToEnd(PageReader& reader) {
  std::string bytes;
  while (reader.AppendTo(bytes) > 0) {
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
    // The same bytes appended straight to a text.
    PageReader appending;
    appending.Attach(MemoryPage(c.content), c.size);
    EXPECT_TRUE(AppendToEnd(appending) == c.content) << c.content.size() << " told as " << c.size;
  }
}

// AppendTo hands the bytes already buffered first, then reads on where they end; the
// line ends of what it appends are not counted.
TEST(PageReader, AppendToFollowsTheBytesReadBefore) {
  PageReader reader;
  reader.Attach(MemoryPage("a\nb\nc\nd"), 7);
  ASSERT_FALSE(reader.AtEnd());
  reader.Skip(2);
  std::string rest;
  EXPECT_EQ(reader.AppendTo(rest), 5u);
  EXPECT_EQ(rest, "b\nc\nd");
  EXPECT_EQ(reader.AppendTo(rest), 0u);
  EXPECT_EQ(reader.Line(), 2u);
  EXPECT_TRUE(reader.AtEnd());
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

// The line ends of `text`, counted one byte at a time.
std::uint32_t PlainLineEnds(std::string_view text) {
  std::uint32_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ends += text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
  }
  return ends;
}

// Pages of line ends of every kind at every offset, close together or far apart, long
// and short, asked at random points (across the blocks counted at once, and the
// buffer's end): Line() agrees with a plain count of the bytes read so far.
TEST(PageReader, LineAgreesWithAPlainCountWhereverItIsAsked) {
  std::mt19937 random(1225);
  for (int round = 0; round < 300; ++round) {
    const std::size_t size =
        random() % 3 == 0 ? PageReader::kBufferSize + random() % 200 : random() % 300;
    std::string text(size, 'x');
    const unsigned cr_share = random() % 3;                // none, some, many CRs
    const unsigned spread = random() % 2 == 0 ? 16 : 160;  // line ends close or far apart
    for (char& c : text) {
      const unsigned r = random() % spread;
      if (r == 0 || (cr_share == 2 && r < 4)) c = cr_share == 0 ? '\n' : '\r';
      if (r == 1 || r == 2) c = '\n';
    }
    PageReader reader(MemoryPage(text));
    std::size_t read = 0;
    while (!reader.AtEnd()) {
      const std::size_t step = std::min<std::size_t>(1 + random() % 40, reader.Buffered().size());
      reader.Skip(step);
      read += step;
      if (random() % 2 == 0) {
        ASSERT_EQ(reader.Line(), PlainLineEnds(std::string_view(text).substr(0, read)) + 1)
            << "round " << round << " after " << read << " bytes";
      }
    }
    EXPECT_EQ(reader.Line(), PlainLineEnds(text) + 1) << "round " << round;
  }
}

}  // namespace
}  // namespace veltrane
