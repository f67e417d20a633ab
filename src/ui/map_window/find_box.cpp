/*
 * Keeps one search dialog per frame and turns its buttons and shortcut keys into searches of the
 * frame's active map. Every route ends in Find, which stores the text and case choice in the
 * shared LastSearch before it asks the frame, then shows the outcome in the status line. Showing
 * the box records where the input was, and hiding it hands the input back.
 */
#include "ui/map_window/find_box.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "platform/command_ids.h"
#include "ui/frame/main_frame.h"

namespace veltrane {
namespace {

constexpr char kObjectName[] = "FindBox";

}  // namespace

FindBox::FindBox(MainFrame& frame)
    : QDialog(&frame),
      frame_(frame),
      text_(new QLineEdit(this)),
      match_case_(new QCheckBox(QStringLiteral("Match &case"), this)),
      next_(new QPushButton(QStringLiteral("Find &Next"), this)),
      previous_(new QPushButton(QStringLiteral("Find &Previous"), this)),
      status_(new QLabel(this)) {
  setObjectName(kObjectName);
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
  label->setBuddy(text_);
  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(text_, 0, 1);
  layout->addWidget(next_, 0, 2);
  layout->addWidget(match_case_, 1, 1);
  layout->addWidget(previous_, 1, 2);
  layout->addWidget(status_, 2, 1);
  layout->addWidget(close, 2, 2);
  next_->setDefault(true);
  text_->setText(LastSearch.Text);
  match_case_->setChecked(LastSearch.MatchCase);
  const auto update_buttons = [this] {
    next_->setEnabled(!text_->text().isEmpty());
    previous_->setEnabled(!text_->text().isEmpty());
  };
  // The text was set before textChanged is connected, so the first state of the buttons has to be
  // worked out by hand.
  update_buttons();
  connect(text_, &QLineEdit::textChanged, this, update_buttons);
  connect(next_, &QPushButton::clicked, this, [this] { Find(SearchDirection::Forward); });
  connect(previous_, &QPushButton::clicked, this, [this] { Find(SearchDirection::Backward); });
  // Close only hides the box, so its text stays and Of still finds it.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  // The keys of Find Next and Find Previous work in the box as in the map.
  AddMenuKey(CM_FINDNEXT, SearchDirection::Forward);
  AddMenuKey(CM_FINDPREVIOUS, SearchDirection::Backward);
}

void FindBox::AddMenuKey(int id, SearchDirection direction) {
  const QAction* command = frame_.Menu().Action(id);
  // The key is copied once, at construction: the menu must have its shortcuts by then, and a later
  // change of them does not reach the box.
  if (command == nullptr || command->shortcut().isEmpty()) return;
  connect(new QShortcut(command->shortcut(), this), &QShortcut::activated, this,
          [this, direction] { Find(direction); });
}

FindBox* FindBox::Of(const MainFrame& frame) {
  return frame.findChild<FindBox*>(kObjectName, Qt::FindDirectChildrenOnly);
}

FindBox* FindBox::ShowFor(MainFrame& frame) {
  FindBox* box = Of(frame);
  if (box == nullptr) box = new FindBox(frame);
  box->status_->clear();
  // This must come before show and activateWindow, which move the input to the box. A box that is
  // already visible keeps its earlier record, as a new one could name the box itself.
  if (!box->isVisible()) box->input_before_.emplace(&frame);
  box->show();
  box->raise();
  box->activateWindow();
  box->text_->setFocus();
  box->text_->selectAll();
  return box;
}

void FindBox::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (input_before_) input_before_->HandBack(this);
  // Dropping the record lets the next showing take a fresh one and keeps a second hide from
  // handing back twice.
  input_before_.reset();
}

QString FindBox::Status() const { return status_->text(); }

void FindBox::ShowOutcome(SearchOutcome outcome, SearchDirection direction) {
  switch (outcome) {
    case SearchOutcome::Found:
      status_->clear();
      return;
    case SearchOutcome::FoundPastTheEnd:
      status_->setText(direction == SearchDirection::Forward
                           ? QStringLiteral("Passed the end of the map")
                           : QStringLiteral("Passed the start of the map"));
      return;
    case SearchOutcome::NotFound:
      status_->setText(QStringLiteral("Not found"));
      return;
  }
}

void FindBox::Find(SearchDirection direction) {
  // The shortcuts reach this method even while the buttons are disabled, so empty text is turned
  // away here too, before it could overwrite LastSearch.
  if (text_->text().isEmpty()) return;
  LastSearch.Text = text_->text();
  LastSearch.MatchCase = match_case_->isChecked();
  // In the map window that was active when the box took the activation.
  ShowOutcome(frame_.FindInActiveMap(LastSearch, direction), direction);
}

}  // namespace veltrane
