/*
 * Reads PDF files by running poppler's command line tools and taking their standard output, for at
 * most 20 seconds a run.
 */
#include "pdf_pages.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace veltrane::testing {

QByteArray Poppler(const char* tool, const QStringList& arguments) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (program.isEmpty()) return {};
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(20000);
  return process.readAllStandardOutput();
}

int PdfPageCount(const QString& file) {
  if (!QFile::exists(file)) return -1;
  // A line such as "Pages:   3" loses its six-character label and the blanks, which leaves 3.
  for (const QByteArray& line : Poppler("pdfinfo", {file}).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

QString PdfText(const QString& file) {
  return QString::fromUtf8(Poppler("pdftotext", {file, "-"}));
}

QString PdfPageText(const QString& file, int page) {
  const QString number = QString::number(page);
  // The same first and last page selects one page; "-" sends the text to standard output.
  return QString::fromUtf8(Poppler("pdftotext", {"-f", number, "-l", number, file, "-"}));
}

}  // namespace veltrane::testing
