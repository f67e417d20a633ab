// Runs every case of the html5lib-tests tokenizer suite (its README gives the
// format) through HtmlTokenizer, in each initial state the case names, and compares
// the tokens and the parse errors: their codes, lines and columns, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "html5/html_tokenizer.h"

namespace veltrane {
namespace {

// A JSON value, as far as the suite's files need one.
struct Json {
  // Kind tells which of the fields below holds the value: Boolean for true and false, Text for
  // strings and numbers, Items for arrays, Members for objects. A default-made Json is a null.
  enum class Type { Null, Bool, Number, String, Array, Object } Kind = Type::Null;
  bool Boolean = false;
  // A number keeps its characters here as written, so a line or column of an expected error goes
  // into the compared text without a conversion.
  std::string Text;  // a string, in UTF-8 (a lone surrogate as its three bytes)
  std::vector<Json> Items;
  // Pairs in the order of the file, with duplicate keys kept. Nothing here sorts them, so
  // ExpectedTokens puts attributes through a std::map before it prints them.
  std::vector<std::pair<std::string, Json>> Members;

  // A linear search that returns the first member of that name, or null if there is none. Members
  // is empty in anything but an object, so the answer there is null too. The pointer leads into
  // this value and holds only while Members is unchanged.
  const Json* Find(std::string_view key) const {
    for (const auto& member : Members) {
      if (member.first == key) return &member.second;
    }
    return nullptr;
  }
};

// Surrogates are not turned away: U+D800 becomes the bytes ED A0 80, which lets a case hold a lone
// surrogate. An ordinary two-byte example is U+00E9: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool ReadHex4(std::string_view text, std::size_t at, std::uint32_t& code) {
  // All four digits must lie inside the text. This also means that a caller who steps over them on
  // success lands at most at the end of the text, where substr is still allowed.
  if (at + 4 > text.size()) return false;
  code = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                               : -1;
    // `code` is partly built by now, so its value counts only when the result is true.
    if (digit < 0) return false;
    code = code * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// Turns each \uHHHH of `text` into its character, a surrogate pair into one: the
// unescaping of "doubleEscaped" and of JSON strings alike.
std::string Unescape(std::string_view text, bool only_u) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::uint32_t code = 0;
    // A backslash that is the last character has nothing to escape and is copied like any other
    // character.
    if (text[at] != '\\' || at + 1 >= text.size()) {
      out.push_back(text[at++]);
      continue;
    }
    const char e = text[at + 1];
    if (e == 'u' && ReadHex4(text, at + 2, code)) {
      at += 6;
      std::uint32_t low = 0;
      // A high surrogate takes the next escape with it only if that one is a low surrogate.
      // Otherwise `at` stays before the second escape, which the loop then reads by itself, and
      // the high one is written alone.
      if (code >= 0xD800 && code <= 0xDBFF && text.substr(at, 2) == "\\u" &&
          ReadHex4(text, at + 2, low) && low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += 6;
      }
      AppendUtf8(out, code);
      continue;
    }
    if (only_u) {
      out.push_back(text[at++]);
      continue;
    }
    // Pairs of an escape letter and its character, letters at even places and results at odd ones.
    // The letter n is found at 10, so the line feed at 11 is taken. A hit at an odd place is no
    // letter, and like an unlisted character it stands for itself.
    const std::string_view simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
    const std::size_t found = simple.find(e);
    out.push_back(found != std::string_view::npos && found % 2 == 0 ? simple[found + 1] : e);
    at += 2;
  }
  return out;
}

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text_(text) {}

  // Only blanks may follow the value. Any false from Value or String is passed straight up to
  // here, so a malformed file fails as a whole; `value` may then be half filled.
  bool Parse(Json& value) {
    if (!Value(value)) return false;
    Blanks();
    return at_ == text_.size();
  }

 private:
  void Blanks() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }

  bool String(std::string& out) {
    // Blanks are not skipped here: the callers do that and leave at_ on the opening quote.
    if (at_ >= text_.size() || text_[at_] != '"') return false;
    const std::size_t begin = ++at_;
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    // A backslash takes two characters at once, so an escaped quote does not end the string. With
    // a backslash at the very end at_ can go past the text, hence the >= in place of an equality.
    if (at_ >= text_.size()) return false;
    out = Unescape(text_.substr(begin, at_ - begin), false);
    ++at_;
    return true;
  }

  // Reads one value by recursion, with at_ left just after it. Items and members are appended to
  // `value`, so it has to be a fresh Json, as `item` below and the document in RunFile are.
  bool Value(Json& value) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '"') {
      value.Kind = Json::Type::String;
      return String(value.Text);
    }
    if (c == '[' || c == '{') {
      const bool object = c == '{';
      value.Kind = object ? Json::Type::Object : Json::Type::Array;
      ++at_;
      Blanks();
      // An empty container is settled before the loop, because the loop expects an item at each
      // turn. That also rejects a trailing comma: after "[1," the next Value meets "]", reads no
      // character of a number and fails.
      if (at_ < text_.size() && text_[at_] == (object ? '}' : ']')) return ++at_, true;
      for (;;) {
        Json item;
        std::string key;
        if (object) {
          Blanks();
          if (!String(key)) return false;
          Blanks();
          if (at_ >= text_.size() || text_[at_++] != ':') return false;
        }
        if (!Value(item)) return false;
        if (object) {
          value.Members.emplace_back(std::move(key), std::move(item));
        } else {
          value.Items.push_back(std::move(item));
        }
        Blanks();
        if (at_ >= text_.size()) return false;
        const char next = text_[at_++];
        if (next == (object ? '}' : ']')) return true;
        if (next != ',') return false;
      }
    }
    // Only the start of the text is compared. In "nullx" the word is taken, and the caller then
    // fails on the x, which is neither a comma nor a closing bracket.
    for (const auto& [word, kind, boolean] :
         {std::tuple{"null", Json::Type::Null, false}, std::tuple{"true", Json::Type::Bool, true},
          std::tuple{"false", Json::Type::Bool, false}}) {
      if (text_.substr(at_, std::string_view(word).size()) == word) {
        value.Kind = kind;
        value.Boolean = boolean;
        at_ += std::string_view(word).size();
        return true;
      }
    }
    // Whatever is left must be a number. Its characters are gathered without checking their order,
    // and finding none of them is what reports any other character as an error.
    const std::size_t begin = at_;
    while (at_ < text_.size() &&
           std::string_view("+-.0123456789eE").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
    value.Kind = Json::Type::Number;
    value.Text = std::string(text_.substr(begin, at_ - begin));
    return at_ > begin;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// A token as one line of text, so that two lists compare and print plainly.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // With the quote and the backslash escaped as well, two different texts cannot print alike: a
    // real line feed gives \x0A, while a text of those four characters gives \x5Cx0A. Bytes from
    // 0x80 up pass unchanged; the cast to unsigned keeps them from being taken for controls where
    // char is signed.
    if (b < 0x20 || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out.push_back(c);
    }
  }
  return out + "\"";
}

