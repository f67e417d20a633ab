#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

namespace veltrane::testing {

// While it lives, HOME (the program's home directory) is a fresh empty
// directory; afterwards HOME and the current directory are as before.
class TemporaryHome {
 public:
  TemporaryHome() : old_home_(qgetenv("HOME")), old_current_(QDir::currentPath()) {
    qputenv("HOME", dir_.path().toLocal8Bit());
  }
  ~TemporaryHome() {
    QDir::setCurrent(old_current_);
    qputenv("HOME", old_home_);
  }
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const { return QDir(dir_.path()).filePath(name); }

 private:
  QByteArray old_home_;
  QString old_current_;
  QTemporaryDir dir_;
};

}  // namespace veltrane::testing
