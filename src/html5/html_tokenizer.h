#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

// A parse error the tokenizer found: its code as the HTML standard names it
// ("eof-in-tag") and the offset in the page of the byte it was found at.
struct HtmlParseError {
  const char* Code;
  std::size_t Offset;
};

// An attribute of a tag, as the tokenizer reads it (13.2.5.33 to 13.2.5.38).
struct HtmlAttribute {
  // The name in ASCII lower case, each NUL made U+FFFD.
  std::string_view Name;
  // The value as the page writes it: character references not decoded, line ends
  // as they are; DecodeAttributeValue gives the value the standard means.
  std::string_view RawValue;
  // Where RawValue starts in the page.
  std::size_t Offset = 0;
};

enum class HtmlTokenKind : std::uint8_t {
  Characters,  // Text(): a piece of text; a run of text may come in several pieces
  StartTag,
  EndTag,
  Comment,  // Text(): the comment's data
  Doctype,
  EndOfFile,
};

// The states a tokenizer is put in from outside: by the tree builder after a start
// tag (13.2.6.2, 13.2.6.4.7) or by a test.
enum class HtmlTextState : std::uint8_t {
  Data,
  Rcdata,
  Rawtext,
  ScriptData,
  Plaintext,
  CdataSection
};

// The HTML standard's tokenizer (13.2.5 Tokenization) over the bytes of a whole
// page, giving one token at a time, without a tree. Bytes are taken as they are
// (UTF-8 or not); only the input stream's line ends are normalised (13.2.3.5: CR LF
// and CR alone are LF in texts). Tag and attribute names and texts point into the
// page where they can, else into buffers that live until the next call of Next();
// a tag takes no allocation beyond the capacity its buffers reached before. Time is
// linear in the page's bytes; memory grows with the longest tag, comment or doctype.
class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::string_view page);

  // Reads the next token; EndOfFile again and again at the end.
  HtmlTokenKind Next();

  // The piece of text (Characters) or the data (Comment) of the token.
  std::string_view Text() const { return text_; }
  std::string_view TagName() const { return tag_name_; }
  bool SelfClosing() const { return self_closing_; }
  // The attributes of a start tag, in their order, the first of a duplicate name
  // kept (13.2.5.33); an end tag keeps none.
  const std::vector<HtmlAttribute>& Attributes() const { return attributes_; }
  // The attribute `lower_name` of the tag, or nullptr.
  const HtmlAttribute* Attribute(std::string_view lower_name) const;
  // Where the token starts in the page: its "<", or the first byte of its text.
  std::size_t TokenOffset() const { return token_offset_; }

  // The parts of a DOCTYPE token (13.2.5.53 to 13.2.5.68).
  std::string_view DoctypeName() const { return doctype_name_; }
  bool HasDoctypeName() const { return has_doctype_name_; }
  std::string_view PublicId() const { return public_id_; }
  bool HasPublicId() const { return has_public_id_; }
  std::string_view SystemId() const { return system_id_; }
  bool HasSystemId() const { return has_system_id_; }
  bool ForceQuirks() const { return force_quirks_; }

  // Switches to a text state, as the tree builder does after a start tag
  // (title and textarea: RCDATA; style, xmp, iframe, noembed, noframes: RAWTEXT;
  // script: script data; plaintext: PLAINTEXT).
  void SwitchTo(HtmlTextState state);
  // The name an end tag must have to end RCDATA, RAWTEXT or script data: the last
  // start tag's, as the tokenizer keeps it itself; a test sets it.
  void SetLastStartTag(std::string_view lower_name) {
    last_start_tag_.assign(lower_name);
    last_start_name_ = last_start_tag_;
  }
  // Whether the adjusted current node is an element outside HTML (in SVG or
  // MathML): only then does "<![CDATA[" open a CDATA section (13.2.5.42).
  void SetForeignContent(bool foreign) { foreign_content_ = foreign; }
  // Collects the parse errors found from now on into `errors` (nullptr: none);
  // attribute values are then decoded as they are read, for their errors.
  void CollectErrors(std::vector<HtmlParseError>* errors) { errors_ = errors; }
  // Whether comments keep their data (they do unless told); without it a comment
  // token has an empty text and a long comment costs no memory.
  void KeepComments(bool keep) { keep_comments_ = keep; }
  // Whether the text of the data and RCDATA states is given as Characters tokens (it
  // is unless told, and while errors are collected); without it that text, its
  // character references and line ends are passed over unread.
  void KeepText(bool keep) { keep_text_ = keep; }

 private:
  enum class State : std::uint8_t {
    Data,
    Rcdata,
    Rawtext,
    ScriptData,
    ScriptDataEscaped,
    ScriptDataEscapedDash,
    ScriptDataEscapedDashDash,
    ScriptDataDoubleEscaped,
    ScriptDataDoubleEscapedDash,
    ScriptDataDoubleEscapedDashDash,
    Plaintext,
    CdataSection,
    Ended,
  };
  // Where an attribute's lowered name is: in the page or in names_.
  struct NameRef {
    std::size_t Begin;
    std::size_t Length;
    bool InBuffer;
  };

  // What a step gives when it read markup that makes no token.
  static constexpr HtmlTokenKind kNoToken = static_cast<HtmlTokenKind>(0xFF);

  HtmlTokenKind Step();
  bool KeepsText() const { return keep_text_ || errors_ != nullptr; }
  HtmlTokenKind EmitText(std::size_t begin, std::size_t end);
  HtmlTokenKind EmitPiece(const char* text, std::size_t length, std::size_t next);
  HtmlTokenKind EndOfFile();
  void Error(const char* code, std::size_t offset);
  bool IsAppropriateEndTag(std::size_t name_begin, std::size_t name_end) const;
  std::size_t EndTagAhead(std::size_t lt) const;

  HtmlTokenKind ReadData();
  HtmlTokenKind ReadRawText(bool references);
  HtmlTokenKind ReadPlaintext();
  HtmlTokenKind ReadScriptData();
  HtmlTokenKind ReadCdataSection();
  HtmlTokenKind ReadLessThan();
  HtmlTokenKind ReadEndTagOpen();

  bool ReadTag(bool end_tag, std::size_t name_at);
  std::size_t ReadTagName(std::size_t at);
  bool ReadAttributeName(std::size_t& at);
  bool ReadAttributeValue(std::size_t& at, bool kept);
  void KeepValue(std::size_t begin, std::size_t end, bool kept);
  std::string_view NameOf(const NameRef& name) const;
  bool IsDuplicate(std::string_view name);
  void AddSlot(std::size_t index);
  void EmitTag(std::size_t next);

  HtmlTokenKind ReadMarkupDeclaration();
  HtmlTokenKind ReadBogusComment(std::size_t at);
  HtmlTokenKind ReadComment(std::size_t at);
  HtmlTokenKind EmitComment(std::size_t next);
  HtmlTokenKind ReadDoctype(std::size_t at);
  HtmlTokenKind ReadDoctypeIds(std::size_t at, bool is_public);
  bool ReadDoctypeId(std::size_t at, std::string& id, const char* abrupt);
  HtmlTokenKind ReadBogusDoctype(std::size_t at);
  HtmlTokenKind EofInDoctype();
  HtmlTokenKind EmitDoctype(std::size_t next);

  std::string_view page_;
  std::size_t at_ = 0;
  State state_;
  bool foreign_content_ = false;
  std::vector<HtmlParseError>* errors_ = nullptr;

  HtmlTokenKind kind_ = HtmlTokenKind::Characters;
  std::size_t token_offset_ = 0;
  std::string_view text_;
  char piece_[8] = {};

  // The tag being read: its name, lowered in name_buffer_ where the page's is not
  // already; attribute names lowered in names_; duplicates found through
  // name_slots_ once a tag has many attributes.
  bool end_tag_ = false;
  bool self_closing_ = false;
  std::string_view tag_name_;
  std::string name_buffer_;
  std::vector<HtmlAttribute> attributes_;
  std::vector<NameRef> name_refs_;
  std::string names_;
  std::vector<std::uint32_t> name_slots_;
  // The last start tag's name: in the page, or in last_start_tag_ where the page's
  // is not lower case.
  std::string_view last_start_name_;
  std::string last_start_tag_;
  std::string value_scratch_;
  bool keep_comments_ = true;
  bool keep_text_ = true;

  std::string comment_;
  std::string doctype_name_;
  std::string public_id_;
  std::string system_id_;
  bool has_doctype_name_ = false;
  bool has_public_id_ = false;
  bool has_system_id_ = false;
  bool force_quirks_ = false;
};

// The value of an attribute with the raw value `raw` (found at `offset` in the
// page), its character references decoded as in an attribute (13.2.5.72 to
// 13.2.5.80), each NUL made U+FFFD and each CR LF or CR an LF: `raw` itself when
// nothing changes, else the value written to `out` (which it replaces).
std::string_view DecodeAttributeValue(std::string_view raw, std::size_t offset, std::string& out,
                                      std::vector<HtmlParseError>* errors = nullptr);

}  // namespace veltrane
