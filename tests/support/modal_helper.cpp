/*
 * Lets a test drive a modal dialog from inside the dialog's own event loop. AnswerNextModal arms a
 * polling timer and returns; the timer fires while the modal loop runs and hands the widget to the
 * callback, which can press buttons through ClickButton. WaitUntil turns the event loop by hand.
 */
#include "modal_helper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace veltrane::testing {
namespace {

// Never reset, so a test compares the values before and after.
int answered = 0;

QString WithoutMnemonics(QString text) {
  text.remove(QLatin1Char('&'));
  return text;
}

}  // namespace

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeout_ms) {
  auto* timer = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, answer, timeout_ms] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      // The timeout counts only while no modal widget is visible.
      if (clock->elapsed() > timeout_ms) timer->deleteLater();
      return;
    }
    // Stopped before the answer runs: an answer that turns the event loop would otherwise be
    // called again for the same widget.
    timer->stop();
    timer->deleteLater();
    ++answered;
    answer(modal);
  });
  timer->start();
}

int AnsweredCount() { return answered; }

QAbstractButton* FindButton(QWidget* root, const QString& text) {
  if (root == nullptr) return nullptr;
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
    if (WithoutMnemonics(button->text()) == WithoutMnemonics(text)) return button;
  return nullptr;
}

bool ClickButton(QWidget* root, const QString& text) {
  QAbstractButton* button = FindButton(root, text);
  if (button == nullptr) return false;
  button->click();
  return true;
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeout_ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents alone does not deliver deferred deletes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Asked once more, so a condition met on the last turn counts.
  return done();
}

}  // namespace veltrane::testing
