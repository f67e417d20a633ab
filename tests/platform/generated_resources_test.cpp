// The committed bitmaps and icons are what the generator makes now, and it makes
// the same files every time.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the generator with the target directory as its argument and gives an empty string on
// success. A generator that cannot be started also ends as "did not finish", as does one that
// takes over 60 seconds.
QString Generate(const QTemporaryDir& into) {
  QProcess generator;
  generator.start(QStringLiteral(VELTRANE_MAKE_RESOURCES), {into.path()});
  if (!generator.waitForFinished(60000)) return QStringLiteral("did not finish");
  if (generator.exitCode() != 0) return QString::fromLocal8Bit(generator.readAllStandardError());
  return QString();
}

QStringList MadeFiles(const QString& root) {
  QStringList files;
  QDirIterator it(root, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  // The directory iterator promises no order, so the relative paths are sorted to let the lists of
  // two directories be compared.
  files.sort();
  return files;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(GeneratedResources, CommittedPicturesAreTheGeneratorsAndItsOutputIsTheSameEachRun) {
  QTemporaryDir first, second;
  ASSERT_TRUE(first.isValid() && second.isValid());
  ASSERT_EQ(Generate(first), QString());
  ASSERT_EQ(Generate(second), QString());
  const QStringList files = MadeFiles(first.path());
  ASSERT_EQ(files.size(), 26);  // 17 bitmaps, 2 icons, the desktop icon at 7 sizes
  EXPECT_EQ(MadeFiles(second.path()), files);
  const QDir committed(QStringLiteral(VELTRANE_RESOURCES_DIR));
  for (const QString& file : files) {
    // The two runs must agree byte for byte, but the committed file is compared below by its
    // pixels. Both pictures are brought to one format first, so a different PNG encoding of the
    // same picture passes.
    EXPECT_EQ(Bytes(first.filePath(file)), Bytes(second.filePath(file))) << file.toStdString();
    const QImage made(first.filePath(file));
    const QImage kept(committed.filePath(file));
    ASSERT_FALSE(kept.isNull()) << file.toStdString() << " is not committed";
    EXPECT_EQ(made.convertToFormat(QImage::Format_ARGB32),
              kept.convertToFormat(QImage::Format_ARGB32))
        << file.toStdString() << " differs: run make_resources and commit its output";
  }
}

}  // namespace
