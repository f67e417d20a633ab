#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace veltrane {

// The modeless box shown while a job prints: the document's title, the
// printer's name and where its output goes, and a Cancel button. Cancel (or
// the user closing the box) marks the job as cancelled; the job itself checks
// that between pages and removes the box when it ends. A close the program asks
// for (a request to quit, which closes every window) does not cancel the job:
// it goes on to the owner's window.
class PrintAbortDialog : public QDialog {
  Q_OBJECT
 public:
  PrintAbortDialog(QWidget* owner, const QString& title, const QString& printer,
                   const QString& port);

  bool Cancelled() const { return cancelled_; }
  // Shows which page is being printed.
  void SetPage(int page);

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool cancelled_ = false;
  QLabel* page_label_;
};

}  // namespace veltrane
