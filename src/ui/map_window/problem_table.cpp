/*
 * Shows the problem rows as a flat table that is sorted through a list of indices. SetRows fills
 * rows_, which then stays as it is; sort only rearranges order_, and RowAt translates a shown row
 * into its entry of rows_. Cells are made on request in data.
 */
#include "ui/map_window/problem_table.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>

#include "ui/shared/name_text.h"

namespace veltrane {
namespace {

// Read by section number, so the captions must stand in the order of the Column enum.
const char* const kHeaders[ProblemTable::kColumnCount] = {"Links",   "Problem", "Target",
                                                          "Written", "Page",    "Line"};

// The Problem column: the kind, and for a broken offsite address its status or
// reason ("Broken offsite: 404").
std::string ProblemText(const ProblemRow& row) {
  std::string text = ProblemKindText(row.Kind);
  if (!row.Status.empty()) text.append(": ").append(row.Status);
  return text;
}

// Whether `a` comes before `b` in `column`, ascending.
bool Before(const ProblemRow& a, const ProblemRow& b, int column) {
  switch (column) {
    case ProblemTable::kLinks:
      return a.Links < b.Links;
    case ProblemTable::kProblem: {
      // Compares the texts shown and not the enum values, so "Broken offsite" sorts before "Letter
      // case"; within a kind the status decides, also as text.
      const std::string_view kind_a = ProblemKindText(a.Kind);
      const std::string_view kind_b = ProblemKindText(b.Kind);
      return kind_a != kind_b ? kind_a < kind_b : a.Status < b.Status;
    }
    case ProblemTable::kTarget:
      return a.Target < b.Target;
    case ProblemTable::kWritten:
      return a.Written < b.Written;
    case ProblemTable::kPage:
      return a.Page < b.Page;
    case ProblemTable::kLine:
      return a.Line < b.Line;
    default:
      return false;
  }
}

}  // namespace

void ProblemTable::SetRows(std::vector<ProblemRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  order_.resize(rows_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  endResetModel();
}

const ProblemRow* ProblemTable::RowAt(int row) const {
  // An invalid index has row -1 and ends here as null. A pointer returned stays good through a
  // sort, but not past the next SetRows.
  if (row < 0 || static_cast<std::size_t>(row) >= order_.size()) return nullptr;
  return &rows_[order_[static_cast<std::size_t>(row)]];
}

int ProblemTable::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a flat table.
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ProblemTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant ProblemTable::data(const QModelIndex& index, int role) const {
  const ProblemRow* row = RowAt(index.row());
  if (row == nullptr) return QVariant();
  const bool number = index.column() == kLinks || index.column() == kLine;
  if (role == Qt::TextAlignmentRole && number)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return QVariant();
  switch (index.column()) {
    case kLinks:
      return static_cast<qlonglong>(row->Links);
    case kProblem:
      return NameText(ProblemText(*row));
    case kTarget:
      return NameText(row->Target);
    case kWritten:
      return NameText(row->Written);
    case kPage:
      return NameText(row->Page);
    case kLine:
      return row->Line != 0 ? QVariant(static_cast<qulonglong>(row->Line)) : QVariant(QString());
    default:
      return QVariant();
  }
}

QVariant ProblemTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount)
    return QVariant();
  return QString::fromLatin1(kHeaders[section]);
}

void ProblemTable::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kColumnCount) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Read after the signal above, since views may make persistent indices of their own while they
  // handle it.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::size_t> shown_before = order_;
  std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
    // Descending swaps the two rows and does not negate the result, so equal rows still compare as
    // equal and keep their order.
    return order == Qt::AscendingOrder ? Before(rows_[a], rows_[b], column)
                                       : Before(rows_[b], rows_[a], column);
  });
  // The selection and the current row follow their rows.
  std::vector<int> place(rows_.size());
  // Inverts order_: if it went from 0, 1, 2 to 2, 0, 1, place becomes 1, 2, 0, and an index on
  // shown row 0, which held entry 0, moves to row 1.
  for (std::size_t i = 0; i < order_.size(); ++i) place[order_[i]] = static_cast<int>(i);
  for (const QModelIndex& old : before) {
    const int moved = place[shown_before[static_cast<std::size_t>(old.row())]];
    changePersistentIndex(old, index(moved, old.column()));
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace veltrane
