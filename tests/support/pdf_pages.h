#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veltrane::testing {

// The standard output of poppler's `tool` with `arguments`; empty when the tool is missing.
QByteArray Poppler(const char* tool, const QStringList& arguments);

// The number of pages of a PDF file; -1 when it cannot be read or pdfinfo is missing.
int PdfPageCount(const QString& file);

// The text of every page of a PDF file.
QString PdfText(const QString& file);

// The text of page `page` (1 = the first) of a PDF file.
QString PdfPageText(const QString& file, int page);

}  // namespace veltrane::testing
