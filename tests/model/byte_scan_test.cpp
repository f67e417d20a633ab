/*
 * Holds the fast byte scans to the results of plain byte loops, which serve as the definition of
 * what is right. Texts makes random but repeatable input, and the ByteScan tests run the scans
 * that take a ScanPath over every entry of kPaths, with starts inside and past the text. Further
 * tests check the word helpers behind such scans and the ASCII, percent and UTF-8 helpers against
 * small tables or every byte value.
 */
#include "model/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/ascii.h"

namespace veltrane {
namespace {

// The tests loop over this list, so a new ScanPath goes unchecked until it is added here.
const std::vector<ScanPath> kPaths = {ScanPath::kBest, ScanPath::kAvx2, ScanPath::kSse2,
                                      ScanPath::kSwar, ScanPath::kBytes};

// Gives the text's size when nothing is found, and also when `from` lies past the end. Passing the
// same byte as `a` and `b` makes it the reference for a search of one byte.
std::size_t FindEitherByByte(std::string_view text, char a, char b, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == a || text[i] == b) return i;
  }
  return text.size();
}

// Counts a CR at once and skips an LF right after it, so CR LF is one end, CR CR LF two and LF CR
// two. `after_cr` goes in as what came before the text and comes out as whether its last byte was
// a CR; an empty text leaves it alone.
std::uint64_t CountLineEndsByByte(std::string_view text, bool& after_cr) {
  std::uint64_t ends = 0;
  for (const char c : text) {
    if (c == '\r' || (c == '\n' && !after_cr)) ++ends;
    after_cr = c == '\r';
  }
  return ends;
}

