#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "platform/input_hand_back.h"
#include "ui/shared/map_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace veltrane {

class MainFrame;

// The modeless find box of Search > Find: the text, "Match case", Find Next,
// Find Previous and Close. Each search asks the frame to search its active map
// window, from its marked line on, and becomes the LastSearch that Find Next and
// Find Previous repeat (their keys, F3 and Shift+F3 in the menu, work in the box
// too); a search that finds nothing says "Not found" in the box, one that went
// on from the top "Passed the end of the map" (going backward, from the bottom,
// "Passed the start of the map"). One box per frame, made on first use and kept
// (hidden when closed, and when the last map window closes) until the frame goes.
// It is no window object of the frame, so it counts among none of its children.
class FindBox : public QDialog {
  Q_OBJECT
 public:
  // The frame's box, made when it has none; shown, raised and its text selected.
  static FindBox* ShowFor(MainFrame& frame);
  // The frame's box if it has one.
  static FindBox* Of(const MainFrame& frame);

  QLineEdit* TextBox() const { return text_; }
  QCheckBox* MatchCaseBox() const { return match_case_; }
  QPushButton* FindNextButton() const { return next_; }
  QPushButton* FindPreviousButton() const { return previous_; }
  // The line under the buttons: "Not found", "Passed the end of the map",
  // "Passed the start of the map", or empty.
  QString Status() const;
  // Shows the outcome of a search made in `direction`.
  void ShowOutcome(SearchOutcome outcome, SearchDirection direction);

 protected:
  // The input goes back to the map window that had it when the box was shown.
  void hideEvent(QHideEvent* event) override;

 private:
  explicit FindBox(MainFrame& frame);
  void Find(SearchDirection direction);
  // The menu command `id`'s key, when it has one, searches in `direction` in the box.
  void AddMenuKey(int id, SearchDirection direction);

  MainFrame& frame_;
  QLineEdit* text_;
  QCheckBox* match_case_;
  QPushButton* next_;
  QPushButton* previous_;
  QLabel* status_;
  std::optional<InputHandBack> input_before_;
};

}  // namespace veltrane
