#pragma once

#include <QString>
#include <optional>

#include "platform/command_ids.h"
#include "platform/dialog.h"
#include "ui/new_map/new_map_fields.h"

class QCheckBox;
class QLineEdit;

namespace veltrane {

// The New Map dialog, built from the NEWMAPDLG table: four edit boxes (103 home
// page file name, 104 base directory, 105 site address, 106 server type) filled
// with the fields of the last Draw Map (NewMapFields, as the dialog is made),
// Draw Map (101, the default button) and Cancel (102), and between them the
// check boxes "Read pages as HTML5" (107) and "Check offsite links (uses the
// network)" (108). Draw Map takes the four texts, each cut to 61 bytes, and the
// boxes' states, keeps them in NewMapFields for the next dialog and ends the
// dialog with 1; Cancel and Escape end it with 2 and take nothing. Each box
// scrolls and takes up to the 61 bytes its field keeps.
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

  // Runs the dialog for `parent` modally with the current application: the
  // fields Draw Map took; nothing after Cancel, or when the dialog could not be
  // made or no application runs.
  static std::optional<NewMapFieldsRecord> Ask(Window* parent);

  // The edit box of control `id` (103 to 106), or null.
  QLineEdit* Edit(int id) const;
  // The "Read pages as HTML5" box, or null when the template has none.
  QCheckBox* ReadAsHtml5Box() const;
  // The "Check offsite links (uses the network)" box, or null when the template has none.
  QCheckBox* CheckOffsiteBox() const;

  // Shows the fields in the four edit boxes and the check boxes.
  void SetupWindow() override;

 private:
  void DrawMap();

  // The fields shown; after Draw Map, the ones it took.
  NewMapFieldsRecord fields_;
  // Where Ask wants the fields Draw Map took; null for a dialog run otherwise.
  std::optional<NewMapFieldsRecord>* drawn_ = nullptr;
};

}  // namespace veltrane
