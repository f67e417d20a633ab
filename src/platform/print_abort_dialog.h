#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace veltrane {

// The modeless box shown while a job prints: the document's title, the
// printer's name and where its output goes, and a Cancel button. Cancel (or
// closing the box) marks the job as cancelled; the job itself checks that
// between pages and removes the box when it ends.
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

 private:
  bool cancelled_ = false;
  QLabel* page_label_;
};

}  // namespace veltrane
