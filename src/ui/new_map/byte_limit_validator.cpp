#include "ui/new_map/byte_limit_validator.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/beep.h"

namespace veltrane {
namespace {

int Utf8Size(QStringView text) { return static_cast<int>(text.toUtf8().size()); }

// The longest start of `text` that takes at most `room` bytes of UTF-8 and does
// not end inside a character (a surrogate pair stays whole).
QStringView FittingStart(QStringView text, int room) {
  qsizetype end = 0;
  int used = 0;
  while (end < text.size()) {
    const qsizetype length = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    const int bytes = Utf8Size(text.mid(end, length));
    if (used + bytes > room) break;
    used += bytes;
    end += length;
  }
  return text.left(end);
}

qsizetype CommonStart(QStringView a, QStringView b) {
  qsizetype n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

ByteLimitValidator::ByteLimitValidator(QLineEdit* edit, int max_bytes)
    : QValidator(edit), max_bytes_(max_bytes), accepted_(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

QValidator::State ByteLimitValidator::validate(QString& input, int& pos) const {
  const int size = Utf8Size(input);
  // A change that does not make the text longer is always taken: a text shown
  // longer than the limit (a name that is not UTF-8) can still be edited down.
  if (size <= max_bytes_ || size <= Utf8Size(accepted_)) return Acceptable;
  // The new text ends at the cursor and starts where the text first differs
  // from what the box held; what stood before and after it stays.
  const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
  const qsizetype start = std::min(CommonStart(accepted_, input), cursor);
  const QStringView view(input);
  const QStringView head = view.left(start);
  const QStringView tail = view.mid(cursor);
  const int room = max_bytes_ - Utf8Size(head) - Utf8Size(tail);
  const QStringView kept = FittingStart(view.mid(start, cursor - start), std::max(room, 0));
  Beep();
  if (kept.isEmpty()) return Invalid;
  input = head.toString() + kept.toString() + tail.toString();
  pos = static_cast<int>(start + kept.size());
  return Utf8Size(input) <= max_bytes_ ? Acceptable : Invalid;
}

}  // namespace veltrane
