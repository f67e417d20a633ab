#pragma once

#include <QString>

#include "platform/dialog.h"

class QCheckBox;
class QLineEdit;

namespace veltrane {

// The New Map dialog, built from the NEWMAPDLG table: four edit boxes (103 home
// page file name, 104 base directory, 105 site address, 106 server type) filled
// from NewMapFields when it is set up, Draw Map (101, the default button) and
// Cancel (102), and between them the check box "Read pages as HTML5" (107).
// Draw Map copies the four texts into NewMapFields, each cut to 61 bytes, and the
// box's state, and ends the dialog with 1; Cancel and Escape end it with 2 and
// copy nothing. Each box scrolls and takes up to the 61 bytes its field keeps.
class NewMapDialog : public Dialog {
  Q_OBJECT
 public:
  static constexpr int kDrawMapId = 101;
  static constexpr int kCancelId = 102;
  static constexpr int kHomePageId = 103;
  static constexpr int kBaseDirectoryId = 104;
  static constexpr int kSiteAddressId = 105;
  static constexpr int kServerTypeId = 106;
  static constexpr int kReadAsHtml5Id = 107;
  static constexpr int kDrawMapResult = 1;
  static constexpr int kCancelResult = 2;

  explicit NewMapDialog(Window* parent, const QString& resource_name = QStringLiteral("NewMapDlg"));
  ~NewMapDialog() override;

  // The edit box of control `id` (103 to 106), or null.
  QLineEdit* Edit(int id) const;
  // The "Read pages as HTML5" box, or null when the template has none.
  QCheckBox* ReadAsHtml5Box() const;

  // Copies NewMapFields into the four edit boxes and the check box.
  void SetupWindow() override;

 private:
  void DrawMap();
};

}  // namespace veltrane