// Texts of every length up to a few blocks, rare and dense in the bytes looked for,
// with bytes above 127 (the sign of a char must not matter) and the words' borrow.
std::vector<std::string> Texts(std::string_view alphabet, int count) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing text
  // comes back on the next run.
  std::mt19937 random(24);
  std::vector<std::string> texts;
  for (int n = 0; n < count; ++n) {
    const std::size_t length = static_cast<std::size_t>(n % 140);
    std::string text(length, 'x');
    // Out of 64 rolls, 1 to 40 pick a byte from the alphabet. Roll 63 is above any density, so
    // bytes over 127 turn up in sparse and dense texts alike.
    const int density = 1 + n % 40;
    for (char& c : text) {
      const auto roll = static_cast<int>(random() % 64);
      if (roll < density)
        c = alphabet[random() % alphabet.size()];
      else if (roll == 63)
        c = static_cast<char>(0x80 + random() % 128);
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(ByteScan, EveryPathFindsTheFirstOfTwoBytesAsAByteLoopDoes) {
  // The alphabet holds near misses for "#", which is 0x23: 0x22 is one below it, and 0xA3 is the
  // same byte with its top bit set.
  for (const std::string& text : Texts("#?\x22\x01\xA3\x23", 3000)) {
    // The step grows with the position: starts 0 to 8 are all tried, then 10, 12 and so on. The
    // bound allows a start one past the end, where the scans must give the text's size.
    for (std::size_t from = 0; from <= text.size() + 1; from += 1 + from / 8) {
      const std::size_t expected = FindEitherByByte(text, '#', '?', from);
      // FindByteSoon takes no path, so it is compared once for each start, outside the loop over
      // paths.
      ASSERT_EQ(FindByteSoon(text, '#', from), FindEitherByByte(text, '#', '#', from))
          << "from " << from << " in \"" << text << '"';
      for (const ScanPath path : kPaths) {
        ASSERT_EQ(FindEitherByte(text, '#', '?', from, path), expected)
            << "path " << static_cast<int>(path) << " from " << from << " in \"" << text << '"';
        ASSERT_EQ(FindByte(text, '\xA3', from, path), FindEitherByByte(text, '\xA3', '\xA3', from));
      }
    }
  }
}

TEST(ByteScan, EveryPathCountsLineEndsAsAByteLoopDoes) {
  // The scans are asked from every start in one buffer, so that the bytes before a
  // start are readable, as a page reader's buffer is; and over several calls, so that
  // a CR LF split between two calls counts once.
  for (const std::string& text : Texts("\r\n\n\r\x0A\x8D", 4000)) {
    for (std::size_t start = 0; start < text.size(); start += 1 + start / 4) {
      // The flag is set without regard to the byte that really stands before the start, so a path
      // has to go by `after_cr` and not look back for a CR itself.
      for (const bool cr_before : {false, true}) {
        const std::string_view rest = std::string_view(text).substr(start);
        bool expected_after_cr = cr_before;
        const std::uint64_t expected = CountLineEndsByByte(rest, expected_after_cr);
        for (const ScanPath path : kPaths) {
          bool after_cr = cr_before;
          // For texts shorter than three bytes the first part is empty, and that call must hand
          // `after_cr` on unchanged.
          const std::size_t split = rest.size() / 3;
          std::uint64_t ends =
              CountLineEnds(text.data(), rest.data(), rest.data() + split, after_cr, path);
          ends += CountLineEnds(text.data(), rest.data() + split, rest.data() + rest.size(),
                                after_cr, path);
          ASSERT_EQ(ends, expected) << "path " << static_cast<int>(path) << " start " << start;
          ASSERT_EQ(after_cr, expected_after_cr);
        }
      }
    }
  }
}

// The sets the HTML tokenizer stops at, and a single byte; every path, every start.
TEST(ByteScan, EveryPathFindsTheFirstOfASetAndCountsAByteAsAByteLoopDoes) {
  const ByteSet sets[] = {
      {'<', '&', '\r', '\0'}, {'<', '\r', '\0'}, {']', '\r'}, {'\r', '\0'}, {'<'}, {0xE9}};
  // The length is given because the text holds a NUL, at which a view made from the bare literal
  // would end.
  for (const std::string& text : Texts(std::string_view("<&\r\0]-\n\xE9", 8), 1500)) {
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
      for (const ByteSet& set : sets) {
        std::size_t expected = from;
        while (expected < text.size() && !set.Holds(static_cast<unsigned char>(text[expected]))) {
          ++expected;
        }
        // The loop begins at `from`, which may be one past the end; the scans answer with the size
        // there, so the expected value is brought down to it.
        expected = std::min(expected, text.size());
        for (const ScanPath path : kPaths) {
          ASSERT_EQ(FindFirstOf(text, set, from, path), expected)
              << "path " << static_cast<int>(path) << " from " << from;
        }
      }
    }
    for (const ScanPath path : kPaths) {
      for (const char byte : {'\n', '\xE9', '\0'}) {
        ASSERT_EQ(CountByte(text, byte, path),
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), byte)))
            << "path " << static_cast<int>(path);
      }
    }
  }
}

TEST(ByteScan, EveryPathFindsAByteFollowedByOneOfASetAsAByteLoopDoes) {
  const ByteSet next = {' ', 'A', 'I'};
  const auto by_byte = [&next](std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
      // A "<" as the last byte counts as found, since what follows it is not known yet. In "<<A"
      // the first "<" is passed over because "<" is not in the set, and the answer is 1.
      if (text[i] == '<' &&
          (i + 1 == text.size() || next.Holds(static_cast<unsigned char>(text[i + 1])))) {
        return i;
      }
    }
    return text.size();
  };
  // 0xBC and 0xC1 are "<" and "A" with the top bit set, and "a" differs from "A" only in case;
  // none of them may be taken for the real byte.
  for (const std::string& text : Texts("<< AI\xBC\xC1<a", 3000)) {
    for (std::size_t from = 0; from <= text.size() + 1; from += 1 + from / 8) {
      for (const ScanPath path : kPaths) {
        ASSERT_EQ(FindByteFollowedBy(text, '<', next, from, path), by_byte(text, from))
            << "path " << static_cast<int>(path) << " from " << from << " in \"" << text << '"';
      }
    }
  }
}

