/*
 * Lists the problems of the frame's active map window in a sortable table and acts on them in that
 * map. ShowFor and each subwindow activation go through Follow to ShowMap, which collects the rows
 * anew when the map window has changed. MarkRow and OpenPage take a row number as the table is
 * sorted at that moment and work through map_, a guarded pointer that turns null once the map
 * window is destroyed.
 */
#include "ui/map_window/problems_window.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/beep.h"
#include "platform/mdi_client.h"
#include "ui/frame/main_frame.h"
#include "ui/map_window/line_opener.h"
#include "ui/map_window/map_view.h"
#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

constexpr char kObjectName[] = "ProblemsWindow";

}  // namespace

ProblemsWindow::ProblemsWindow(MainFrame& frame)
    : QDialog(&frame), frame_(frame), table_(new QTableView(this)) {
  setObjectName(kObjectName);
  setWindowTitle(QStringLiteral("Problems"));
  setModal(false);
  table_->setModel(&rows_);
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  // Set before sorting is switched on, because setSortingEnabled(true) sorts at once by the
  // section and order the header then shows.
  table_->horizontalHeader()->setSortIndicator(ProblemTable::kLinks, Qt::DescendingOrder);
  table_->setSortingEnabled(true);
  // The table holds the focus, so Enter reaches it before the dialog and has to be caught there.
  table_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  resize(760, 320);
  connect(table_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { MarkRow(index.row()); });
  if (MdiClient* client = frame_.ClientWindow())
    connect(client, &QMdiArea::subWindowActivated, this, [this] { Follow(); });
}

ProblemsWindow* ProblemsWindow::Of(const MainFrame& frame) {
  return frame.findChild<ProblemsWindow*>(kObjectName, Qt::FindDirectChildrenOnly);
}

ProblemsWindow* ProblemsWindow::ShowFor(MainFrame& frame) {
  ProblemsWindow* window = Of(frame);
  if (window == nullptr) window = new ProblemsWindow(frame);
  window->Follow();
  // Recorded only while the window is hidden and before show() moves the focus; a repeated call
  // would otherwise overwrite what was recorded when the window was opened.
  if (!window->isVisible()) window->input_before_.emplace(&frame);
  window->show();
  window->raise();
  window->activateWindow();
  window->table_->setFocus();
  return window;
}

void ProblemsWindow::Follow() {
  // Another window taking the input (this one among them) leaves the map window
  // that was active the frame's active one; only the last map window's going
  // leaves none.
  ShowMap(frame_.ActiveMapWindow());
}

void ProblemsWindow::ShowMap(MapWindow* window) {
  // The same map window keeps its rows without a new collection; null always goes on, so that the
  // table is emptied.
  if (window != nullptr && window == map_) return;
  // Otherwise the destruction of the map window left behind would clear the rows of the one listed
  // now.
  if (map_ != nullptr) disconnect(map_, nullptr, this, nullptr);
  map_ = window;
  std::vector<ProblemRow> rows;
  if (window != nullptr) {
    rows = CollectProblemRows(*window->Map, window->View->Lines(), window->Anchors.get());
    // Its map goes with it.
    connect(window, &QObject::destroyed, this, [this] { rows_.SetRows({}); });
  }
  rows_.SetRows(std::move(rows));
  // Most linked first, unless another column was chosen; then sized to fit,
  // the sort mark in its header.
  const QHeaderView* header = table_->horizontalHeader();
  rows_.sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  table_->resizeColumnsToContents();
}

const ProblemRow* ProblemsWindow::RowAt(int table_row) const { return rows_.RowAt(table_row); }

void ProblemsWindow::MarkRow(int table_row) {
  const ProblemRow* row = RowAt(table_row);
  if (map_ == nullptr || row == nullptr || row->MapLine == 0) {
    Beep();
    return;
  }
  map_->View->MarkLine(row->MapLine);
}

void ProblemsWindow::OpenPage(int table_row) {
  const ProblemRow* row = RowAt(table_row);
  const LinkNode* page = map_ != nullptr && row != nullptr && row->MapLine != 0
                             ? map_->View->Lines().Node(row->MapLine).Parent.Get()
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
  OpenPage(table_->currentIndex().row());
  // The key is consumed even when OpenPage only beeped, so neither the table nor the dialog acts
  // on it too.
  return true;
}

void ProblemsWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (input_before_) input_before_->HandBack(this);
  // Emptied so that the next ShowFor records afresh.
  input_before_.reset();
}

}  // namespace veltrane
