#include "platform/dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "platform/fixed_size_dialog.h"
#include "platform/message_box.h"
#include "platform/resources.h"

namespace veltrane {
namespace {

// Screen position of the top-left corner of `owner`'s client area: below the
// menu bar of a main window.
QPoint ClientOrigin(QWidget* owner) {
  auto* main = qobject_cast<QMainWindow*>(owner);
  if (main != nullptr && main->centralWidget() != nullptr)
    return main->centralWidget()->mapToGlobal(QPoint(0, 0));
  return owner->mapToGlobal(QPoint(0, 0));
}

}  // namespace

Dialog::Dialog(Window* parent, const QString& resource_name)
    : QDialog(parent != nullptr ? parent->Widget() : nullptr), Window(this, parent) {
  SetMdiChild(false);
  const auto loaded = resources::LoadDialog(resource_name);
  if (!loaded) {
    SetStatus(kErrorMissingResource);
    return;
  }
  template_ = *loaded;
  setWindowTitle(template_.Caption);
  // A caption without a system menu: no close box; and a fixed size.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  KeepDialogSize(this);
  if (template_.FontPointSize > 0) {
    QFont dialog_font(template_.FontFace);
    dialog_font.setPointSize(template_.FontPointSize);
    setFont(dialog_font);
  }
  BuildControls();
}

Dialog::~Dialog() = default;

QRect Dialog::DialogUnitsToPixels(const QRect& units) const {
  // One unit is a quarter of the font's average character width across and an
  // eighth of its height down. The average is that of the 52 letters, rounded, as
  // dialog templates are laid out by; a font's own average width (taken over all
  // its glyphs) can be far narrower and would clip the templates' texts.
  const QFontMetrics metrics(font());
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  const int base_x = (letters / 26 + 1) / 2;
  const int base_y = metrics.height();
  return QRect(units.x() * base_x / 4, units.y() * base_y / 8, units.width() * base_x / 4,
               units.height() * base_y / 8);
}

void Dialog::BuildControls() {
  for (const DialogControlTemplate& control : template_.Controls) {
    const QRect place = DialogUnitsToPixels(control.Place);
    if (control.Class == QLatin1String("edit")) {
      auto* edit = new QLineEdit(control.Text, this);
      edit->setGeometry(place);
      edit->setFrame(control.HasStyle(QStringLiteral("WS_BORDER")));
      BindControl(control.Id, edit);
    } else if (control.Class == QLatin1String("button") &&
               control.HasStyle(QStringLiteral("BS_AUTOCHECKBOX"))) {
      auto* box = new QCheckBox(control.Text, this);
      box->setGeometry(place);
      BindControl(control.Id, box);
    } else if (control.Class == QLatin1String("button")) {
      QPushButton* button = AddPushButton(control.Id, control.Text, place,
                                          control.HasStyle(QStringLiteral("BS_DEFPUSHBUTTON")));
      // A dialog's button that has the focus is the one Enter presses; the
      // default button takes Enter back when the focus leaves it.
      button->setAutoDefault(true);
    } else {
      auto* label = new QLabel(control.Text, this);
      label->setGeometry(place);
      if (control.Id != -1) BindControl(control.Id, label);
    }
  }
}

int Dialog::Create() {
  if (Status() != kWindowOk) return Status();
  SetupWindowClass();
  const QRect place = DialogUnitsToPixels(template_.Place);
  QPoint origin;
  if (ParentWindow() != nullptr) origin = ClientOrigin(ParentWindow()->Widget());
  resize(place.size());
  move(origin + place.topLeft());
  SetupWindow();
  return kWindowOk;
}

int Dialog::Execute() { return exec(); }

void Dialog::EndDialog(int result) { done(result); }

void Dialog::reject() { done(IDCANCEL); }

}  // namespace veltrane
