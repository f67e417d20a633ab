#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace veltrane {

// Keeps an edit box's text within `max_bytes` bytes of UTF-8, however wide the
// box (it scrolls). A key or a paste that would pass the limit keeps as much of
// the new text as fits, never part of a character, and the rest is refused with
// a beep; a key that does not fit at all inserts nothing. So what the box holds
// is always a prefix of what was typed into it. A change that makes the text no
// longer is always taken, so a text set longer than the limit can be edited down.
class ByteLimitValidator : public QValidator {
  Q_OBJECT
 public:
  ByteLimitValidator(QLineEdit* edit, int max_bytes);

  State validate(QString& input, int& pos) const override;

 private:
  int max_bytes_;
  QString accepted_;  // the box's text before the change being validated
};

}  // namespace veltrane