std::string OrNull(const Json& value, bool double_escaped) {
  // The bare word marks a missing part of a DOCTYPE. An empty string prints as a pair of quotes
  // and the string null prints in quotes, so the three stay apart.
  if (value.Kind == Json::Type::Null) return "null";
  return Quoted(double_escaped ? Unescape(value.Text, true) : value.Text);
}

// The expected tokens of a case, adjacent character tokens merged.
std::vector<std::string> ExpectedTokens(const Json& output, bool double_escaped) {
  std::vector<std::string> tokens;
  std::string characters;
  // Whether a run of characters is open is kept apart from its text, so an empty Character token
  // would still show up as a line. ActualTokens follows the same rule, and the two must change
  // together.
  bool in_characters = false;
  const auto text = [double_escaped](const Json& value) {
    return double_escaped ? Unescape(value.Text, true) : value.Text;
  };
  for (const Json& token : output.Items) {
    const std::string& kind = token.Items[0].Text;
    if (kind == "Character") {
      characters += text(token.Items[1]);
      in_characters = true;
      continue;
    }
    // Any other kind of token ends the run, so its line is written first. A run that lasts to the
    // end of the list is written after the loop.
    if (in_characters) tokens.push_back("Character " + Quoted(characters));
    characters.clear();
    in_characters = false;
    if (kind == "StartTag") {
      // The map sorts attributes by name. ActualTokens does the same, so the order in which either
      // side lists them does not count in the comparison.
      std::map<std::string, std::string> attributes;
      for (const auto& [name, value] : token.Items[2].Members) {
        attributes[double_escaped ? Unescape(name, true) : name] = text(value);
      }
      std::string line = "StartTag " + Quoted(text(token.Items[1]));
      for (const auto& [name, value] : attributes) line += " " + Quoted(name) + "=" + Quoted(value);
      // The fourth item is there only in some start tags; without it the tag is not self-closing.
      if (token.Items.size() > 3 && token.Items[3].Boolean) line += " self-closing";
      tokens.push_back(line);
    } else if (kind == "EndTag") {
      tokens.push_back("EndTag " + Quoted(text(token.Items[1])));
    } else if (kind == "Comment") {
      tokens.push_back("Comment " + Quoted(text(token.Items[1])));
    } else if (kind == "DOCTYPE") {
      // The last item is true for a DOCTYPE that does not force quirks, the reverse of
      // ForceQuirks(), so the suffix is added when it is false. The line must match the one
      // ActualTokens builds, down to the blanks.
      tokens.push_back("DOCTYPE " + OrNull(token.Items[1], double_escaped) + " " +
                       OrNull(token.Items[2], double_escaped) + " " +
                       OrNull(token.Items[3], double_escaped) +
                       (token.Items[4].Boolean ? "" : " force-quirks"));
    }
  }
  if (in_characters) tokens.push_back("Character " + Quoted(characters));
  return tokens;
}

