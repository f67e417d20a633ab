#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>
#include <vector>

#include "platform/input_hand_back.h"
#include "ui/map_window/map_window.h"
#include "ui/map_window/problem_table.h"

class QTableView;

namespace veltrane {

class MainFrame;

// The modeless window of Search > Problems...: a table of what veltrane-map
// --missing lists for the active map window (see CollectProblemRows; with
// --check-offsite for a map whose offsite check ran), one row a target and
// linking page, with the columns "Links", "Problem", "Target",
// "Written", "Page" and "Line", most linked first and sorted by any column when
// its header is clicked. A double-click on a row marks its link's line in the
// map (scrolled into view, as Find marks a line); Enter opens the linking page as
// a double-click in the map opens a line, or beeps. It follows the active map
// window and is empty when none is open. One per frame, made on first use and
// kept (hidden when closed) until the frame goes; no window object of the frame.
class ProblemsWindow : public QDialog {
  Q_OBJECT
 public:
  // The frame's window, made when it has none; shown and raised, listing the
  // problems of the active map window.
  static ProblemsWindow* ShowFor(MainFrame& frame);
  // The frame's window if it has one.
  static ProblemsWindow* Of(const MainFrame& frame);

  QTableView* Table() const { return table_; }
  const ProblemTable& Rows() const { return rows_; }
  // The map window whose problems are listed; null when none is.
  MapWindow* ShownMap() const { return map_; }
  // The row shown at `table_row` of the table, as it is sorted now; null for none.
  const ProblemRow* RowAt(int table_row) const;

  // Marks the line of the link of `table_row` in the map; beeps when it has none.
  void MarkRow(int table_row);
  // Opens the page that holds the link of `table_row`; beeps when it opens nothing.
  void OpenPage(int table_row);

 protected:
  // Enter on the table opens the current row's page.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The input goes back to the map window that had it when the window was shown.
  void hideEvent(QHideEvent* event) override;

 private:
  explicit ProblemsWindow(MainFrame& frame);
  // Lists the map of the frame's active map window, or nothing when no map
  // window is left.
  void Follow();
  void ShowMap(MapWindow* window);

  MainFrame& frame_;
  ProblemTable rows_;
  QTableView* table_;
  QPointer<MapWindow> map_;
  std::optional<InputHandBack> input_before_;
};

}  // namespace veltrane
