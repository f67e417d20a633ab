#pragma once

#include <QMdiArea>

namespace veltrane {

class Window;

// The MDI client: the area of the frame in which MDI children live, with scroll
// bars when children reach beyond it. Override paintEvent to draw a backdrop
// (call the base first: it fills the area with the system background).
class MdiClient : public QMdiArea {
  Q_OBJECT
 public:
  explicit MdiClient(QWidget* parent = nullptr);
  ~MdiClient() override;

  // Puts `child`'s widget into a new sub-window of this client and returns the
  // sub-window; the child stays owned by its parent window object.
  QMdiSubWindow* AddChild(Window* child);
};

}  // namespace veltrane
