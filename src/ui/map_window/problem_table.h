#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ui/map_window/problem_rows.h"

namespace veltrane {

// The rows of the Problems window as a table model, with the columns "Links",
// "Problem", "Target", "Written", "Page" and "Line". It keeps only the rows and
// the order they are shown in, and makes each cell's text when it is drawn, so
// that a map with hundreds of thousands of problems shows at once. Sorting is
// stable: rows equal in the column keep the order they had.
class ProblemTable : public QAbstractTableModel {
 public:
  enum Column { kLinks, kProblem, kTarget, kWritten, kPage, kLine, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // Shows `rows` in their own order.
  void SetRows(std::vector<ProblemRow> rows);
  // The row shown at `row` as the table is sorted now; null for none.
  const ProblemRow* RowAt(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // The cell's text (numbers right-aligned; a line of 0 shows nothing; the
  // Problem of a broken offsite address gives its status, "Broken offsite: 404").
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Numbers sort as numbers, names by their bytes.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  std::vector<ProblemRow> rows_;
  // The index in rows_ of each row shown, in the order shown.
  std::vector<std::size_t> order_;
};

}  // namespace veltrane