HtmlTextState StateNamed(const std::string& name) {
  if (name == "PLAINTEXT state") return HtmlTextState::Plaintext;
  if (name == "RCDATA state") return HtmlTextState::Rcdata;
  if (name == "RAWTEXT state") return HtmlTextState::Rawtext;
  if (name == "Script data state") return HtmlTextState::ScriptData;
  if (name == "CDATA section state") return HtmlTextState::CdataSection;
  // Every name not listed above ends here, "Data state" among them.
  return HtmlTextState::Data;
}

// The tokens of `input` in the tokenizer's form; its errors go to `errors`.
std::vector<std::string> ActualTokens(const std::string& input, HtmlTextState state,
                                      const Json* last_start_tag,
                                      std::vector<HtmlParseError>& errors) {
  HtmlTokenizer tokenizer(input);
  // The error list, the state and the last start tag are all set before the first Next(), since
  // they have to be in force from the first byte. The last start tag is set only if the case names
  // one.
  tokenizer.CollectErrors(&errors);
  tokenizer.SwitchTo(state);
  if (last_start_tag != nullptr) tokenizer.SetLastStartTag(last_start_tag->Text);
  std::vector<std::string> tokens;
  std::string characters;
  bool in_characters = false;
  std::string value;
  for (HtmlTokenKind kind = tokenizer.Next(); kind != HtmlTokenKind::EndOfFile;
       kind = tokenizer.Next()) {
    // Text that comes in several pieces is joined, as ExpectedTokens joins adjacent character
    // tokens. Where the tokenizer splits its text therefore makes no difference to the result.
    if (kind == HtmlTokenKind::Characters) {
      characters += tokenizer.Text();
      in_characters = true;
      continue;
    }
    if (in_characters) tokens.push_back("Character " + Quoted(characters));
    characters.clear();
    in_characters = false;
    if (kind == HtmlTokenKind::StartTag) {
      std::map<std::string, std::string> attributes;
      for (const HtmlAttribute& attribute : tokenizer.Attributes()) {
        // The decoded value is copied into the map at once, so the one buffer `value` can serve
        // the next attribute.
        attributes[std::string(attribute.Name)] =
            std::string(DecodeAttributeValue(attribute.RawValue, attribute.Offset, value));
      }
      std::string line = "StartTag " + Quoted(tokenizer.TagName());
      for (const auto& [name, text] : attributes) line += " " + Quoted(name) + "=" + Quoted(text);
      if (tokenizer.SelfClosing()) line += " self-closing";
      tokens.push_back(line);
    } else if (kind == HtmlTokenKind::EndTag) {
      tokens.push_back("EndTag " + Quoted(tokenizer.TagName()));
    } else if (kind == HtmlTokenKind::Comment) {
      tokens.push_back("Comment " + Quoted(tokenizer.Text()));
    } else if (kind == HtmlTokenKind::Doctype) {
      const auto part = [](bool has, std::string_view text) { return has ? Quoted(text) : "null"; };
      tokens.push_back("DOCTYPE " + part(tokenizer.HasDoctypeName(), tokenizer.DoctypeName()) +
                       " " + part(tokenizer.HasPublicId(), tokenizer.PublicId()) + " " +
                       part(tokenizer.HasSystemId(), tokenizer.SystemId()) +
                       (tokenizer.ForceQuirks() ? " force-quirks" : ""));
    }
  }
  if (in_characters) tokens.push_back("Character " + Quoted(characters));
  return tokens;
}

