/*
 * Runs the New Map dialog on a private copy of the last fields taken. SetupWindow fills the
 * controls from that copy; DrawMap reads them back, stores the result in NewMapFields for the next
 * dialog and hands it to Ask through drawn_. Cancel ends the dialog without touching either, so
 * Ask returns nothing.
 */
#include "ui/new_map/new_map_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "platform/application.h"
#include "ui/new_map/byte_limit_validator.h"
#include "ui/new_map/new_map_fields.h"
#include "ui/new_map/text_field.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

using Field = char (&)[NewMapFieldsRecord::kFieldSize];

// The field of `fields` that edit box `id` is bound to.
Field FieldOf(NewMapFieldsRecord& fields, int id) {
  switch (id) {
    case NewMapDialog::kHomePageId:
      return fields.HomePageFileName;
    case NewMapDialog::kBaseDirectoryId:
      return fields.BaseDirectory;
    case NewMapDialog::kSiteAddressId:
      return fields.SiteAddress;
    // An id without a case of its own lands on the server type, so a new edit box needs a case
    // here as well as an entry in kEditIds.
    default:
      return fields.ServerType;
  }
}

constexpr int kEditIds[] = {NewMapDialog::kHomePageId, NewMapDialog::kBaseDirectoryId,
                            NewMapDialog::kSiteAddressId, NewMapDialog::kServerTypeId};

}  // namespace

NewMapDialog::NewMapDialog(Window* parent, const QString& resource_name)
    : Dialog(parent, resource_name), fields_(NewMapFields) {
  for (int id : kEditIds) {
    QLineEdit* edit = Edit(id);
    if (edit == nullptr) continue;
    // One byte of the field is left for the NUL: 62 - 1 = 61. The edit box is the validator's
    // parent and deletes it.
    edit->setValidator(new ByteLimitValidator(edit, NewMapFieldsRecord::kFieldSize - 1));
  }
  OnControl(kDrawMapId, [this] { DrawMap(); });
  OnControl(kCancelId, [this] { EndDialog(kCancelResult); });
}

NewMapDialog::~NewMapDialog() = default;

std::optional<NewMapFieldsRecord> NewMapDialog::Ask(Window* parent) {
  Application* application = Application::Current();
  if (application == nullptr) return std::nullopt;
  std::optional<NewMapFieldsRecord> drawn;
  auto* dialog = new NewMapDialog(parent);
  // The dialog writes into this local variable, which stays valid because ExecDialog returns only
  // after the modal run.
  dialog->drawn_ = &drawn;
  application->ExecDialog(dialog);
  return drawn;
}

QLineEdit* NewMapDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QCheckBox* NewMapDialog::ReadAsHtml5Box() const {
  return qobject_cast<QCheckBox*>(Control(kReadAsHtml5Id));
}

QCheckBox* NewMapDialog::CheckOffsiteBox() const {
  return qobject_cast<QCheckBox*>(Control(kCheckOffsiteId));
}

void NewMapDialog::SetupWindow() {
  Dialog::SetupWindow();
  for (int id : kEditIds)
    if (QLineEdit* edit = Edit(id)) {
      // The field is shown as it is kept; the limit applies to what is typed.
      const QValidator* limit = edit->validator();
      // With the validator in place, setText would cut a text of more than 61 bytes. Taking it off
      // does not delete it, and it still follows textChanged, so the long text counts as accepted
      // and can be edited down.
      edit->setValidator(nullptr);
      edit->setText(NameText(FieldText(FieldOf(fields_, id))));
      edit->setValidator(limit);
    }
  if (QCheckBox* box = ReadAsHtml5Box()) box->setChecked(fields_.ReadPagesAsHtml5);
  if (QCheckBox* box = CheckOffsiteBox()) box->setChecked(fields_.CheckOffsiteLinks);
}

void NewMapDialog::DrawMap() {
  for (int id : kEditIds)
    if (QLineEdit* edit = Edit(id)) {
      // Kept in a variable because the view passed to SetField points into its bytes.
      const QByteArray text = edit->text().toUtf8();
      SetField(FieldOf(fields_, id),
               std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
  if (QCheckBox* box = ReadAsHtml5Box()) fields_.ReadPagesAsHtml5 = box->isChecked();
  if (QCheckBox* box = CheckOffsiteBox()) fields_.CheckOffsiteLinks = box->isChecked();
  NewMapFields = fields_;
  if (drawn_ != nullptr) *drawn_ = fields_;
  EndDialog(kDrawMapResult);
}

}  // namespace veltrane
