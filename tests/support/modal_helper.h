#pragma once

#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;

namespace veltrane::testing {

// Answers the next modal widget (dialog or message box): once one is active, on a
// later turn of the event loop, `answer` is called with it. Call it before the
// code that runs the modal loop. Gives up after `timeout_ms` without a modal
// widget; AnsweredCount tells how many answers ran.
void AnswerNextModal(std::function<void(QWidget* modal)> answer, int timeout_ms = 5000);
int AnsweredCount();

// The first button under `root` whose text, without & mnemonics, is `text`; null
// when there is none.
QAbstractButton* FindButton(QWidget* root, const QString& text);
// Clicks that button; false when there is none.
bool ClickButton(QWidget* root, const QString& text);

// Runs the event loop until `done` holds or `timeout_ms` passes; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace veltrane::testing
