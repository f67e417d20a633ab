#pragma once

#include <QTableView>
#include <QTest>
#include <string>

namespace veltrane::testing {

// The text of a cell of the Problems window's table.
inline std::string Cell(const QTableView& table, int row, int column) {
  return table.model()->index(row, column).data().toString().toStdString();
}

// A double-click on the cell of `row` and `column` as the user makes it: a click,
// then the second press.
inline void DoubleClickRow(QTableView& table, int row, int column) {
  const QRect cell = table.visualRect(table.model()->index(row, column));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

// Enter on `row`, made the current row first.
inline void PressEnterOnRow(QTableView& table, int row) {
  table.setCurrentIndex(table.model()->index(row, 0));
  QTest::keyClick(&table, Qt::Key_Return);
}

}  // namespace veltrane::testing
