#include "crawl/link_scanner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <type_traits>

#include "crawl/crawl_progress.h"
#include "model/ascii.h"
#include "model/byte_scan.h"
#include "model/cancel_requested.h"

namespace veltrane {
namespace {

constexpr char kBlank = ' ';
constexpr char kQuote = '"';
constexpr char kSlash = '/';
constexpr char kColon = ':';
constexpr char kLess = '<';
constexpr char kBackslash = '\\';

constexpr std::array<std::string_view, 15> kKnownSchemes = {
    "HTTP",   "Http", "http", "FILE", "File",   "file",   "GOPHER", "Gopher",
    "gopher", "NEWS", "News", "news", "TELNET", "Telnet", "telnet"};

// The character classes of the reading steps, as function objects so that the steps'
// loops test them inline. A class of one character names it as kOnly, so that a run up
// to it is found with memchr.
struct IsQuote {
  static constexpr char kOnly = kQuote;
  bool operator()(char c) const { return c == kQuote; }
};
struct IsBlank {
  bool operator()(char c) const { return c == kBlank; }
};
struct IsSlash {
  bool operator()(char c) const { return c == kSlash; }
};
struct IsSlashOrColon {
  bool operator()(char c) const { return c == kSlash || c == kColon; }
};
struct IsSlashOrQuote {
  bool operator()(char c) const { return c == kSlash || c == kQuote; }
};
struct EndsSchemeWord {
  bool operator()(char c) const { return c == kColon || c == kQuote; }
};
struct EndsHost {
  bool operator()(char c) const { return c == kColon || c == kSlash || c == kQuote; }
};

bool Holds(std::string_view text, char c) {
  return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

// Whether a character class is one character, named as its kOnly.
template <typename Class, typename = void>
struct IsOneCharacter : std::false_type {};
template <typename Class>
struct IsOneCharacter<Class, std::void_t<decltype(Class::kOnly)>> : std::true_type {};

// Every blank (code 32 only) is removed, wherever it stands.
void StripBlanks(Str255& text) {
  const std::string_view view = text.View();
  if (!Holds(view, kBlank)) return;
  char kept[Str255::kMaxLength];
  std::size_t n = 0;
  for (char c : view) {
    if (c != kBlank) kept[n++] = c;
  }
  text.Assign(std::string_view(kept, n));
}

// The length of the directory of `page_path`: up to and including its last backslash,
// 0 when it has none.
std::size_t DirectoryLength(std::string_view page_path) {
  std::size_t directory = page_path.size();
  while (directory > 0 && page_path[directory - 1] != kBackslash) --directory;
  return directory;
}

// `path` (holding no backslash) behind the first `directory` bytes of `page_path`,
// cut at 255 characters, into `resolved`.
void AssignBehindDirectory(Str255& resolved, std::string_view path, std::string_view page_path,
                           std::size_t directory) {
  char text[Str255::kMaxLength];
  const std::size_t kept = std::min(path.size(), Str255::kMaxLength - directory);
  std::memcpy(text, page_path.data(), directory);
  std::memcpy(text + directory, path.data(), kept);
  resolved.Assign(std::string_view(text, directory + kept));
}

// Room for a path of Str255::kMaxLength bytes and the block ReplaceByte writes after it.
constexpr std::size_t kTurnRoom = Str255::kMaxLength + kReplaceRoom;

// The working state of one FindNextLink call: the current character (the byte read
// last, never reset, kept at end of file) and whether a link tag was found.
class ScanCall {
 public:
  ScanCall(PageReader& file, LinkAddress& address, const SiteMap& map, const Str255& page_path,
           std::string* whole)
      : file_(file),
        address_(address),
        map_(map),
        page_host_(map.Cursor ? map.Cursor->Host.View() : std::string_view()),
        page_scheme_(map.Cursor ? map.Cursor->Scheme.View() : std::string_view()),
        page_path_(page_path),
        whole_(whole) {}

  // Top level: before each byte stop at end of file, once a link was found, or on
  // cancel; pump once per byte; a "<" starts the tag check. The bytes before a "<"
  // are taken as one run, pumped for together; a cancel during the run ends it.
  bool ReadTopLevel() {
    while (!file_.AtEnd() && !found_ && !CancelRequested) {
      current_ = TakeTopLevelRun().back();
      if (current_ == kLess) {
        // The link stands on the line of its tag's "<"; only a "<" that may start
        // a link tag has its line asked for.
        const std::uint32_t line = MayStartLinkTag() ? file_.Line() : 0;
        CheckTag();
        if (found_) address_.Line = line;
      }
    }
    return found_;
  }

 private:
  // After a "<": false when the byte after it, buffered already, is none of those
  // that CheckTag reads on from (a blank, "A" or "I").
  bool MayStartLinkTag() const {
    const std::string_view next = file_.Buffered();
    return next.empty() || next[0] == kBlank || next[0] == 'A' || next[0] == 'I';
  }

  // Takes the buffered bytes up to and including the next "<" that may start a link
  // tag, or all of them; with a window to pump, up to the next "<", those pumped for.
  std::string_view TakeTopLevelRun() {
    if (ActiveProgressWindow != nullptr) {
      const std::string_view run = TopLevelRun();
      const std::size_t taken = ActiveProgressWindow->PumpMessagesFor(run.size());
      file_.Skip(taken);
      return run.substr(0, taken);
    }
    const std::string_view run = RunToLinkTagStart();
    file_.Skip(run.size());
    return run;
  }

  // The buffered bytes up to and including the next "<" that CheckTag may read on from
  // (MayStartLinkTag), or all of them. Each "<" passed over has its check consume the
  // byte after it, which is then no "<" of its own, and that ends the check: taking
  // them in the run leaves all as the checks would. A "<" that stands after another is
  // taken the way of any "<", the first of them ending the run.
  std::string_view RunToLinkTagStart() const {
    static const ByteSet kTagStarts = {kBlank, 'A', 'I'};
    const std::string_view buffered = file_.Buffered();
    std::size_t at = FindByteFollowedBy(buffered, kLess, kTagStarts);
    if (at < buffered.size() && at > 0 && buffered[at - 1] == kLess) at = FindByte(buffered, kLess);
    return buffered.substr(0, at < buffered.size() ? at + 1 : at);
  }

  // The buffered bytes up to and including the next "<", or all of them.
  std::string_view TopLevelRun() const {
    const std::string_view buffered = file_.Buffered();
    const void* less = std::memchr(buffered.data(), kLess, buffered.size());
    if (less == nullptr) return buffered;
    return buffered.substr(
        0, static_cast<std::size_t>(static_cast<const char*>(less) - buffered.data()) + 1);
  }

  // Takes one byte into the current character; only called when not at end of file.
  void ReadByte() { current_ = file_.Read(); }

  // Reads one byte unless at end of file, where the current character stays.
  void ReadUnlessAtEnd() {
    if (!file_.AtEnd()) ReadByte();
  }

  // Appends the current character to `text` and reads on until a stop character is
  // current (consumed, not collected) or the file ends (the current byte is then not
  // collected either). Takes the buffered bytes a run at a time: a byte of the run
  // other than its last has a byte after it, so it is collected unless it stops.
  template <typename IsStop>
  void ReadUntil(Str255& text, IsStop is_stop) {
    while (!file_.AtEnd() && !is_stop(current_)) {
      text.Append(current_);
      const std::string_view run = RunThrough(is_stop);
      text.Append(run.substr(0, run.size() - 1));
      TakeRun(run);
    }
  }

  // As ReadUntil, into a text of any length.
  template <typename IsStop>
  void ReadWholeUntil(std::string& text, IsStop is_stop) {
    while (!file_.AtEnd() && !is_stop(current_)) {
      text.push_back(current_);
      const std::string_view run = RunThrough(is_stop);
      text.append(run.substr(0, run.size() - 1));
      TakeRun(run);
    }
  }

  // Reads on until a stop character is current or the file ends; collects nothing.
  template <typename IsStop>
  void SkipUntil(IsStop is_stop) {
    while (!file_.AtEnd() && !is_stop(current_)) TakeRun(RunThrough(is_stop));
  }

  // Reads on while the current character is one of the skipped ones, until the file ends.
  template <typename IsSkipped>
  void SkipWhile(IsSkipped is_skipped) {
    while (!file_.AtEnd() && is_skipped(current_)) {
      TakeRun(RunThrough([&is_skipped](char c) { return !is_skipped(c); }));
    }
  }

  // The buffered bytes up to and including the first stop character, or all of them;
  // call only when not at end of file.
  template <typename IsStop>
  std::string_view RunThrough(IsStop is_stop) const {
    const std::string_view buffered = file_.Buffered();
    if constexpr (IsOneCharacter<IsStop>::value) {
      const void* stop = std::memchr(buffered.data(), IsStop::kOnly, buffered.size());
      if (stop == nullptr) return buffered;
      return buffered.substr(
          0, static_cast<std::size_t>(static_cast<const char*>(stop) - buffered.data()) + 1);
    }
    std::size_t n = 0;
    while (n < buffered.size() && !is_stop(buffered[n])) ++n;
    return buffered.substr(0, n < buffered.size() ? n + 1 : n);
  }

  // Reads the bytes of `run`: the last becomes the current character.
  void TakeRun(std::string_view run) {
    file_.Skip(run.size());
    current_ = run.back();
  }

  // After "<": blanks are skipped, then "A" or "I" "M" "G" makes a link tag; any
  // other character is consumed and ends the check.
  void CheckTag() {
    if (file_.AtEnd()) return;
    ReadByte();
    SkipWhile(IsBlank());
    if (current_ == 'A') {
      SeekTarget();
      return;
    }
    if (current_ != 'I') return;
    ReadUnlessAtEnd();
    if (current_ != 'M') return;
    ReadUnlessAtEnd();
    if (current_ != 'G') return;
    SeekTarget();
  }

  // The target is the text after the next quotation mark anywhere in the file; it
  // starts with a slash (an on-site path) or with a scheme word.
  void SeekTarget() {
    SkipUntil(IsQuote());
    ReadUnlessAtEnd();
    if (current_ == kSlash) {
      ReadPath();
    } else {
      ReadSchemeWord();
    }
    found_ = true;
  }

  // The word up to a colon or quotation mark, blanks removed: a known scheme is
  // followed by a host, any other word is a relative path.
  void ReadSchemeWord() {
    ReadUntil(address_.Scheme, EndsSchemeWord());
    StripBlanks(address_.Scheme);
    if (LinkScanner::IsKnownScheme(address_.Scheme.View())) {
      ReadHost();
    } else {
      TakeWordAsRelativePath();
    }
  }

  // A word that is no scheme becomes the path, resolved against the page, with the
  // page's scheme and host; its slashes are kept and the text after a colon stays
  // in the file.
  void TakeWordAsRelativePath() {
    address_.Path = address_.Scheme;
    LinkScanner::ResolvePath(address_.Path, page_path_);
    address_.Scheme = page_scheme_;
    address_.Host = page_host_;
  }

  // Slashes and colons are skipped, the host runs to a colon, slash or quotation
  // mark, blanks removed; a port after a colon is read and dropped.
  void ReadHost() {
    SkipWhile(IsSlashOrColon());
    ReadUntil(address_.Host, EndsHost());
    StripBlanks(address_.Host);
    std::string port;
    if (current_ == kColon) {
      if (whole_ != nullptr) {
        ReadWholeUntil(port, IsSlashOrQuote());
      } else {
        SkipPort();
      }
    }
    if (whole_ == nullptr) {
      ReadPath();
      return;
    }
    std::string path;
    ReadWholePath(path);
    MakeWholeAddress(port, path);
  }

  // A port runs to a slash or a quotation mark and is thrown away.
  void SkipPort() { SkipUntil(IsSlashOrQuote()); }

  // ReadPath, the path read whole into `path` as well.
  void ReadWholePath(std::string& path) {
    SkipWhile(IsSlash());
    ReadWholeUntil(path, IsQuote());
    address_.Path.Assign(path);
    if (address_.Host.Empty()) address_.Host = page_host_;
    FinishPath(address_.Host == map_.SiteHost);
    if (address_.Scheme.Empty()) address_.Scheme = page_scheme_;
  }

  // The whole address of a link with a scheme and a host, from the port (with its
  // colon) and the path as read: user info before an "@" dropped, blanks removed,
  // the fragment cut off.
  void MakeWholeAddress(std::string_view port, std::string_view path) {
    std::string& whole = *whole_;
    for (const char c : address_.Scheme.View()) whole.push_back(AsciiLower(c));
    whole += "://";
    std::string authority(address_.Host.View());
    authority.append(port);
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    whole += authority;
    whole += '/';
    whole.append(path.substr(0, path.find('#')));
    whole.erase(std::remove(whole.begin(), whole.end(), kBlank), whole.end());
  }

  // Leading slashes are skipped, the path runs to the quotation mark, blanks
  // removed; the host is defaulted first, an on-site path turned and resolved, the
  // scheme defaulted last.
  void ReadPath() {
    SkipWhile(IsSlash());
    ReadUntil(address_.Path, IsQuote());
    if (address_.Host.Empty()) address_.Host = page_host_;
    FinishPath(address_.Host == map_.SiteHost);
    if (address_.Scheme.Empty()) address_.Scheme = page_scheme_;
  }

  // Removes every blank from the path as read; on the site's own host (`on_site`) also
  // turns every slash into a backslash and resolves the path against the page, as
  // ResolvePath does. One pass over the path, one assignment at most.
  void FinishPath(bool on_site) {
    Str255& path = address_.Path;
    const std::string_view read = path.View();
    const bool holds_blank = Holds(read, kBlank);
    if (!on_site && !holds_blank) return;
    char finished[kTurnRoom];
    bool slash = false;
    bool backslash = false;
    std::size_t n = read.size();
    if (holds_blank) {
      n = 0;
      for (const char c : read) {
        slash = slash || c == kSlash;
        backslash = backslash || c == kBackslash;
        finished[n] = on_site && c == kSlash ? kBackslash : c;
        n += static_cast<std::size_t>(c != kBlank);
      }
    } else {
      ReplaceByte(read, kSlash, kBackslash, finished, slash, backslash);
    }
    const std::string_view text(finished, n);
    const bool changed = holds_blank || (on_site && slash);
    // The finished text holds a backslash where the path held either.
    const std::size_t directory =
        on_site && !slash && !backslash ? DirectoryLength(page_path_.View()) : 0;
    if (directory > 0) {
      AssignBehindDirectory(path, text, page_path_.View(), directory);
    } else if (changed) {
      path.Assign(text);
    }
  }

  PageReader& file_;
  LinkAddress& address_;
  const SiteMap& map_;
  // The page's host and scheme, as its node holds them.
  std::string_view page_host_;
  std::string_view page_scheme_;
  const Str255& page_path_;
  std::string* whole_;
  char current_ = '\0';
  bool found_ = false;
};

}  // namespace

bool LinkScanner::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map) const {
  return FindNextLink(file, address, map, map.Cursor ? map.Cursor->Path.Text() : Str255());
}

bool LinkScanner::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map,
                               const Str255& page_path) const {
  return ScanCall(file, address, map, page_path, nullptr).ReadTopLevel();
}

bool LinkScanner::FindNextLink(PageReader& file, LinkAddress& address, const SiteMap& map,
                               const Str255& page_path, std::string& whole) const {
  whole.clear();
  return ScanCall(file, address, map, page_path, &whole).ReadTopLevel();
}

void LinkScanner::ResolvePath(Str255& path, const Str255& page_path) {
  if (Holds(path.View(), kBackslash)) return;
  const std::size_t directory = DirectoryLength(page_path.View());
  if (directory == 0) return;
  // The directory part, then as much of the path as fits in 255 characters.
  AssignBehindDirectory(path, path.View(), page_path.View(), directory);
}

bool LinkScanner::IsKnownScheme(std::string_view word) {
  bool known = false;
  for (std::string_view scheme : kKnownSchemes) known = known || word == scheme;
  return known;
}

}  // namespace veltrane