// The line and column of the byte at `offset` of `input` as the suite counts them:
// CR LF, LF and CR alone end a line; a column counts UTF-16 code units (a character
// beyond U+FFFF is two), the end of the input is one past its last character.
std::string Place(const std::string& input, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    // A CR with an LF after it is passed over here and the LF ends the line, so the pair counts
    // once. For "a\r\nb" and offset 3 the result is 2:1.
    if (c == '\n' || (c == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'))) {
      ++line;
      // Continuation bytes of UTF-8 add nothing; a lead byte from 0xF0 up starts a character of
      // four bytes and adds two. After one two-byte character the column is 2, after one four-byte
      // character it is 3.
      column = 1;
    } else if ((c & 0xC0) != 0x80 && c != '\r') {
      column += c >= 0xF0 ? 2 : 1;
    }
  }
  return std::to_string(line) + ":" + std::to_string(column);
}

// Errors of the input stream (13.2.3.5), which a tokenizer of bytes that does not
// decode characters does not look for.
bool IsInputStreamError(const std::string& code) {
  return code == "control-character-in-input-stream" || code == "noncharacter-in-input-stream" ||
         code == "surrogate-in-input-stream";
}

// The cases whose expected result this tokenizer does not give, and why.
struct Exception {
  const char* File;
  const char* Description;
  const char* Reason;
};

const Exception kExceptions[] = {
    // These three expect the changes of coercing a document into an XML infoset
    // (13.2.9), which are no part of tokenizing.
    {"xmlViolation.test", "Non-XML character", "U+FFFF made U+FFFD for XML"},
    {"xmlViolation.test", "Non-XML space", "a form feed made a space for XML"},
    {"xmlViolation.test", "Double hyphen in comment", "\"--\" in a comment made \"- -\" for XML"},
};

const Exception* ExceptionFor(const std::string& file, const std::string& description) {
  for (const Exception& exception : kExceptions) {
    // Both must match, so an entry excuses no case of the same description in another file.
    if (file == exception.File && description == exception.Description) {
      return &exception;
    }
  }
  return nullptr;
}

