/*
 * Lists the problems of the current map window in a sortable table, in one modeless window per
 * frame. Follow finds the map window behind the active sub-window and ShowMap collects its
 * problems into rows_, from which FillTable builds the cells. Sorting moves table rows but not
 * rows_, so actions on a table row go through RowAt to reach the right entry. A double click marks
 * the problem's line in the map, and Enter opens the page that holds it.
 */
#include "ui/problems_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/beep.h"
#include "platform/mdi_client.h"
#include "platform/mdi_frame.h"
#include "ui/line_opener.h"
#include "ui/map_view.h"
#include "ui/name_text.h"

namespace veltrane {
namespace {

// Of() finds the window by this name, so the constructor must set the same one.
constexpr char kObjectName[] = "ProblemsWindow";
// Where each table row keeps the index of its ProblemRow, whatever the sorting.
constexpr int kRowIndexRole = Qt::UserRole;

QTableWidgetItem* TextItem(const std::string& text) {
  auto* item = new QTableWidgetItem(NameText(text));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// A number that sorts as a number; none shown for 0 where `zero_shown` is false.
QTableWidgetItem* NumberItem(std::int64_t number, bool zero_shown = true) {
  auto* item = new QTableWidgetItem;
  // Stored as a number, not as text, so that 9 sorts below 10. Without data the cell stays blank.
  if (number != 0 || zero_shown) item->setData(Qt::DisplayRole, static_cast<qlonglong>(number));
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

ProblemsWindow::ProblemsWindow(MdiFrame& frame)
    : QDialog(&frame), frame_(frame), table_(new QTableWidget(0, kColumnCount, this)) {
  setObjectName(kObjectName);
  setWindowTitle(QStringLiteral("Problems"));
  setModal(false);
  table_->setHorizontalHeaderLabels({QStringLiteral("Links"), QStringLiteral("Problem"),
                                     QStringLiteral("Target"), QStringLiteral("Written"),
                                     QStringLiteral("Page"), QStringLiteral("Line")});
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  // Lets eventFilter see Enter before the table handles it.
  table_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(760, 320);
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { MarkRow(row); });
  if (MdiClient* client = frame_.ClientWindow())
    connect(client, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { Follow(sub); });
}

ProblemsWindow* ProblemsWindow::Of(const MdiFrame& frame) {
  // Looks only at the frame's direct children, which is where the constructor places the window.
  return frame.findChild<ProblemsWindow*>(kObjectName, Qt::FindDirectChildrenOnly);
}

ProblemsWindow* ProblemsWindow::ShowFor(MdiFrame& frame) {
  ProblemsWindow* window = Of(frame);
  if (window == nullptr) window = new ProblemsWindow(frame);
  window->Follow(frame.ClientWindow() != nullptr ? frame.ClientWindow()->currentSubWindow()
                                                 : nullptr);
  // Made only when the window is hidden and before it is shown, so repeating the command while it
  // is open keeps the first record for hideEvent.
  if (!window->isVisible()) window->input_before_.emplace(&frame);
  window->show();
  window->raise();
  window->activateWindow();
  window->table_->setFocus();
  return window;
}

void ProblemsWindow::Follow(QMdiSubWindow* sub) {
  // Another window taking the input (this one among them) leaves no sub-window
  // active but the current one; only the last map window's going leaves none.
  MdiClient* client = frame_.ClientWindow();
  if (sub == nullptr && client != nullptr) sub = client->currentSubWindow();
  ShowMap(sub != nullptr ? dynamic_cast<MapWindow*>(WindowOf(sub->widget())) : nullptr);
}

void ProblemsWindow::ShowMap(MapWindow* window) {
  // The same window again keeps the rows already collected; they are not gathered anew. A null
  // window goes on and empties the table.
  if (window != nullptr && window == map_) return;
  // Without this, the destruction of the map window shown before would clear the rows of the one
  // shown now.
  if (map_ != nullptr) disconnect(map_, nullptr, this, nullptr);
  map_ = window;
  rows_.clear();
  if (window != nullptr) {
    rows_ = CollectProblemRows(*window->Map, window->View->Lines(), window->Anchors.get());
    // Its map goes with it.
    connect(window, &QObject::destroyed, this, [this] {
      rows_.clear();
      FillTable();
    });
  }
  FillTable();
}

void ProblemsWindow::FillTable() {
  // With sorting on, setting a cell in the sorted column can move its row at once, and the cells
  // that follow would land in other rows.
  table_->setSortingEnabled(false);
  table_->clearContents();
  table_->setRowCount(static_cast<int>(rows_.size()));
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const ProblemRow& row = rows_[i];
    const int r = static_cast<int>(i);
    QTableWidgetItem* links = NumberItem(row.Links);
    // After sorting, table row 0 may hold index 5; this stored value still leads to rows_[5].
    links->setData(kRowIndexRole, static_cast<qulonglong>(i));
    table_->setItem(r, kLinks, links);
    table_->setItem(r, kProblem, TextItem(ProblemKindText(row.Kind)));
    table_->setItem(r, kTarget, TextItem(row.Target));
    table_->setItem(r, kWritten, TextItem(row.Written));
    table_->setItem(r, kPage, TextItem(row.Page));
    table_->setItem(r, kLine, NumberItem(row.Line, false));
  }
  table_->setSortingEnabled(true);
  // The problems with the most links come first.
  table_->sortByColumn(kLinks, Qt::DescendingOrder);
  // Measured with the sort mark in its header.
  table_->resizeColumnsToContents();
}

const ProblemRow* ProblemsWindow::RowAt(int table_row) const {
  // The table's current row is -1 when no cell is current, which gives null here.
  const QTableWidgetItem* links = table_row >= 0 ? table_->item(table_row, kLinks) : nullptr;
  if (links == nullptr) return nullptr;
  const qulonglong index = links->data(kRowIndexRole).toULongLong();
  return index < rows_.size() ? &rows_[index] : nullptr;
}

void ProblemsWindow::MarkRow(int table_row) {
  const ProblemRow* row = RowAt(table_row);
  // A MapLine of 0 means there is no map line to mark, so the user hears a beep instead.
  if (map_ == nullptr || row == nullptr || row->MapLine == 0) {
    Beep();
    return;
  }
  map_->View->MarkLine(row->MapLine);
}

void ProblemsWindow::OpenPage(int table_row) {
  const ProblemRow* row = RowAt(table_row);
  // The page opened is the parent of the node on the problem's map line. A node without a parent,
  // like a missing map or row, ends in the beep.
  const LinkNode* page = map_ != nullptr && row != nullptr && row->MapLine != 0
                             ? map_->View->Lines().Node(row->MapLine).Parent
                             : nullptr;
  if (page == nullptr) {
    Beep();
    return;
  }
  OpenLine(*map_->Map, *page, map_->View->IndexFiles());
}

bool ProblemsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched != table_ || event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  OpenPage(table_->currentRow());
  // The key is consumed here; other keys and events return false above and reach the table as
  // usual.
  return true;
}

void ProblemsWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (input_before_) input_before_->HandBack(this);
  // Emptied so that the next showing makes a new record and a second hide event hands nothing
  // back.
  input_before_.reset();
}

}  // namespace veltrane
