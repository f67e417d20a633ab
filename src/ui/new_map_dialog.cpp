/*
 * Moves the New Map form between the shared NewMapFields record and the dialog's controls.
 * SetupWindow fills the controls from the record; DrawMap writes them back and then ends the
 * dialog, while Cancel ends it without writing. The fields hold UTF-8 bytes of fixed size, so a
 * validator on each edit box checks bytes and pixels during typing. A control that the template
 * lacks is skipped, and its field keeps its value.
 */
#include "ui/new_map_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include "ui/new_map_fields.h"
#include "ui/text_field.h"

namespace veltrane {
namespace {

using Field = char (&)[NewMapFieldsRecord::kFieldSize];

// The field of NewMapFields that edit box `id` is bound to.
Field FieldOf(int id) {
  // An id that is none of the first three gets ServerType, so callers pass ids from kEditIds only.
  // The result refers to the record's own array, so SetField writes straight into it.
  switch (id) {
    case NewMapDialog::kHomePageId:
      return NewMapFields.HomePageFileName;
    case NewMapDialog::kBaseDirectoryId:
      return NewMapFields.BaseDirectory;
    case NewMapDialog::kSiteAddressId:
      return NewMapFields.SiteAddress;
    default:
      return NewMapFields.ServerType;
  }
}

constexpr int kEditIds[] = {NewMapDialog::kHomePageId, NewMapDialog::kBaseDirectoryId,
                            NewMapDialog::kSiteAddressId, NewMapDialog::kServerTypeId};

// Width in pixels of the area in which an edit box shows its text.
int TextAreaWidth(const QLineEdit& edit) {
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.contentsRect();
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  const QMargins margins = edit.textMargins();
  constexpr int kInnerMargin = 2;  // the line edit's own margin on each side
  constexpr int kCursorWidth = 1;
  // With contents 100 pixels wide and no text margins, 100 - 4 - 1 = 95 pixels are left for text.
  return contents.width() - margins.left() - margins.right() - 2 * kInnerMargin - kCursorWidth;
}

// The box does not scroll: a text is accepted only while it fits the field's 61
// bytes and the width of the box.
class FitsTheBox : public QValidator {
 public:
  explicit FitsTheBox(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

  State validate(QString& input, int&) const override {
    // Bytes are counted because setMaxLength counts UTF-16 units: 40 letters of two bytes each
    // pass that limit but make 80 bytes here and are refused.
    if (input.toUtf8().size() > static_cast<qsizetype>(NewMapFieldsRecord::kFieldSize - 1))
      return Invalid;
    if (edit_->fontMetrics().horizontalAdvance(input) > TextAreaWidth(*edit_)) return Invalid;
    return Acceptable;
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

NewMapDialog::NewMapDialog(Window* parent, const QString& resource_name)
    : Dialog(parent, resource_name) {
  for (int id : kEditIds) {
    QLineEdit* edit = Edit(id);
    if (edit == nullptr) continue;
    edit->setMaxLength(NewMapFieldsRecord::kFieldSize - 1);
    // The edit box is the validator's parent and deletes it.
    edit->setValidator(new FitsTheBox(edit));
  }
  OnControl(kDrawMapId, [this] { DrawMap(); });
  OnControl(kCancelId, [this] { EndDialog(kCancelResult); });
}

NewMapDialog::~NewMapDialog() = default;

QLineEdit* NewMapDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

QCheckBox* NewMapDialog::ReadAsHtml5Box() const {
  return qobject_cast<QCheckBox*>(Control(kReadAsHtml5Id));
}

void NewMapDialog::SetupWindow() {
  Dialog::SetupWindow();
  for (int id : kEditIds)
    if (QLineEdit* edit = Edit(id)) edit->setText(DisplayText(FieldText(FieldOf(id))));
  if (QCheckBox* box = ReadAsHtml5Box()) box->setChecked(NewMapFields.ReadPagesAsHtml5);
}

void NewMapDialog::DrawMap() {
  for (int id : kEditIds)
    if (QLineEdit* edit = Edit(id)) {
      // The bytes need a name of their own, since the view passed to SetField points into them.
      const QByteArray text = edit->text().toUtf8();
      SetField(FieldOf(id),
               std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    }
  if (QCheckBox* box = ReadAsHtml5Box()) NewMapFields.ReadPagesAsHtml5 = box->isChecked();
  EndDialog(kDrawMapResult);
}

}  // namespace veltrane
