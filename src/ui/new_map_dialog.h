#pragma once

#include <QString>

#include "platform/command_ids.h"
#include "platform/dialog.h"

class QCheckBox;
class QLineEdit;

namespace veltrane {

// The New Map dialog, built from the NEWMAPDLG table: four edit boxes (103 home
// page file name, 104 base directory, 105 site address, 106 server type) filled
// from NewMapFields when it is set up, Draw Map (101, the default button) and
// Cancel (102), and between them the check boxes "Read pages as HTML5" (107) and
// "Check offsite links (uses the network)" (108). Draw Map copies the four texts
// into NewMapFields, each cut to 61 bytes, and the boxes' states, and ends the dialog with 1;
// Cancel and Escape end it with 2 and copy nothing. Each box scrolls and takes up to the 61 bytes
// its field keeps.
class NewMapDialog : public Dialog {
  Q_OBJECT
 public:
  static constexpr int kDrawMapId = IDC_DRAWMAP;
  static constexpr int kCancelId = IDC_CANCEL;
  static constexpr int kHomePageId = IDC_HOMEPAGEFILENAME;
  static constexpr int kBaseDirectoryId = IDC_BASEDIRECTORY;
  static constexpr int kSiteAddressId = IDC_SITEADDRESS;
  static constexpr int kServerTypeId = IDC_SERVERTYPE;
  static constexpr int kReadAsHtml5Id = IDC_READASHTML5;
  static constexpr int kCheckOffsiteId = IDC_CHECKOFFSITE;
  static constexpr int kDrawMapResult = 1;
  static constexpr int kCancelResult = 2;

  explicit NewMapDialog(Window* parent, const QString& resource_name = QStringLiteral("NewMapDlg"));
  ~NewMapDialog() override;

  // The edit box of control `id` (103 to 106), or null.
  QLineEdit* Edit(int id) const;
  // The "Read pages as HTML5" box, or null when the template has none.
  QCheckBox* ReadAsHtml5Box() const;
  // The "Check offsite links (uses the network)" box, or null when the template has none.
  QCheckBox* CheckOffsiteBox() const;

  // Copies NewMapFields into the four edit boxes and the check boxes.
  void SetupWindow() override;

 private:
  void DrawMap();
};

}  // namespace veltrane