TEST(ByteScan, EveryPathReplacesAByteAsAByteLoopDoes) {
  const std::pair<char, char> pairs[] = {{'/', '\\'}, {'\0', '\x01'}, {'\xE9', 'e'}};
  // The literal is split before "e" because a hex escape takes in every hex digit that follows,
  // and "\xE9e" would be read as one character.
  for (const std::string& text : Texts(std::string_view("/\\\0\x01\xE9"
                                                        "e",
                                                        6),
                                       1500)) {
    for (const auto& [from, to] : pairs) {
      std::string expected = text;
      for (char& c : expected) c = c == from ? to : c;
      const bool expect_from = text.find(from) != std::string::npos;
      // Both answers are about the text before replacing. The byte `to` counts only if it was
      // already there, not because a replacement put it in.
      const bool expect_to = text.find(to) != std::string::npos;
      for (const ScanPath path : kPaths) {
        // The output has kReplaceRoom bytes beyond the text, and only the text's own length is
        // compared, so whatever lands in the extra room does not matter.
        std::string out(text.size() + kReplaceRoom, '?');
        // The flags start as the opposite of what is expected, so ReplaceByte has to set them in
        // both cases, true and false.
        bool had_from = !expect_from;
        bool had_to = !expect_to;
        ReplaceByte(text, from, to, out.data(), had_from, had_to, path);
        ASSERT_EQ(out.substr(0, text.size()), expected) << "path " << static_cast<int>(path);
        ASSERT_EQ(had_from, expect_from);
        ASSERT_EQ(had_to, expect_to);
      }
    }
  }
}

// Long runs of LF lines with a rare CR, a CR LF or a lone CR at or about the edges of
// blocks of 32 and of 128 bytes, and past the thousands of bytes a lane of sums holds.
TEST(ByteScan, EveryPathCountsLongPagesWithRareCrsAsAByteLoopDoes) {
  for (const std::size_t line : {1u, 7u, 64u}) {
    for (const std::size_t cr_at : {0u, 31u, 32u, 127u, 128u, 255u, 4000u, 8063u, 8064u, 9000u}) {
      for (const std::string_view cr : {"\r", "\r\n", "\r\r\n"}) {
        std::string text(12000, 'x');
        // With lines of 7 bytes the LFs stand at 6, 13, 20 and so on; with lines of 1 byte the
        // whole text is LFs.
        for (std::size_t i = line - 1; i < text.size(); i += line) text[i] = '\n';
        // As many bytes are replaced as are put in, so the text stays 12000 long. At 31, a CR LF
        // has its CR in the last byte of the first 32 and its LF in the next block.
        text.replace(cr_at, cr.size(), cr);
        bool expected_after_cr = false;
        const std::uint64_t expected = CountLineEndsByByte(text, expected_after_cr);
        for (const ScanPath path : kPaths) {
          bool after_cr = false;
          EXPECT_EQ(
              CountLineEnds(text.data(), text.data(), text.data() + text.size(), after_cr, path),
              expected)
              << "path " << static_cast<int>(path) << " line " << line << " CR at " << cr_at;
          EXPECT_EQ(after_cr, expected_after_cr);
        }
      }
    }
  }
}

TEST(ByteScan, CountsMoreLineEndsThanOneLaneOfBytesHolds) {
  // A byte counts to 255 at most, so a path that sums in byte lanes has to move its sums to wider
  // ones many times over 100000 LFs.
  const std::string lines(100000, '\n');
  for (const ScanPath path : kPaths) {
    bool after_cr = false;
    EXPECT_EQ(
        CountLineEnds(lines.data(), lines.data(), lines.data() + lines.size(), after_cr, path),
        lines.size());
    EXPECT_EQ(CountByte(lines, '\n', path), lines.size());
  }
}

TEST(ByteScan, BeforeQueryOrFragmentCutsAtTheFirstOfEither) {
  struct Case {
    const char* name;
    std::string_view path;
    std::string_view expected;
  };
  // In the last row the mark comes after 20 bytes, so a scan that works in blocks of 16 has to go
  // on to a second one.
  const Case cases[] = {
      {"neither", "a/b.htm", "a/b.htm"},
      {"fragment", "a.htm#top", "a.htm"},
      {"query-then-fragment", "a.htm?x#y", "a.htm"},
      {"fragment-holding-query", "a.htm#y?x", "a.htm"},
      {"empty", "", ""},
      {"only-mark", "?", ""},
      {"past-a-block", "0123456789abcdef0123#x", "0123456789abcdef0123"},
  };
  for (const Case& c : cases) EXPECT_EQ(BeforeQueryOrFragment(c.path), c.expected) << c.name;
}

