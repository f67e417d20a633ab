#pragma once

#include <QDialog>

#include "platform/dialog_template.h"
#include "platform/window.h"

namespace veltrane {

// A dialog built from a dialog resource: edit boxes (QLineEdit), push buttons and
// labels made from the template's controls at their places (dialog units
// converted with the template's font), each control found by its id through
// Control(id); the dialog stands at its template position from the top-left
// corner of its owner's client area. Run it with Application::ExecDialog. A
// dialog whose resource is missing has Status kErrorMissingResource. Escape and
// the window's close give IDCANCEL; EndDialog ends it with any result.
class Dialog : public QDialog, public Window {
  Q_OBJECT
 public:
  Dialog(Window* parent, const QString& resource_name);
  ~Dialog() override;

  const DialogTemplate& Template() const { return template_; }

  // Ends the modal run with `result`.
  void EndDialog(int result);
  // Runs the dialog modally and returns its result (used by ExecDialog).
  int Execute();

  int Create() override;

  // Pixels for a rectangle in this dialog's units.
  QRect DialogUnitsToPixels(const QRect& units) const;

 protected:
  void reject() override;

 private:
  void BuildControls();

  DialogTemplate template_;
};

}  // namespace veltrane