std::filesystem::path SuiteDirectory() {
  return std::filesystem::path(HTML5LIB_TESTS_DIR) / "tokenizer";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

struct Figures {
  // A case counts once for each initial state it is run in. Passed and Excepted are parts of this
  // number, and what remains are the reported failures.
  int Cases = 0;
  int Passed = 0;
  int Excepted = 0;
  int ErrorsCompared = 0;
  int InputStreamErrors = 0;
};

// Runs the cases of one file; a failure names the case, its state and both lists.
void RunFile(const std::filesystem::path& path, Figures& figures) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json document;
  // The parser views the temporary string of text.str(), which lives until this expression ends;
  // the Json holds copies, so it may be used afterwards. A failed ASSERT leaves only this
  // function, and the caller goes on to the next file.
  ASSERT_TRUE(JsonParser(text.str()).Parse(document)) << path;
  const std::string file = path.filename().string();
  const Json* tests = document.Find("tests");
  // A file may keep its cases under this other key, as the one with the XML exceptions does.
  if (tests == nullptr) tests = document.Find("xmlViolationTests");
  ASSERT_NE(tests, nullptr) << path;
  for (const Json& test : tests->Items) {
    const std::string& description = test.Find("description")->Text;
    const bool double_escaped =
        test.Find("doubleEscaped") != nullptr && test.Find("doubleEscaped")->Boolean;
    const std::string input =
        double_escaped ? Unescape(test.Find("input")->Text, true) : test.Find("input")->Text;
    // A case that names no initial states is run once, in the data state.
    std::vector<std::string> states = {"Data state"};
    if (const Json* initial = test.Find("initialStates")) {
      states.clear();
      for (const Json& state : initial->Items) states.push_back(state.Text);
    }
    // The expected lists are the same for each state of the case, so they are built once, before
    // the loop over the states.
    const std::vector<std::string> expected = ExpectedTokens(*test.Find("output"), double_escaped);
    std::vector<std::string> expected_errors;
    // A case without this member expects no errors at all: the list stays empty, and any error the
    // tokenizer reports makes the case fail.
    if (const Json* errors = test.Find("errors")) {
      for (const Json& error : errors->Items) {
        const std::string& code = error.Find("code")->Text;
        if (IsInputStreamError(code)) {
          // Counted by states, as the cases are: one such error in a case with three initial
          // states adds 3.
          figures.InputStreamErrors += static_cast<int>(states.size());
          continue;
        }
        expected_errors.push_back(code + " at " + error.Find("line")->Text + ":" +
                                  error.Find("col")->Text);
        figures.ErrorsCompared += static_cast<int>(states.size());
      }
    }
    for (const std::string& state : states) {
      ++figures.Cases;
      std::vector<HtmlParseError> errors;
      const std::vector<std::string> actual =
          ActualTokens(input, StateNamed(state), test.Find("lastStartTag"), errors);
      std::vector<std::string> actual_errors;
      for (const HtmlParseError& error : errors) {
        // The tokenizer reports a byte offset, and Place turns it into the suite's line and
        // column. It counts over the unescaped input, the same bytes that were tokenized.
        actual_errors.push_back(error.Code + std::string(" at ") + Place(input, error.Offset));
      }
      const bool passed = actual == expected && actual_errors == expected_errors;
      const Exception* exception = ExceptionFor(file, description);
      if (exception != nullptr) {
        ++figures.Excepted;
        // An excepted case has to fail in each of its states. Once it passes, the test fails, so
        // the list cannot keep entries that are no longer needed.
        EXPECT_FALSE(passed) << file << ": \"" << description
                             << "\" passes now; take it off the exceptions";
        continue;
      }
      if (passed) {
        ++figures.Passed;
        continue;
      }
      ADD_FAILURE() << file << ": \"" << description << "\" in the " << state
                    << "\ninput: " << Quoted(input) << "\nexpected:\n"
                    << Joined(expected) << "got:\n"
                    << Joined(actual) << "expected errors:\n"
                    << Joined(expected_errors) << "got errors:\n"
                    << Joined(actual_errors);
    }
  }
}

TEST(HtmlTokenizerConformance, EveryCaseOfTheSuite) {
  const std::filesystem::path directory = SuiteDirectory();
  // An absent suite skips the test, while a directory without any .test file fails it below, so an
  // empty copy does not look like a pass.
  if (!std::filesystem::is_directory(directory))
    GTEST_SKIP() << "no html5lib-tests at " << directory;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (entry.path().extension() == ".test") files.push_back(entry.path());
  }
  // A directory is listed in no fixed order; sorting makes the failures come in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << directory;
  Figures figures;
  for (const auto& path : files) RunFile(path, figures);
  std::printf(
      "html5lib-tests tokenizer: %d cases, %d passed, %d excepted; %d parse errors compared, %d "
      "of the input stream not\n",
      figures.Cases, figures.Passed, figures.Excepted, figures.ErrorsCompared,
      figures.InputStreamErrors);
}

}  // namespace
}  // namespace veltrane
