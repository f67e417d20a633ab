#pragma once

#include <QWidget>

#include "platform/window.h"

namespace veltrane {

// An ordinary window: a popup owned by its parent window (a top-level widget with
// no border, kept above its owner), an MDI child of its parent frame, or a child
// window inside its parent's client area. Paint through a PainterSurface in
// paintEvent.
class PlainWindow : public QWidget, public Window {
  Q_OBJECT
 public:
  // `parent` may be null for a window that nobody owns.
  PlainWindow(Window* parent, const QString& title);
  ~PlainWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace veltrane