TEST(ByteScan, WordTestsAgreeWithTheirBytes) {
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    char bytes[8];
    // Every third word is drawn from six chosen bytes, zero, comma and control bytes among them,
    // since fully random words would seldom hold several of these side by side.
    for (char& c : bytes)
      c = static_cast<char>(n % 3 == 0 ? "\0\n\r,x\x80"[random() % 6] : random());
    const swar::Word word = swar::LoadWord(bytes);
    swar::Word zero_flags = 0;
    bool has_comma = false;
    bool has_control = false;
    for (int i = 0; i < 8; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      // Byte i of memory is expected in bits 8*i to 8*i + 7 of the word, with its flag in the top
      // bit: a zero at i = 2 gives 0x800000.
      if (b == 0) zero_flags |= swar::Word{0x80} << (8 * i);
      has_comma = has_comma || b == ',';
      has_control = has_control || b < 0x20;
    }
    ASSERT_EQ(swar::ExactZeroBytes(word), zero_flags);
    // Only ExactZeroBytes is held to the place of each flag. For the other three the test asks no
    // more than whether some flag is set, so callers should not rely on their positions from this
    // test.
    ASSERT_EQ(swar::ZeroBytes(word) != 0, zero_flags != 0);
    ASSERT_EQ(swar::BytesEqual(word, ',') != 0, has_comma);
    ASSERT_EQ(swar::BytesBelow(word, 0x20) != 0, has_control);
  }
}

TEST(Ascii, FoldsOnlyAsciiLetters) {
  for (int b = 0; b < 256; ++b) {
    const auto c = static_cast<char>(b);
    const bool upper = b >= 'A' && b <= 'Z';
    const bool lower = b >= 'a' && b <= 'z';
    EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(b + 32) : c) << b;
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(b - 32) : c) << b;
    EXPECT_EQ(IsAsciiLetter(c), upper || lower) << b;
  }
  EXPECT_EQ(AsciiLowered("Index.HTM\xC3\x89"), "index.htm\xC3\x89");
  EXPECT_EQ(AsciiUppered("Index.htm\xC3\xA9"), "INDEX.HTM\xC3\xA9");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Location", "lOCATION"));
  // The second bytes, 0x89 and 0xA9, differ by 0x20 just as "A" and "a" do, but they are not ASCII
  // letters and must stay different.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("url", "urls"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`"));  // 0x40 and 0x60 are no letters
}

TEST(Ascii, HexDigitsAndPercentDecoding) {
  EXPECT_EQ(HexDigitValue('0'), 0);
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('g'), -1);
  // 0xB0 is "0" with its top bit set, and it is negative where char is signed; neither may make it
  // pass for a digit.
  EXPECT_EQ(HexDigitValue('\xB0'), -1);
  EXPECT_EQ(HexDigitValue(-1), -1);
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view decoded;
  };
  // Decoding goes over the text once: in "%2541" the "%25" becomes "%", and "41" is then copied as
  // plain text. A "%" without two hex digits after it is kept as it stands.
  const Case cases[] = {
      {"plain", "abc", "abc"},
      {"both-cases", "%2f%2F", "//"},
      {"decoded-percent-starts-nothing", "%2541", "%41"},
      {"one-digit", "%4", "%4"},
      {"not-hex", "%zz%", "%zz%"},
      {"at-end", "a%41", "aA"},
      {"high-byte", "%C3%A9", "\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentDecoded(c.text), c.decoded) << c.name;
}

TEST(Ascii, AppendsUtf8OfEachLength) {
  std::string out;
  // The four codes take 1, 2, 3 and 4 bytes, and they are appended to one string, so the call must
  // add to what is there and not replace it.
  for (const unsigned code : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) AppendUtf8(out, code);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace veltrane
