/*
 * Decides whether a node's shown name holds the searched text. The constructor sorts the text once
 * into ASCII, beyond ASCII or neither, and Matches uses that to answer for ASCII names without
 * building a QString; other cases go through ShownName.
 */
#include "ui/shared/map_search.h"

#include <algorithm>

#include "model/ascii.h"
#include "ui/shared/map_painter.h"

namespace veltrane {

MapSearch LastSearch;

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

NameMatcher::NameMatcher(const MapSearch& search)
    : text_(search.Text),
      case_(search.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive),
      ascii_text_(true) {
  for (QChar c : text_) {
    if (c.unicode() < 0x80) continue;
    ascii_text_ = false;
    // Some characters fold into ASCII, as the Kelvin sign U+212A folds to k, so when case is
    // ignored such a text can still match an ASCII name.
    const QChar folded = case_ == Qt::CaseSensitive ? c : c.toCaseFolded();
    if (folded.unicode() >= 0x80) beyond_ascii_ = true;
  }
  if (!ascii_text_) return;
  ascii_ = text_.toStdString();
  if (case_ == Qt::CaseInsensitive) ascii_ = AsciiLowered(ascii_);
}

bool NameMatcher::Matches(const LinkNode& node) const {
  // Between two ASCII texts, case folding is ASCII's own.
  if (ascii_text_ || beyond_ascii_) {
    const std::string name = DisplayText(node);
    if (IsAscii(name)) return ascii_text_ && MatchesAscii(name);
  }
  return MapPainter::ShownName(node).contains(text_, case_);
}

bool NameMatcher::MatchesAscii(const std::string& name) const {
  const std::string_view shown =
      std::string_view(name).substr(0, std::min(name.size(), MapPainter::kMaxNameBytes));
  if (case_ == Qt::CaseSensitive) return shown.find(ascii_) != std::string_view::npos;
  const auto found = std::search(shown.begin(), shown.end(), ascii_.begin(), ascii_.end(),
                                 [](char a, char b) { return AsciiLower(a) == b; });
  // An empty text is found at the start, which in an empty name is also the end, so it is asked
  // for separately.
  return found != shown.end() || ascii_.empty();
}

}  // namespace veltrane
